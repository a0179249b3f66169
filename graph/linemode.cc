// linemode.cc: the tables of line-mode names and dataset colours.
#include "linemode.h"

const char *const linemodes[NO_OF_LINEMODES] = {"solid", "dotted", "dotdashed", "shortdashed",
                                                "longdashed"};

const char *colorstyle[NO_OF_COLORSTYLES] = {"red", "green", "blue", "magenta", "cyan"};
