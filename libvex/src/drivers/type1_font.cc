// Type 1 font programs taken apart, cut down and put together again.
//
// A Type 1 program is clear text that ends with "currentfile eexec", then
// the private part encrypted with the eexec cipher, then zeros. Inside the
// private part each glyph is one entry "/name len RD <len bytes> ND" of the
// CharStrings dictionary; the subset keeps the entries asked for and the
// rest of the program as it is (the Subrs are few and shared by all glyphs).
#include "type1_font.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <unordered_set>

#include "../text/ps_font_files.h"

namespace vx {

namespace {

constexpr std::uint16_t eexec_key = 55665;

std::string decrypt(std::string_view in, std::uint16_t r) {
  std::string out(in.size(), '\0');
  for (std::size_t i = 0; i < in.size(); i++) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    out[i] = static_cast<char>(c ^ (r >> 8));
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
  }
  return out;
}

std::string encrypt(std::string_view in, std::uint16_t r) {
  std::string out(in.size(), '\0');
  for (std::size_t i = 0; i < in.size(); i++) {
    unsigned char c = static_cast<unsigned char>(static_cast<unsigned char>(in[i]) ^ (r >> 8));
    out[i] = static_cast<char>(c);
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
  }
  return out;
}

bool read_file(const std::string &path, std::string *out) {
  std::FILE *fp = std::fopen(path.c_str(), "rb");
  if (fp == nullptr) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) out->append(buf, n);
  bool ok = !std::ferror(fp);
  std::fclose(fp);
  return ok;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The numbers after a key, as in "/FontBBox {-168 -281 1000 1053}".
int numbers_after(const std::string &text, const char *key, double *v, int most) {
  std::size_t at = text.find(key);
  if (at == std::string::npos) return 0;
  const char *p = text.c_str() + at + std::strlen(key);
  int n = 0;
  while (n < most) {
    while (*p == ' ' || *p == '{' || *p == '[' || *p == '\t') p++;
    char *end;
    double x = std::strtod(p, &end);
    if (end == p) break;
    v[n++] = x;
    p = end;
  }
  return n;
}

// The built-in encoding: "dup 32 /space put" entries of an array.
void read_encoding(const std::string &clear, std::vector<std::string> *enc) {
  std::size_t at = clear.find("/Encoding");
  if (at == std::string::npos || clear.compare(at, 27, "/Encoding StandardEncoding") == 0) return;
  std::size_t end = clear.find("readonly def", at);
  if (end == std::string::npos) end = clear.find(" def", at);
  if (end == std::string::npos) return;
  std::size_t p = at;
  while ((p = clear.find("dup ", p)) != std::string::npos && p < end) {
    char *e;
    long code = std::strtol(clear.c_str() + p + 4, &e, 10);
    const char *q = e;
    while (*q == ' ') q++;
    p = static_cast<std::size_t>(q - clear.c_str());
    if (*q != '/' || code < 0 || code > 255) continue;
    std::size_t n = 1;
    while (q[n] != '\0' && !is_space(q[n]) && q[n] != '/') n++;
    (*enc)[static_cast<std::size_t>(code)].assign(q + 1, n - 1);
  }
}

// Splits the segmented binary form (each part behind a 6-byte header).
bool split_segments(const std::string &file, std::string *clear, std::string *cipher,
                    std::string *trailer) {
  std::size_t p = 0;
  while (p + 2 <= file.size() && static_cast<unsigned char>(file[p]) == 0x80) {
    int type = file[p + 1];
    if (type == 3) return true;
    if (p + 6 > file.size()) return false;
    std::size_t len = 0;
    for (int i = 0; i < 4; i++)
      len |= std::size_t(static_cast<unsigned char>(file[p + 2 + i])) << (8 * i);
    p += 6;
    if (len > file.size() - p) return false;
    std::string part = file.substr(p, len);
    p += len;
    if (type == 2)
      *cipher += part;
    else if (cipher->empty())
      *clear += part;
    else
      *trailer += part;
  }
  return !cipher->empty();
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// One entry "/name len RD <bytes> ND" of the CharStrings dictionary, read
// from `p`; false at its closing "end".
struct CharEntry {
  std::string_view name;
  std::size_t begin = 0, end = 0;  // the whole entry in the private text
};

bool next_entry(const std::string &priv, std::size_t *p, CharEntry *e) {
  std::size_t i = *p;
  while (i < priv.size() && is_space(priv[i])) i++;
  if (i >= priv.size() || priv[i] != '/') return false;
  e->begin = i;
  std::size_t n = i + 1;
  while (n < priv.size() && !is_space(priv[n])) n++;
  e->name = std::string_view(priv).substr(i + 1, n - i - 1);
  char *after;
  long len = std::strtol(priv.c_str() + n, &after, 10);
  std::size_t q = static_cast<std::size_t>(after - priv.c_str());
  if (len < 0 || q == n) return false;
  while (q < priv.size() && priv[q] == ' ') q++;
  while (q < priv.size() && !is_space(priv[q])) q++;  // RD or -|
  q++;                                                // the one space before the bytes
  if (q + static_cast<std::size_t>(len) > priv.size()) return false;
  q += static_cast<std::size_t>(len);
  while (q < priv.size() && is_space(priv[q])) q++;
  while (q < priv.size() && !is_space(priv[q])) q++;  // ND or |-
  e->end = q;
  *p = q;
  return true;
}

// The stream of a program whose private part (with its four leading
// bytes) is `plain`.
void assemble(const Type1Program &font, const std::string &plain, Type1Stream *out) {
  std::string cipher = encrypt(plain, eexec_key);
  out->data = font.clear + cipher + font.trailer;
  out->length1 = font.clear.size();
  out->length2 = cipher.size();
  out->length3 = font.trailer.size();
}

}  // namespace

bool type1_read(const std::string &path, Type1Program *out) {
  std::string file;
  if (!read_file(path, &file) || file.size() < 16) return false;
  const bool segmented = static_cast<unsigned char>(file[0]) == 0x80;
  std::string cipher;
  std::string_view encrypted;
  if (segmented) {
    if (!split_segments(file, &out->clear, &cipher, &out->trailer)) return false;
    encrypted = cipher;
  } else {
    std::size_t at = file.find("eexec");
    if (at == std::string::npos) return false;
    at += 5;
    while (at < file.size() &&
           (file[at] == '\r' || file[at] == '\n' || file[at] == ' ' || file[at] == '\t'))
      at++;
    out->clear = file.substr(0, at);
    std::size_t mark = file.rfind("cleartomark");
    if (mark == std::string::npos || mark < at) return false;
    bool hex = true;
    for (std::size_t i = at; i < at + 4 && i < mark; i++) hex = hex && hex_value(file[i]) >= 0;
    if (hex) {
      int hi = -1;
      std::size_t i = at;
      for (; i < mark; i++) {
        if (is_space(file[i])) continue;
        int v = hex_value(file[i]);
        if (v < 0) break;
        if (hi < 0)
          hi = v;
        else {
          cipher.push_back(static_cast<char>(hi * 16 + v));
          hi = -1;
        }
      }
      encrypted = cipher;
    } else {
      encrypted = std::string_view(file).substr(at, mark - at);
    }
  }
  std::string plain = decrypt(encrypted, eexec_key);
  // The file is no longer needed: only one copy of the program is held.
  encrypted = {};
  std::string().swap(cipher);
  std::string().swap(file);
  if (plain.size() < 4) return false;
  // The private part ends where the program closes its file; what follows
  // in the binary form is the trailer of zeros.
  std::size_t close = plain.find("closefile");
  if (close == std::string::npos) return false;
  close += 9;
  if (close < plain.size() && is_space(plain[close])) close++;
  plain.erase(close);
  plain.erase(0, 4);
  out->priv = std::move(plain);
  if (!segmented) {
    // The trailer in its usual form: 512 zeros and "cleartomark".
    out->trailer.clear();
    for (int line = 0; line < 8; line++) out->trailer += std::string(64, '0') + "\n";
    out->trailer += "cleartomark\n";
  }
  if (out->priv.find("/CharStrings") == std::string::npos) return false;
  double v[4];
  if (numbers_after(out->clear, "/FontBBox", v, 4) == 4)
    for (int i = 0; i < 4; i++) out->bbox[i] = v[i];
  if (numbers_after(out->clear, "/ItalicAngle", v, 1) == 1) out->italic_angle = v[0];
  std::size_t fp = out->clear.find("/isFixedPitch");
  out->fixed_pitch = fp != std::string::npos && out->clear.compare(fp + 14, 4, "true") == 0;
  if (numbers_after(out->priv, "/StdVW", v, 1) == 1) out->stem_v = v[0];
  read_encoding(out->clear, &out->encoding);
  return true;
}

bool type1_subset(const Type1Program &font, const std::vector<std::string> &glyphs,
                  Type1Stream *out) {
  const std::string &priv = font.priv;
  std::size_t at = priv.find("/CharStrings");
  if (at == std::string::npos) return false;
  std::size_t p = at + 12;
  while (p < priv.size() && is_space(priv[p])) p++;
  std::size_t count_at = p;
  while (p < priv.size() && std::isdigit(static_cast<unsigned char>(priv[p]))) p++;
  if (p == count_at) return false;
  std::size_t begin = priv.find("begin", p);
  if (begin == std::string::npos) return false;
  begin += 5;
  std::unordered_set<std::string_view> wanted(glyphs.begin(), glyphs.end());
  wanted.insert(".notdef");
  std::string kept;
  std::size_t count = 0;
  std::size_t q = begin;
  CharEntry e;
  while (next_entry(priv, &q, &e)) {
    if (wanted.count(e.name) == 0) continue;
    kept += '\n';
    kept.append(priv, e.begin, e.end - e.begin);
    count++;
  }
  std::string plain(4, '\0');  // the four bytes the cipher begins with
  plain.append(priv, 0, count_at);
  plain += std::to_string(count);
  plain.append(priv, p, begin - p);
  plain += kept;
  plain.append(priv, q, std::string::npos);
  assemble(font, plain, out);
  return true;
}

void type1_whole(const Type1Program &font, Type1Stream *out) {
  assemble(font, std::string(4, '\0') + font.priv, out);
}

std::string subset_tag(const std::string &font, const std::vector<std::string> &glyphs) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (char c : font) mix(static_cast<unsigned char>(c));
  for (const std::string &g : glyphs) {
    for (char c : g) mix(static_cast<unsigned char>(c));
    mix(0);
  }
  std::string tag;
  for (int i = 0; i < 6; i++) {
    tag.push_back(static_cast<char>('A' + h % 26));
    h /= 26;
  }
  return tag;
}

std::string type1_printable(const Type1Stream &stream, const std::string &name) {
  // The clear text names the font twice: in its first comment and as the
  // FontName that the encrypted part defines the font under.
  std::string clear = stream.data.substr(0, stream.length1);
  std::size_t at = clear.find("/FontName");
  if (at != std::string::npos) {
    std::size_t begin = clear.find('/', at + 9);
    std::size_t end = begin == std::string::npos ? begin : clear.find_first_of(" \t\r\n", begin);
    if (end != std::string::npos) clear.replace(begin + 1, end - begin - 1, name);
  }
  if (clear.compare(0, 2, "%!") == 0) {
    std::size_t eol = clear.find('\n');
    if (eol != std::string::npos) clear.replace(0, eol, "%!PS-AdobeFont-1.0: " + name);
  }
  std::string out = clear;
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += '\n';
  static const char hex[] = "0123456789abcdef";
  const std::string_view cipher =
      std::string_view(stream.data).substr(stream.length1, stream.length2);
  for (std::size_t i = 0; i < cipher.size(); i++) {
    unsigned char c = static_cast<unsigned char>(cipher[i]);
    out += hex[c >> 4];
    out += hex[c & 15];
    if (i % 32 == 31 || i + 1 == cipher.size()) out += '\n';
  }
  out.append(stream.data, stream.length1 + stream.length2, std::string::npos);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string ps_outline_path(const char *ps_name) {
  for (const PsFontFile &f : ps_font_files) {
    if (strcasecmp(f.name, ps_name) != 0) continue;
    // The files the widths were measured from, where they are installed;
    // else whatever fontconfig finds for the font.
    std::string installed = std::string(VEX_URW_FONT_DIR) + "/" + f.file + ".t1";
    if (access(installed.c_str(), R_OK) == 0) return installed;
    return ps_outline_file(f);
  }
  return "";
}

std::uint32_t dingbat_unicode(unsigned c) {
  // The Dingbats block follows the font's codes, except where the block
  // holds a sign that was already elsewhere in Unicode.
  switch (c) {
    case 0x20: return 0x20;
    case 0x25: return 0x260E;
    case 0x2A: return 0x261B;
    case 0x2B: return 0x261E;
    case 0x48: return 0x2605;
    case 0x6C: return 0x25CF;
    case 0x6E: return 0x25A0;
    case 0x73: return 0x25B2;
    case 0x74: return 0x25BC;
    case 0x75: return 0x25C6;
    case 0x77: return 0x25D7;
    case 0xA8: return 0x2663;
    case 0xA9: return 0x2666;
    case 0xAA: return 0x2665;
    case 0xAB: return 0x2660;
    case 0xD4: return 0x2794;
    case 0xD5: return 0x2192;
    case 0xD6: return 0x2194;
    case 0xD7: return 0x2195;
    default: break;
  }
  if (c >= 0x21 && c <= 0x7E) return 0x2701 + (c - 0x21);
  if (c >= 0x80 && c <= 0x8D) return 0x2768 + (c - 0x80);
  if (c >= 0xA1 && c <= 0xA7) return 0x2761 + (c - 0xA1);
  if (c >= 0xAC && c <= 0xB5) return 0x2460 + (c - 0xAC);
  if (c >= 0xB6 && c <= 0xD3) return 0x2776 + (c - 0xB6);
  if (c >= 0xD8 && c <= 0xEF) return 0x2798 + (c - 0xD8);
  if (c >= 0xF1 && c <= 0xFE) return 0x27B1 + (c - 0xF1);
  return 0;
}

}  // namespace vx
