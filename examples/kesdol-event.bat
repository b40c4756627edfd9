@ECHO OFF
REM kesdol-event.bat: the board's nightly event calls this to rewrite its top-users bulletins.
REM Set BOARD to the board's directory, where kesdol.cfg is. KESDOL is kesdol.exe, here beside
REM this file; LOG gathers each run's date and time, its final screen and, after a failure,
REM its reason. The settings and the change of directory end with this file and never reach
REM its caller.
SETLOCAL
SET BOARD=C:\BBS
SET KESDOL=%~dp0kesdol.exe
SET LOG=%BOARD%\kesdol.log

CD /D "%BOARD%"
IF ERRORLEVEL 1 GOTO NOBOARD

>>"%LOG%" ECHO %DATE% %TIME% kesdol begins
"%KESDOL%" >>"%LOG%" 2>&1
REM Status 1 is a failed run. Ctrl-C ends kesdol with 0xC000013A, which ERRORLEVEL holds as a
REM number below 0.
IF ERRORLEVEL 1 GOTO FAILED
IF NOT ERRORLEVEL 0 GOTO FAILED
EXIT /B 0

:FAILED
>>"%LOG%" ECHO %DATE% %TIME% kesdol failed, for the reason on the line above
EXIT /B 1

:NOBOARD
ECHO kesdol-event: cannot change to the board's directory "%BOARD%">&2
EXIT /B 1
