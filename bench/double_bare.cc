// The bare loops that double's speed is measured against:
//   double_bare gen N FILE   write N numbers, one per line, as "%.17g"
//   double_bare parse FILE   parse a text file of numbers with std::from_chars
//   double_bare format FILE  print the doubles of a binary file with
//                            std::to_chars at 8 digits, "%.8g " and a line end
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The whole file in one read, so that the loops pay next to nothing for I/O.
static std::string slurp(const char *name) {
  FILE *in = std::fopen(name, "rb");
  if (!in) std::exit(1);
  std::fseek(in, 0, SEEK_END);
  std::string bytes(std::size_t(std::ftell(in)), '\0');
  std::rewind(in);
  if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) std::exit(1);
  std::fclose(in);
  return bytes;
}

int main(int argc, char **argv) {
  if (argc == 4 && !std::strcmp(argv[1], "gen")) {
    long n = std::atol(argv[2]);
    FILE *out = std::fopen(argv[3], "w");
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-5, 5);
    for (long k = 0; k < n; ++k)
      std::fprintf(out, "%.17g\n", mantissa(rng) * std::pow(10.0, exponent(rng)));
    return std::fclose(out) != 0;
  }
  if (argc == 3 && !std::strcmp(argv[1], "parse")) {
    std::string text = slurp(argv[2]);
    const char *p = text.data(), *end = p + text.size();
    double sum = 0;
    long count = 0;
    while (p < end) {
      while (p < end && (*p == ' ' || *p == '\n')) ++p;
      if (p == end) break;
      double v;
      auto res = std::from_chars(p, end, v);
      if (res.ec != std::errc()) return 1;
      p = res.ptr;
      sum += v;
      ++count;
    }
    std::printf("%ld values, sum %g\n", count, sum);
    return 0;
  }
  if (argc == 3 && !std::strcmp(argv[1], "format")) {
    std::string bytes = slurp(argv[2]);
    std::size_t n = bytes.size() / sizeof(double);
    std::vector<char> buf(1 << 16);
    std::size_t used = 0;
    for (std::size_t k = 0; k < n; ++k) {
      double v;
      std::memcpy(&v, bytes.data() + k * sizeof v, sizeof v);
      if (buf.size() - used < 64) {
        std::fwrite(buf.data(), 1, used, stdout);
        used = 0;
      }
      char *at = buf.data() + used;
      at = std::to_chars(at, buf.data() + buf.size(), v, std::chars_format::general, 8).ptr;
      *at++ = ' ';
      *at++ = '\n';
      used = std::size_t(at - buf.data());
    }
    std::fwrite(buf.data(), 1, used, stdout);
    return std::fflush(stdout) != 0;
  }
  std::fprintf(stderr, "usage: double_bare gen N FILE | parse FILE | format FILE\n");
  return 2;
}
