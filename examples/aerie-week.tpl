{codes:ansi}
[0;40m[2J[1;1H[0;34mษออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออป
[0;34mบ [1;33m{board:<50}[0m [1;36m{date:>23}[0;34m บ
[0;34mศออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออผ

 [0;34mฺฤ [1;33m{calls.7days.title:<17}[0;34m ฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฟ [0;34mฺฤ [1;33m{calls.30days.title:<17}[0;34m ฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฟ
 [0;34mณ [1;36m{calls.7days.1.place:>2}. [1;37m{calls.7days.1.name:<21} [1;32m{calls.7days.1.value:>4=-} [1;35m{calls.7days.1.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.1.place:>2}. [1;37m{calls.30days.1.name:<21} [1;32m{calls.30days.1.value:>4=-} [1;35m{calls.30days.1.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.2.place:>2}. [0;37m{calls.7days.2.name:<21} [1;32m{calls.7days.2.value:>4=-} [1;35m{calls.7days.2.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.2.place:>2}. [0;37m{calls.30days.2.name:<21} [1;32m{calls.30days.2.value:>4=-} [1;35m{calls.30days.2.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.3.place:>2}. [1;37m{calls.7days.3.name:<21} [1;32m{calls.7days.3.value:>4=-} [1;35m{calls.7days.3.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.3.place:>2}. [1;37m{calls.30days.3.name:<21} [1;32m{calls.30days.3.value:>4=-} [1;35m{calls.30days.3.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.4.place:>2}. [0;37m{calls.7days.4.name:<21} [1;32m{calls.7days.4.value:>4=-} [1;35m{calls.7days.4.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.4.place:>2}. [0;37m{calls.30days.4.name:<21} [1;32m{calls.30days.4.value:>4=-} [1;35m{calls.30days.4.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.5.place:>2}. [1;37m{calls.7days.5.name:<21} [1;32m{calls.7days.5.value:>4=-} [1;35m{calls.7days.5.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.5.place:>2}. [1;37m{calls.30days.5.name:<21} [1;32m{calls.30days.5.value:>4=-} [1;35m{calls.30days.5.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.6.place:>2}. [0;37m{calls.7days.6.name:<21} [1;32m{calls.7days.6.value:>4=-} [1;35m{calls.7days.6.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.6.place:>2}. [0;37m{calls.30days.6.name:<21} [1;32m{calls.30days.6.value:>4=-} [1;35m{calls.30days.6.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.7.place:>2}. [1;37m{calls.7days.7.name:<21} [1;32m{calls.7days.7.value:>4=-} [1;35m{calls.7days.7.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.7.place:>2}. [1;37m{calls.30days.7.name:<21} [1;32m{calls.30days.7.value:>4=-} [1;35m{calls.30days.7.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.8.place:>2}. [0;37m{calls.7days.8.name:<21} [1;32m{calls.7days.8.value:>4=-} [1;35m{calls.7days.8.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.8.place:>2}. [0;37m{calls.30days.8.name:<21} [1;32m{calls.30days.8.value:>4=-} [1;35m{calls.30days.8.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.9.place:>2}. [1;37m{calls.7days.9.name:<21} [1;32m{calls.7days.9.value:>4=-} [1;35m{calls.7days.9.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.9.place:>2}. [1;37m{calls.30days.9.name:<21} [1;32m{calls.30days.9.value:>4=-} [1;35m{calls.30days.9.move:>3}[0;34m ณ
 [0;34mณ [1;36m{calls.7days.10.place:>2}. [0;37m{calls.7days.10.name:<21} [1;32m{calls.7days.10.value:>4=-} [1;35m{calls.7days.10.move:>3}[0;34m ณ [0;34mณ [1;36m{calls.30days.10.place:>2}. [0;37m{calls.30days.10.name:<21} [1;32m{calls.30days.10.value:>4=-} [1;35m{calls.30days.10.move:>3}[0;34m ณ
 [0;34mภฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤู ภฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤู
 [0msince {calls.7days.since:10}                      since {calls.30days.since:10}
[1;37m@PAUSE@
