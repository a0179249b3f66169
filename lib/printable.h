// Text from input (file names, option values, words of a data file) as the
// programs' messages show it: a hostile name must not drive the terminal.
#ifndef VEX_LIB_PRINTABLE_H
#define VEX_LIB_PRINTABLE_H

#include <string>

// `text` with every control character written as a backslash and three
// octal digits ("\033"): the C0 controls, DEL, the C1 controls (U+0080 to
// U+009F in UTF-8, and the bytes 0x80 to 0x9F that are not part of UTF-8).
// Other bytes, UTF-8 and Latin-1 letters among them, are kept. A null
// pointer is the empty text.
std::string printable(const char *text);

#endif
