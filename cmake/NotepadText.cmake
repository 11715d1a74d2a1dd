# Writes a text as Notepad on every Windows shows it right: CR LF, and for
# UTF-8 the byte-order mark, which an older Notepad needs to take it for
# UTF-8 (a text in plain ASCII, such as the license, goes without).
# Usage: cmake -DSOURCE=README.txt.in -DTARGET=README.txt [-DPLAIN_ASCII=ON] -P NotepadText.cmake
string(ASCII 239 187 191 byte_order_mark)
if(PLAIN_ASCII)
  set(byte_order_mark "")
endif()
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TARGET}" "${byte_order_mark}${text}")
