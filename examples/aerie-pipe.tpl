{codes:pipe}
|16|CL|09ษออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออป
|09บ |14{board:<50}|07 |11{date:>23}|09 บ
|09ศออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออผ

 |09ฺฤ |14{calls.title:<14}|09 ฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฟ |09ฺฤ |14{messages.title:<14}|09 ฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฟ
 |09ณ |11{calls.1.place:>2}. |15{calls.1.name~~~~~~~~~~} |10{calls.1.value:>5=-}|09 ณ |09ณ |11{messages.1.place:>2}. |15{messages.1.name~~~~~~~} |10{messages.1.value:>5=-}|09 ณ
 |09ณ |11{calls.2.place:>2}. |07{calls.2.name~~~~~~~~~~} |10{calls.2.value:>5=-}|09 ณ |09ณ |11{messages.2.place:>2}. |07{messages.2.name~~~~~~~} |10{messages.2.value:>5=-}|09 ณ
 |09ณ |11{calls.3.place:>2}. |15{calls.3.name~~~~~~~~~~} |10{calls.3.value:>5=-}|09 ณ |09ณ |11{messages.3.place:>2}. |15{messages.3.name~~~~~~~} |10{messages.3.value:>5=-}|09 ณ
 |09ณ |11{calls.4.place:>2}. |07{calls.4.name~~~~~~~~~~} |10{calls.4.value:>5=-}|09 ณ |09ณ |11{messages.4.place:>2}. |07{messages.4.name~~~~~~~} |10{messages.4.value:>5=-}|09 ณ
 |09ณ |11{calls.5.place:>2}. |15{calls.5.name~~~~~~~~~~} |10{calls.5.value:>5=-}|09 ณ |09ณ |11{messages.5.place:>2}. |15{messages.5.name~~~~~~~} |10{messages.5.value:>5=-}|09 ณ
 |09ณ |11{calls.6.place:>2}. |07{calls.6.name~~~~~~~~~~} |10{calls.6.value:>5=-}|09 ณ |09ณ |11{messages.6.place:>2}. |07{messages.6.name~~~~~~~} |10{messages.6.value:>5=-}|09 ณ
 |09ณ |11{calls.7.place:>2}. |15{calls.7.name~~~~~~~~~~} |10{calls.7.value:>5=-}|09 ณ |09ณ |11{messages.7.place:>2}. |15{messages.7.name~~~~~~~} |10{messages.7.value:>5=-}|09 ณ
 |09ณ |11{calls.8.place:>2}. |07{calls.8.name~~~~~~~~~~} |10{calls.8.value:>5=-}|09 ณ |09ณ |11{messages.8.place:>2}. |07{messages.8.name~~~~~~~} |10{messages.8.value:>5=-}|09 ณ
 |09ณ |11{calls.9.place:>2}. |15{calls.9.name~~~~~~~~~~} |10{calls.9.value:>5=-}|09 ณ |09ณ |11{messages.9.place:>2}. |15{messages.9.name~~~~~~~} |10{messages.9.value:>5=-}|09 ณ
 |09ณ |11{calls.10.place:>2}. |07{calls.10.name~~~~~~~~~} |10{calls.10.value:>5=-}|09 ณ |09ณ |11{messages.10.place:>2}. |07{messages.10.name~~~~~~} |10{messages.10.value:>5=-}|09 ณ
 |09ภฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤู ภฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤู

|15|PA
|CL
|09ษออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออป
|09บ |14{board:<50}|07 |11{date:>23}|09 บ
|09ศออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออออผ

 |09ฺฤ |14{uploads.title:<14}|09 ฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฟ |09ฺฤ |14{downloads.title:<15}|09 ฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฟ
 |09ณ |11{uploads.1.place:>2}. |15{uploads.1.name~~~~~~~~} |10{uploads.1.value:>5=-}|09 ณ |09ณ |11{downloads.1.place:>2}. |15{downloads.1.name~~~~~~} |10{downloads.1.value:>5=-}|09 ณ
 |09ณ |11{uploads.2.place:>2}. |07{uploads.2.name~~~~~~~~} |10{uploads.2.value:>5=-}|09 ณ |09ณ |11{downloads.2.place:>2}. |07{downloads.2.name~~~~~~} |10{downloads.2.value:>5=-}|09 ณ
 |09ณ |11{uploads.3.place:>2}. |15{uploads.3.name~~~~~~~~} |10{uploads.3.value:>5=-}|09 ณ |09ณ |11{downloads.3.place:>2}. |15{downloads.3.name~~~~~~} |10{downloads.3.value:>5=-}|09 ณ
 |09ณ |11{uploads.4.place:>2}. |07{uploads.4.name~~~~~~~~} |10{uploads.4.value:>5=-}|09 ณ |09ณ |11{downloads.4.place:>2}. |07{downloads.4.name~~~~~~} |10{downloads.4.value:>5=-}|09 ณ
 |09ณ |11{uploads.5.place:>2}. |15{uploads.5.name~~~~~~~~} |10{uploads.5.value:>5=-}|09 ณ |09ณ |11{downloads.5.place:>2}. |15{downloads.5.name~~~~~~} |10{downloads.5.value:>5=-}|09 ณ
 |09ณ |11{uploads.6.place:>2}. |07{uploads.6.name~~~~~~~~} |10{uploads.6.value:>5=-}|09 ณ |09ณ |11{downloads.6.place:>2}. |07{downloads.6.name~~~~~~} |10{downloads.6.value:>5=-}|09 ณ
 |09ณ |11{uploads.7.place:>2}. |15{uploads.7.name~~~~~~~~} |10{uploads.7.value:>5=-}|09 ณ |09ณ |11{downloads.7.place:>2}. |15{downloads.7.name~~~~~~} |10{downloads.7.value:>5=-}|09 ณ
 |09ณ |11{uploads.8.place:>2}. |07{uploads.8.name~~~~~~~~} |10{uploads.8.value:>5=-}|09 ณ |09ณ |11{downloads.8.place:>2}. |07{downloads.8.name~~~~~~} |10{downloads.8.value:>5=-}|09 ณ
 |09ณ |11{uploads.9.place:>2}. |15{uploads.9.name~~~~~~~~} |10{uploads.9.value:>5=-}|09 ณ |09ณ |11{downloads.9.place:>2}. |15{downloads.9.name~~~~~~} |10{downloads.9.value:>5=-}|09 ณ
 |09ณ |11{uploads.10.place:>2}. |07{uploads.10.name~~~~~~~} |10{uploads.10.value:>5=-}|09 ณ |09ณ |11{downloads.10.place:>2}. |07{downloads.10.name~~~~~} |10{downloads.10.value:>5=-}|09 ณ
 |09ภฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤู ภฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤฤู

|15|PA
