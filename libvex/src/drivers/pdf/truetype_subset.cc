/*
 * Builds a smaller TrueType file in memory from tables fetched one by one through a callback. The
 * wanted glyphs are first widened to include the parts of composites, then `glyf` and `loca` are
 * rebuilt with empty entries for the rest, and the other tables are copied. Table checksums go
 * into the directory, and the checksum of the finished file is patched into `head` last. Reads
 * past the end of a table give 0, and `out` is set only on success.
 */
#include "truetype_subset.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace vx {

namespace {

unsigned get16(const std::string &s, std::size_t at) {
  return at + 2 <= s.size()
             ? (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1])
             : 0;
}

std::uint32_t get32(const std::string &s, std::size_t at) {
  return (std::uint32_t{get16(s, at)} << 16) | get16(s, at + 2);
}

void put16(std::string &s, unsigned v) {
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
  s.push_back(static_cast<char>(v & 0xFF));
}

void put32(std::string &s, std::uint32_t v) {
  put16(s, v >> 16);
  put16(s, v & 0xFFFF);
}

// Unlike `get16`, this checks no bounds: both bytes must already exist.
void set16(std::string &s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>((v >> 8) & 0xFF);
  s[at + 1] = static_cast<char>(v & 0xFF);
}

void set32(std::string &s, std::size_t at, std::uint32_t v) {
  set16(s, at, v >> 16);
  set16(s, at + 2, v & 0xFFFF);
}

// Sums big-endian 32-bit words modulo 2^32, padding the last with zeros: bytes 00 00 00 01 02 give
// 0x02000001.
std::uint32_t checksum(const std::string &s) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < s.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; k++)
      word = (word << 8) | (i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// Component flags of a composite glyph.
constexpr unsigned arg_words = 0x0001, have_scale = 0x0008, more_components = 0x0020,
                   have_xy_scale = 0x0040, have_two_by_two = 0x0080;

// The glyphs a composite glyph is made of.
void components(const std::string &glyph, std::vector<unsigned> *out) {
  // A negative contour count marks a composite; its parts follow the 10-byte glyph header.
  if (glyph.size() < 10 || static_cast<std::int16_t>(get16(glyph, 0)) >= 0) return;
  std::size_t at = 10;
  for (unsigned flags = more_components; (flags & more_components) && at + 4 <= glyph.size();) {
    flags = get16(glyph, at);
    out->push_back(get16(glyph, at + 2));
    // A record is flags and glyph number, then two arguments as words or bytes, then an optional
    // scale. Flags 0x0021 mean word arguments and another part: 8 bytes, so the next record is at
    // 18.
    at += 4 + ((flags & arg_words) ? 4 : 2);
    if (flags & have_scale)
      at += 2;
    else if (flags & have_xy_scale)
      at += 4;
    else if (flags & have_two_by_two)
      at += 8;
  }
}

}  // namespace

bool truetype_subset(const TableSource &tables, const std::set<unsigned> &wanted,
                     std::string *out) {
  std::string head, maxp, loca, glyf;
  if (!tables("head", &head) || !tables("maxp", &maxp) || !tables("loca", &loca) ||
      !tables("glyf", &glyf) || head.size() < 54 || maxp.size() < 6)
    return false;
  const unsigned count = get16(maxp, 4);
  const bool long_offsets = get16(head, 50) == 1;
  // `loca` has one entry more than there are glyphs, to mark where the last one ends.
  if (loca.size() < (count + 1) * (long_offsets ? 4u : 2u)) return false;
  auto glyph = [&](unsigned g) -> std::string {
    if (g >= count) return "";
    // Short offsets are stored halved: an entry of 50 means byte 100.
    std::size_t a = long_offsets ? get32(loca, 4 * g) : 2u * get16(loca, 2 * g);
    std::size_t b = long_offsets ? get32(loca, 4 * g + 4) : 2u * get16(loca, 2 * g + 2);
    return a <= b && b <= glyf.size() ? glyf.substr(a, b - a) : "";
  };

  // The glyphs kept: those asked for, glyph 0, and their components.
  std::set<unsigned> kept;
  std::vector<unsigned> todo(wanted.begin(), wanted.end());
  todo.push_back(0);
  while (!todo.empty()) {
    unsigned g = todo.back();
    todo.pop_back();
    // Skipping glyphs already kept also ends the loop when composites refer to each other.
    if (g >= count || !kept.insert(g).second) continue;
    components(glyph(g), &todo);
  }

  std::string new_glyf, new_loca;
  // A dropped glyph's offset equals the next one's, which makes it empty without renumbering the
  // others. The pass at `count` writes only the closing offset.
  for (unsigned g = 0; g <= count; g++) {
    put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
    if (g == count || kept.count(g) == 0) continue;
    new_glyf += glyph(g);
    while (new_glyf.size() % 4) new_glyf.push_back('\0');
  }
  set16(head, 50, 1);  // long offsets
  // Must be zero before the checksums are taken.
  set32(head, 8, 0);   // the whole font's checksum adjustment, set below

  std::map<std::string, std::string> kept_tables{
      {"glyf", new_glyf}, {"head", head}, {"loca", new_loca}, {"maxp", maxp}};
  for (const char *tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
    std::string t;
    if (tables(tag, &t))
      kept_tables.emplace(tag, std::move(t));
    else if (std::strcmp(tag, "hhea") == 0 || std::strcmp(tag, "hmtx") == 0)
      return false;
  }

  // The directory, then the tables in the order of their tags, each on a
  // four-byte boundary.
  const unsigned n = static_cast<unsigned>(kept_tables.size());
  // The largest power of two not above n, for the directory's search fields: 9 tables give 128, 3
  // and 16.
  unsigned power = 1, log2 = 0;
  while (power * 2 <= n) power *= 2, log2++;
  std::string font;
  put32(font, 0x00010000);
  put16(font, n);
  put16(font, power * 16);
  put16(font, log2);
  put16(font, n * 16 - power * 16);
  std::size_t offset = 12 + 16 * n, head_at = 0;
  for (const auto &[tag, data] : kept_tables) {
    font += tag;
    put32(font, checksum(data));
    put32(font, static_cast<std::uint32_t>(offset));
    // The directory holds the unpadded length, while offsets advance by the padded one: a 54-byte
    // table takes 56.
    put32(font, static_cast<std::uint32_t>(data.size()));
    if (tag == "head") head_at = offset;
    offset += (data.size() + 3) / 4 * 4;
  }
  for (const auto &[tag, data] : kept_tables) {
    font += data;
    while (font.size() % 4) font.push_back('\0');
  }
  // Makes the whole file sum to 0xB1B0AFBA, as the format requires.
  set32(font, head_at + 8, 0xB1B0AFBAu - checksum(font));
  *out = std::move(font);
  return true;
}

}  // namespace vx
