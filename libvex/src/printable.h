// Text from input (labels, names, parameter values) as the library's
// messages show it: a hostile file must not drive the terminal.
#ifndef VEX_PRINTABLE_H
#define VEX_PRINTABLE_H

#include <string>

namespace vx {

// `text` with every control character written as a backslash and three
// octal digits ("\033"): the C0 controls, DEL, the C1 controls (U+0080 to
// U+009F in UTF-8, and the bytes 0x80 to 0x9F that are not part of UTF-8).
// Other bytes, UTF-8 and Latin-1 letters among them, are kept.
std::string printable(const char *text);

}  // namespace vx

#endif
