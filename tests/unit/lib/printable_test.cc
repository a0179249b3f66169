// Text from input as messages show it: control characters quoted in octal,
// everything else kept.
#include <gtest/gtest.h>

#include "printable.h"

namespace {

TEST(Printable, QuotesControlCharactersAndKeepsText) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"\033]0;title\007\033[2J", "\\033]0;title\\007\\033[2J"},  // C0 controls
      {"tab\tnew\nline\r", "tab\\011new\\012line\\015"},
      {"del\177", "del\\177"},
      {"\xc2\x9b"
       "2J",
       "\\302\\2332J"},  // CSI as U+009B in UTF-8
      {"\x9b"
       "2J",
       "\\2332J"},  // CSI as a raw byte
      {"caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x98\x80"},
      {"Latin-1 \xe9\xb0", "Latin-1 \xe9\xb0"},  // bytes outside UTF-8, not controls
      {"\xe2\x80", "\xe2\\200"},                 // a cut sequence: its C1-range byte quoted
      {"\xc0\x9b", "\xc0\\233"},                 // an overlong form is no sequence
      {"back\\slash", "back\\slash"},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
  EXPECT_EQ(printable(nullptr), "");
}

}  // namespace
