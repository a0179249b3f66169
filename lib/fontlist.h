// Font listings of the drawing programs (--help-fonts, --list-fonts): the
// fonts that an output format's plotter supports, from the library's tables.
#ifndef VEX_FONTLIST_H
#define VEX_FONTLIST_H

// The output formats whose fonts can be listed, in the order of the
// library's format table, ended by a null entry.
const char *const *_known_devices();

// A headed two-column listing on standard output; false (after a message on
// standard error) when the format has no font information.
bool display_fonts(const char *output_format, const char *progname);

// Bare font names, one per line, on standard output; false as above.
bool list_fonts(const char *output_format, const char *progname);

#endif
