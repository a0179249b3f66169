// The reading baseline for graph_read.sh: the bare minimum any text reader
// must do, a buffered read of the file and std::from_chars on every value.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  std::FILE *f = std::fopen(argv[1], "rb");
  if (!f) return 1;
  std::vector<char> buf(1 << 18);
  std::size_t len = 0;
  double sum = 0;
  long n = 0;
  for (;;) {
    std::size_t got = std::fread(buf.data() + len, 1, buf.size() - len, f);
    len += got;
    const char *p = buf.data(), *end = buf.data() + len;
    for (;;) {
      while (p < end && (*p == ' ' || *p == '\n')) p++;
      const char *q = p;
      while (q < end && *q != ' ' && *q != '\n') q++;
      if (p == end || (q == end && got)) break;
      double v;
      std::from_chars(p, q, v);
      sum += v;
      n++;
      p = q;
    }
    len = static_cast<std::size_t>(end - p);
    std::memmove(buf.data(), p, len);
    if (!got) break;
  }
  std::printf("%ld values, sum %g\n", n, sum);
  return 0;
}
