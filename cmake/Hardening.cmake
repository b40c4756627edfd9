# The hardening a distribution builds its packages with (Debian's hardening=+all), in every build of
# the project: kesdol runs as root from cron and reads what callers typed. The flags go before a
# packager's own (CXXFLAGS and LDFLAGS, or CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS), so that
# where the two disagree the packager's, coming later on the command line, win.
include(CheckCXXCompilerFlag)

set(hardening_flags -fstack-protector-strong -Wformat -Werror=format-security)
# Fortify's checks need optimisation (glibc warns without it), so they go into the optimised build
# types only; and only where the packager's flags leave _FORTIFY_SOURCE alone: a packager's
# -D_FORTIFY_SOURCE=3 stays, and the sanitizer presets undefine it: its checked copies of the
# string and input functions stand in for the ones AddressSanitizer intercepts, which would then
# see less.
foreach(type RELEASE RELWITHDEBINFO MINSIZEREL)
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}" MATCHES "_FORTIFY_SOURCE")
    string(PREPEND CMAKE_CXX_FLAGS_${type} "-D_FORTIFY_SOURCE=2 ")
  endif()
endforeach()

# The rest is ELF's: a position-independent executable, its relocations read-only and bound at
# start-up, and the control-flow marks of x86's CET. A Windows executable has none of these; its
# equivalents (ASLR with high entropy, no execution of data) are the PE linker's defaults, and the
# stack protector and fortify above come with mingw-w64's libssp, linked statically as the rest.
if(NOT WIN32)
  # -fPIE for every object, as compilers that build PIE by default do: CMake's
  # POSITION_INDEPENDENT_CODE would build the static libraries -fPIC, whose global functions may be
  # interposed and so are not inlined.
  list(APPEND hardening_flags -fPIE)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KESDOL_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND hardening_flags ${flag})
    endif()
  endforeach()
  string(PREPEND CMAKE_EXE_LINKER_FLAGS "-pie -Wl,-z,relro -Wl,-z,now ")
endif()

list(JOIN hardening_flags " " hardening_flags)
string(PREPEND CMAKE_CXX_FLAGS "${hardening_flags} ")
