// The interpreter's main loop: a table-driven state machine. The mode
// table says what the terminal is doing; the active table may for a moment
// be an escape or bypass table, and the return action goes back to the mode.
#include <cstdio>
#include <cstring>

#include "Tektable.h"
#include "output.h"
#include "progname.h"
#include "tek.h"

namespace {

constexpr int max_label = 255;
constexpr int max_control_sequence = 128;

// What lasts from one byte to the next. mode is where the return action leads, and active decodes
// the next byte; they differ only during an escape or bypass. The cursor and page state live in
// tek_run instead.
struct Input {
  Plotter *plotter;
  std::FILE *in;
  const TekTable *mode;
  const TekTable *active;
  bool pen_down = false;
  int margin = 0;      // 1: text lines start at x = 2048
  int char_size = 0;   // index into TekChar_sizes, kept across pages
  int line_style = 0;  // index into linemodes
  int status = TEK_RUNNING;
};

// Only drawing is held back on other pages. Cursor, style and size are still tracked there, so the
// requested page starts from the right state.
bool page_selected() {
  return !tek_settings.requested_page_given || tek_run.current_page == tek_settings.requested_page;
}

// Pages open at the first output that needs one.
void open_if_needed(Input &s) {
  if (!tek_run.plotter_open) begin_page(s.plotter);
}

const TekChar &tek_char(const Input &s) { return TekChar_sizes[s.char_size]; }

int left_edge(const Input &s) { return s.margin == 1 ? 2048 : 0; }

// Moving to the other half of the screen also moves the cursor by 2048.
void flip_margin_moving_cursor(Input &s) {
  if (s.margin == 0) {
    s.margin = 1;
    if (tek_run.cur_X < 2048) tek_run.cur_X += 2048;
  } else {
    s.margin = 0;
    if (tek_run.cur_X >= 2048) tek_run.cur_X -= 2048;
  }
}

// Returns true when the advance started a new line.
bool advance_cursor(Input &s) {
  const TekChar &c = tek_char(s);
  tek_run.cur_X += c.hsize;
  if (tek_run.cur_X <= 4096) return false;
  int line = tek_run.cur_Y / c.vsize - 1;
  if (line < 0) {
    s.margin ^= 1;
    line = c.nlines - 1;
  }
  tek_run.cur_Y = line * c.vsize;
  tek_run.cur_X = left_edge(s);
  return true;
}

void backspace(Input &s) {
  const TekChar &c = tek_char(s);
  tek_run.cur_X -= c.hsize;
  if (tek_run.cur_X >= left_edge(s)) return;
  int line = (tek_run.cur_Y + c.vsize - 1) / c.vsize + 1;
  if (line >= c.nlines) {
    s.margin ^= 1;
    line = 0;
  }
  tek_run.cur_Y = line * c.vsize;
  tek_run.cur_X = (c.charsperline - 1) * c.hsize;
}

// Keeps the column, apart from the shift of half a screen when the bottom is passed.
void line_feed(Input &s) {
  const TekChar &c = tek_char(s);
  int line = tek_run.cur_Y / c.vsize - 1;
  if (line < 0) {
    flip_margin_moving_cursor(s);
    line = c.nlines - 1;
  }
  tek_run.cur_Y = line * c.vsize;
}

void line_up(Input &s) {
  const TekChar &c = tek_char(s);
  int line = (tek_run.cur_Y + c.vsize - 1) / c.vsize + 1;
  if (line >= c.nlines) {
    flip_margin_moving_cursor(s);
    line = 0;
  }
  tek_run.cur_Y = line * c.vsize;
}

// Setting both pointers also leaves any escape or bypass table at once.
void set_mode(Input &s, const TekTable &table) { s.mode = s.active = &table; }

bool printable(int b) { return b >= 32 && b <= 126; }

void draw_text(Input &s, int first) {
  // The first byte is put back so that the loop treats it like the rest. The start position is
  // saved next, since advance_cursor moves the cursor while the text is read.
  unread_byte(first, s.in, &s.status);
  const int x0 = tek_run.cur_X, y0 = tek_run.cur_Y;
  const int limit = tek_settings.position_indiv_chars ? 1 : max_label;
  char text[max_label + 1];
  int n = 0;
  while (n < limit) {
    const int b = read_byte(s.in, &s.status);
    if (s.status != TEK_RUNNING) break;
    if (!printable(b)) {
      unread_byte(b, s.in, &s.status);
      break;
    }
    text[n++] = static_cast<char>(b);
    // One label cannot span two lines, so it ends with the character that caused the wrap; the
    // rest comes as a new label.
    if (advance_cursor(s)) break;
  }
  text[n] = '\0';
  // Tested after reading, because text on an unselected page must still be consumed and must move
  // the cursor.
  if (n == 0 || !page_selected()) return;
  open_if_needed(s);
  if (tek_settings.position_indiv_chars) {
    // The label is centred, so it is placed at the middle of the character cell.
    vx_move_r(s.plotter, x0 + tek_char(s).hsize / 2, y0 + TEK_Y_OFFSET);
    vx_alabel_r(s.plotter, 'c', 'b', text);
  } else {
    vx_move_r(s.plotter, x0, y0 + TEK_Y_OFFSET);
    vx_alabel_r(s.plotter, 'l', 'b', text);
  }
  // Brings the plotter back in step with the cursor, wherever the label left it.
  vx_move_r(s.plotter, tek_run.cur_X, tek_run.cur_Y + TEK_Y_OFFSET);
}

// A pen-down move draws; a pen-up move is only passed on to an open page,
// since opening a page moves to the cursor anyway.
void move_or_draw(Input &s, int x, int y) {
  if (page_selected()) {
    if (s.pen_down) {
      open_if_needed(s);
      vx_cont_r(s.plotter, x, y + TEK_Y_OFFSET);
    } else if (tek_run.plotter_open) {
      vx_move_r(s.plotter, x, y + TEK_Y_OFFSET);
    }
  }
  tek_run.cur_X = x;
  tek_run.cur_Y = y;
}

void graph_point(Input &s, int b) {
  unread_byte(b, s.in, &s.status);
  int x, y;
  // An incomplete or faulty address leaves cursor and pen as they were.
  if (!getpoint(&x, &y, s.in, &s.status, &s.margin)) return;
  move_or_draw(s, x, y);
  // Lowered only after the move, so the first address after entering graph mode positions and the
  // following ones draw.
  s.pen_down = true;
}

void point(Input &s, int b, bool consume_selector) {
  // In special point mode the first byte is not part of the address and is dropped; in point mode
  // it is, and goes back for getpoint.
  if (!consume_selector) unread_byte(b, s.in, &s.status);
  int x, y;
  if (!getpoint(&x, &y, s.in, &s.status, &s.margin)) return;
  if (page_selected()) {
    open_if_needed(s);
    vx_fmarker_r(s.plotter, x, y + TEK_Y_OFFSET, 1, 10.0);
  }
  tek_run.cur_X = x;
  tek_run.cur_Y = y;
}

void incremental_step(Input &s, int b) {
  int x = tek_run.cur_X, y = tek_run.cur_Y;
  // Bits 4 and 8 move up and down, bits 1 and 2 right and left, one unit each: 'E' (0x45) goes up
  // and right, 'J' (0x4A) down and left.
  if (b & 4)
    ++y;
  else if (b & 8)
    --y;
  if (b & 1)
    ++x;
  else if (b & 2)
    --x;
  move_or_draw(s, x, y);
}

void character_size(Input &s, int b) {
  // The low two bits turn '8' to ';' into sizes 0 to 3. The size is stored even when the page is
  // not drawn, so that page can restore it.
  s.char_size = b & 3;
  if (page_selected()) {
    open_if_needed(s);
    set_font_size(s.plotter, s.char_size);
  }
}

void line_style(Input &s, int b) {
  // Letters eight apart select the same style: 'd' (100) and 'l' (108) both give 4.
  const int style = b & 7;
  if (style == s.line_style) return;
  s.line_style = style;
  if (page_selected()) {
    open_if_needed(s);
    vx_linemod_r(s.plotter, linemodes[style]);
  }
}

void page(Input &s) {
  if (tek_run.plotter_open) end_page(s.plotter);
  if (tek_settings.requested_page_given) {
    // The requested page has just ended, so nothing further needs to be read.
    if (tek_run.current_page == tek_settings.requested_page) {
      s.status = TEK_FINISHED;
    } else if (++tek_run.current_page == tek_settings.requested_page) {
      // The requested page begins in the style and size it was left in.
      if (s.line_style != 0) {
        open_if_needed(s);
        vx_linemod_r(s.plotter, linemodes[s.line_style]);
      }
      if (s.char_size != 0) {
        open_if_needed(s);
        set_font_size(s.plotter, s.char_size);
      }
    }
  } else {
    ++tek_run.current_page;
  }
  // The cursor goes to the left of the top line, which depends on the current character size.
  tek_run.cur_X = 0;
  tek_run.cur_Y = (tek_char(s).nlines - 1) * tek_char(s).vsize;
}

void os_command(Input &s) {
  int b;
  do {
    // The byte that ends the command is consumed too, and is not decoded.
    b = read_byte(s.in, &s.status);
  } while (s.status == TEK_RUNNING && printable(b));
}

// ESC [ ... : only the pen colours "0;3n m" and "1;3n m" have an effect.
void control_sequence(Input &s) {
  char params[max_control_sequence];
  int n = 0;
  for (;;) {
    const int b = read_byte(s.in, &s.status);
    if (s.status != TEK_RUNNING) return;
    if ((b >= '0' && b <= '9') || b == ';' || (b == '?' && n == 0)) {
      params[n++] = static_cast<char>(b);
      // Tested right after storing, so a 128th parameter byte ends the run and n never indexes
      // past the array.
      if (n == max_control_sequence) {
        std::fprintf(stderr, "%s: error: an overly long ANSI escape sequence was encountered\n",
                     progname);
        s.status = TEK_ERROR;
        return;
      }
      continue;
    }
    if (!printable(b)) {
      s.status = TEK_ERROR;
      return;
    }
    // Exactly four parameter bytes must match. "0;31" gives index 1 and "1;34" gives 8 + 4 = 12;
    // any other sequence ends without effect.
    if (n == 4 && b == 'm' && (params[0] == '0' || params[0] == '1') && params[1] == ';' &&
        params[2] == '3' && params[3] >= '0' && params[3] <= '7' && page_selected()) {
      open_if_needed(s);
      const TekColor &c = ansi_color[(params[0] - '0') * 8 + (params[3] - '0')];
      vx_pencolor_r(s.plotter, c.red, c.green, c.blue);
    }
    return;
  }
}

void perform(Input &s, int b) {
  // read_byte masks its result to 7 bits, so b stays within the 128 entries.
  switch ((*s.active)[b]) {
    case ACT_IGNORE: break;
    case ACT_RETURN: s.active = s.mode; break;
    case ACT_BACKSPACE:
      s.active = s.mode;
      backspace(s);
      break;
    case ACT_TAB:
      s.active = s.mode;
      advance_cursor(s);
      break;
    // Unlike its neighbours this leaves the active table alone, so a line feed in bypass does not
    // end the bypass.
    case ACT_LINEFEED: line_feed(s); break;
    case ACT_LINEUP:
      s.active = s.mode;
      line_up(s);
      break;
    case ACT_CARRIAGE_RETURN:
      tek_run.cur_X = left_edge(s);
      set_mode(s, Talptable);
      break;
    case ACT_ESCAPE: s.active = &Tesctable; break;
    case ACT_BYPASS_ESCAPE: s.active = &Tbestable; break;
    case ACT_BYPASS: s.active = &Tbyptable; break;
    case ACT_ALPHA_MODE: set_mode(s, Talptable); break;
    case ACT_POINT_MODE: set_mode(s, Tpttable); break;
    case ACT_SPECIAL_POINT_MODE: set_mode(s, Tspttable); break;
    case ACT_INCREMENTAL_MODE: set_mode(s, Tipltable); break;
    case ACT_GRAPH_MODE: {
      set_mode(s, Tplttable);
      // Looks one byte ahead: a BEL (7) is consumed and makes the first address draw from the
      // cursor. Any other byte goes back, and the first address only moves.
      const int next = read_byte(s.in, &s.status);
      if (s.status != TEK_RUNNING) break;
      if (next == 7) {
        s.pen_down = true;
      } else {
        unread_byte(next, s.in, &s.status);
        s.pen_down = false;
      }
      break;
    }
    case ACT_SPACE: advance_cursor(s); break;
    case ACT_TEXT: draw_text(s, b); break;
    case ACT_GRAPH_POINT: graph_point(s, b); break;
    case ACT_POINT: point(s, b, false); break;
    case ACT_SPECIAL_POINT: point(s, b, true); break;
    case ACT_PEN_UP: s.pen_down = false; break;
    case ACT_PEN_DOWN: s.pen_down = true; break;
    case ACT_INCREMENTAL_STEP: incremental_step(s, b); break;
    case ACT_CHARACTER_SIZE:
      character_size(s, b);
      s.active = s.mode;
      break;
    case ACT_LINE_STYLE:
      line_style(s, b);
      s.active = s.mode;
      break;
    // After a page the next byte is decoded in the mode, as after every
    // other escape action.
    case ACT_PAGE:
      page(s);
      s.active = s.mode;
      break;
    case ACT_OS_COMMAND:
      os_command(s);
      s.active = s.mode;
      break;
    case ACT_CONTROL_SEQUENCE:
      control_sequence(s);
      s.active = s.mode;
      break;
  }
}

}  // namespace

int read_plot(Plotter *plotter, std::FILE *in) {
  Input s{plotter, in, &Talptable, &Talptable};
  int b = read_byte(in, &s.status);
  while (s.status == TEK_RUNNING) {
    perform(s, b);
    // Output that can no longer be written ends the run at once, rather
    // than at the end of an endless stream.
    if (stdout_failed()) exit_output_error();
    // An action can itself finish or fail the run, and then no further byte may be taken from the
    // input.
    if (s.status != TEK_RUNNING) break;
    b = read_byte(in, &s.status);
  }
  // Reached after errors too, so an open page is closed either way.
  if (tek_run.plotter_open) end_page(plotter);
  // Counts the page this input ended on, so a following input goes on with the next number.
  ++tek_run.current_page;
  return s.status == TEK_FINISHED ? 1 : 0;
}
