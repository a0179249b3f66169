// Internals shared by the dataset stream reader and its number scanner.
#ifndef VEX_STREAM_SCAN_H
#define VEX_STREAM_SCAN_H

#include <cstddef>

// Returned by scan_number when the number may go on past `last`.
constexpr std::size_t scan_need_more = static_cast<std::size_t>(-1);

// scan_double, except that when `final` is false and the number reaches
// `last`, it returns scan_need_more so that the caller can read further.
std::size_t scan_number(const char *first, const char *last, bool final,
                        double *value);

// White space as "%lf" skips it (the C locale's isspace).
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

#endif
