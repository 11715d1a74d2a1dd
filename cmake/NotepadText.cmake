# Writes a UTF-8 text as Notepad on every Windows shows it right: with the
# byte-order mark, which an older Notepad needs to take it for UTF-8, and CR LF.
# Usage: cmake -DSOURCE=README.ja.md -DTARGET=README.txt -P NotepadText.cmake
string(ASCII 239 187 191 byte_order_mark)
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TARGET}" "${byte_order_mark}${text}")
