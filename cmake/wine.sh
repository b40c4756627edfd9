#!/bin/sh
# Runs a Windows program under Wine for the tests: quietly, in one Wine prefix of its own, made
# once (under a lock, since the tests start many at a time). KESDOL_WINE_PREFIX chooses the prefix.
# Wine names Linux files in the locale's character set: C.UTF-8, on every Debian machine, names
# them all (in the C locale a folder "DONNÉES" cannot be made).
set -e
prefix="${KESDOL_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kesdol-wine}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || "$0" wineboot -i >/dev/null 2>&1; wineserver -w' "$wine"
fi
exec "$wine" "$@"
