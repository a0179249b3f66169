// The peer of vector_api: maps the same N points to the same device units
// and formats them with the same number of digits (two decimals), as bare
// "x y l" lines, into one buffer written at the end.  vector_bare N
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  long n = std::atol(argv[1]);
  // The drawing area of a letter page: a 612-point square, 90 points up.
  const double k = 612.0 / 1000.0, oy = 90.0;
  std::string out;
  char buf[64];
  for (long i = 0; i < n; i++) {
    double x = ((i % 1000) + 0.25) * k, y = ((i * 7 % 1000) + 0.5) * k + oy;
    out.append(buf, std::to_chars(buf, buf + 64, x, std::chars_format::fixed, 2).ptr);
    out.push_back(' ');
    out.append(buf, std::to_chars(buf, buf + 64, y, std::chars_format::fixed, 2).ptr);
    out.append(" l\n");
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
