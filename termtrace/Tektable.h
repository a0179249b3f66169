// Decoding tables of the Tektronix 4014 interpreter: every input byte,
// reduced to 7 bits, is looked up in the active table to find its action.
#ifndef TERMTRACE_TEKTABLE_H
#define TERMTRACE_TEKTABLE_H

#include <array>
#include <cstdint>

enum TekAction : std::uint8_t {
  ACT_IGNORE,
  ACT_RETURN,  // back to the mode table
  ACT_BACKSPACE,
  ACT_TAB,
  ACT_LINEFEED,
  ACT_LINEUP,
  ACT_CARRIAGE_RETURN,
  ACT_ESCAPE,         // to Tesctable
  ACT_BYPASS_ESCAPE,  // to Tbestable
  ACT_BYPASS,         // to Tbyptable
  ACT_POINT_MODE,
  ACT_GRAPH_MODE,
  ACT_INCREMENTAL_MODE,
  ACT_ALPHA_MODE,
  ACT_SPECIAL_POINT_MODE,
  ACT_SPACE,
  ACT_TEXT,
  ACT_GRAPH_POINT,
  ACT_POINT,
  ACT_SPECIAL_POINT,
  ACT_PEN_UP,
  ACT_PEN_DOWN,
  ACT_INCREMENTAL_STEP,
  ACT_CHARACTER_SIZE,
  ACT_LINE_STYLE,
  ACT_PAGE,
  ACT_CONTROL_SEQUENCE,
  ACT_OS_COMMAND,
};

using TekTable = std::array<TekAction, 128>;

extern const TekTable Talptable;  // alpha (text) mode
extern const TekTable Tplttable;  // graph (vector) mode
extern const TekTable Tpttable;   // point mode
extern const TekTable Tspttable;  // special point mode
extern const TekTable Tipltable;  // incremental plot mode
extern const TekTable Tbyptable;  // bypass
extern const TekTable Tesctable;  // after ESC in the ordinary modes
extern const TekTable Tbestable;  // after ESC in bypass

#endif
