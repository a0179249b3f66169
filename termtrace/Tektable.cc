/*
 * Builds the eight lookup tables that turn a 7-bit input byte into an action for the interpreter.
 * The mode tables and the bypass table start from one common layout of control bytes, and the two
 * escape tables from another; single entries are then overwritten, so the later assignment wins.
 * The interpreter looks up each byte it dispatches in the active table, and the action may make
 * another table active.
 */
#include "Tektable.h"

namespace {

// What the control bytes 0 to 31 do in the five mode tables and bypass.
TekTable with_mode_controls(TekAction printable, TekAction space, TekAction del) {
  TekTable t{};
  // Control bytes not named below stay ignored. Byte 12 is one of them: it starts a page only
  // after an escape.
  t.fill(ACT_IGNORE);
  t[7] = ACT_RETURN;
  t[8] = ACT_BACKSPACE;
  t[9] = ACT_TAB;
  t[10] = ACT_LINEFEED;
  t[11] = ACT_LINEUP;
  t[13] = ACT_CARRIAGE_RETURN;
  t[27] = ACT_ESCAPE;
  t[28] = ACT_POINT_MODE;
  t[29] = ACT_GRAPH_MODE;
  t[30] = ACT_INCREMENTAL_MODE;
  t[31] = ACT_ALPHA_MODE;
  t[32] = space;
  for (int b = 33; b <= 126; ++b) t[b] = printable;
  t[127] = del;
  return t;
}

TekTable incremental_table() {
  TekTable t = with_mode_controls(ACT_IGNORE, ACT_PEN_UP, ACT_IGNORE);
  // The low four bits of these letters are the eight directions; C and G are absent because they
  // would ask for left and right at once.
  for (char c : {'A', 'B', 'D', 'E', 'F', 'H', 'I', 'J'})
    t[static_cast<int>(c)] = ACT_INCREMENTAL_STEP;
  t['P'] = ACT_PEN_DOWN;
  return t;
}

TekTable bypass_table() {
  TekTable t = with_mode_controls(ACT_IGNORE, ACT_IGNORE, ACT_IGNORE);
  t[27] = ACT_BYPASS_ESCAPE;
  return t;
}

// The two escape tables differ only in what an unknown byte does: return
// to the mode, or stay in bypass.
TekTable escape_table(bool in_bypass) {
  const TekAction other = in_bypass ? ACT_BYPASS : ACT_RETURN;
  TekTable t{};
  t.fill(other);
  // In bypass these bytes are a way out, back to the mode.
  for (int b : {3, 5, 7, 23}) t[b] = ACT_RETURN;
  t[8] = ACT_BACKSPACE;
  t[9] = ACT_TAB;
  // Ignoring these keeps the escape table active, so the command byte may still follow.
  for (int b : {10, 13, 27}) t[b] = ACT_IGNORE;
  t[11] = ACT_LINEUP;
  t[12] = ACT_PAGE;
  t[24] = ACT_BYPASS;
  t[26] = ACT_BYPASS;
  t[28] = ACT_SPECIAL_POINT_MODE;
  t[29] = ACT_GRAPH_MODE;
  t[30] = ACT_INCREMENTAL_MODE;
  t[31] = ACT_ALPHA_MODE;
  t[126] = ACT_IGNORE;
  if (!in_bypass) {
    for (char c : {'8', '9', ':', ';'}) t[static_cast<int>(c)] = ACT_CHARACTER_SIZE;
    t['['] = ACT_CONTROL_SEQUENCE;
    t[']'] = ACT_OS_COMMAND;
    for (char c :
         {'`', 'a', 'b', 'c', 'd', 'g', 'h', 'i', 'j', 'k', 'l', 'o', 'p', 'q', 'r', 's', 't', 'w'})
      t[static_cast<int>(c)] = ACT_LINE_STYLE;
  }
  return t;
}

}  // namespace

const TekTable Talptable = with_mode_controls(ACT_TEXT, ACT_SPACE, ACT_IGNORE);
// Space and byte 127 are address bytes here, so they start a point like the others.
const TekTable Tplttable = with_mode_controls(ACT_GRAPH_POINT, ACT_GRAPH_POINT, ACT_GRAPH_POINT);
const TekTable Tpttable = with_mode_controls(ACT_POINT, ACT_POINT, ACT_POINT);
const TekTable Tspttable =
    with_mode_controls(ACT_SPECIAL_POINT, ACT_SPECIAL_POINT, ACT_SPECIAL_POINT);
const TekTable Tipltable = incremental_table();
const TekTable Tbyptable = bypass_table();
const TekTable Tesctable = escape_table(false);
const TekTable Tbestable = escape_table(true);
