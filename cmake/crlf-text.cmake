# cmake -DINPUT=FILE -DOUTPUT=FILE -P crlf-text.cmake: writes the text INPUT, whose lines end with
# LF, to OUTPUT with each line ending in CR LF, as Notepad and the other Windows programs that
# open the archive's documents expect them.
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
