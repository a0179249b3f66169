// Byte input and the address decoder. An address is sent as up to five
// bytes told apart by their top two bits: high y (tag 1), the extra byte and
// low y (tag 3), high x (tag 1), low x (tag 2, which completes it). Parts a
// terminal has already seen may be left out; they are kept from the last
// address.
#include <cstdio>

#include "progname.h"
#include "repeats.h"
#include "tek.h"

int read_byte(std::FILE *in, int *status) {
  if (*status == TEK_ERROR) return 0;
  int c = getc_unlocked(in);
  if (c == EOF) {
    *status = TEK_FINISHED;
    return 0;
  }
  return c & 0x7f;
}

void unread_byte(int byte, std::FILE *in, int *status) {
  if (*status != TEK_RUNNING) return;
  if (std::ungetc(byte, in) == EOF) *status = TEK_FINISHED;
}

message_kind incomplete_points{"incomplete points"};

namespace {
int address_error(int *status, const char *what) {
  std::fprintf(stderr, "%s: error: a point in the input %s\n", progname, what);
  *status = TEK_ERROR;
  return 0;
}
}  // namespace

int getpoint(int *x, int *y, std::FILE *in, int *status, int *margin) {
  int highs = 0, lows = 0;
  int hi_y = -1, lo_y = -1, hi_x = -1, extra = -1, first_low = -1;
  for (;;) {
    const int b = read_byte(in, status);
    if (*status != TEK_RUNNING) return 0;
    const int value = b & 31;
    switch ((b >> 5) & 3) {
      case 0:
        if (message_wanted(&incomplete_points))
          std::fprintf(stderr, "%s: an incomplete point in the input is ignored\n", progname);
        if (b == 0 || b == '\n' || b == '\r') continue;
        unread_byte(b, in, status);
        return 0;
      case 1:
        if (highs == 2) return address_error(status, "contains too many Hi_Y/Hi_X bytes");
        if (highs == 0 && lows == 0) {
          hi_y = value;
          highs = 1;
        } else if (lows == 0) {
          return address_error(status, "has Hi_Y, Hi_X bytes with no Lo_Y between");
        } else {
          hi_x = value;
          if (lows == 1) lo_y = first_low;
          highs = lows = 2;
        }
        continue;
      case 3:
        if (lows == 0) {
          first_low = value;
          lows = 1;
        } else if (lows == 1) {
          extra = first_low;
          lo_y = value;
          lows = 2;
        } else {
          return address_error(status, "has too many EGM/Lo_Y bytes");
        }
        continue;
      default:  // low x: the address is complete
        break;
    }
    if (lows == 1) lo_y = first_low;
    if (hi_y < 0) hi_y = tek_run.saved_hi_y;
    if (lo_y < 0) lo_y = tek_run.saved_lo_y;
    if (hi_x < 0) hi_x = tek_run.saved_hi_x;
    tek_run.saved_hi_y = hi_y;
    tek_run.saved_lo_y = lo_y;
    tek_run.saved_hi_x = hi_x;
    if (extra < 0) extra = 0;
    *x = (hi_x * 32 + value) * 4 + (extra & 3);
    *y = (hi_y * 32 + lo_y) * 4 + ((extra / 4) & 3);
    if (extra & 16) {
      *margin = 1;
      if (!tek_run.margin_warning_given) {
        std::fprintf(stderr, "%s: the left margin of the Tektronix was reset by the input\n",
                     progname);
        tek_run.margin_warning_given = true;
      }
    }
    return 1;
  }
}
