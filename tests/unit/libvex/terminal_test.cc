// The encodings of the terminal picture formats: palette reduction, sixel
// bands and runs, base64 and the chunks of the kitty graphics protocol.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/raster/palette.h"
#include "drivers/raster/terminal.h"
#include "params.h"

namespace vx {
namespace {

std::vector<std::uint8_t> pixels_of(const std::vector<Rgb8> &colors) {
  std::vector<std::uint8_t> rgb;
  for (const Rgb8 &c : colors) rgb.insert(rgb.end(), {c.r, c.g, c.b});
  return rgb;
}

int channel_error(const Rgb8 &a, const Rgb8 &b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(ReduceColors, APictureOfFewColoursKeepsThemAll) {
  const std::vector<Rgb8> picture = {{255, 255, 255}, {0, 0, 0}, {255, 255, 255},
                                     {10, 20, 30},    {0, 0, 0}, {10, 20, 31}};
  const std::vector<std::uint8_t> rgb = pixels_of(picture);
  const IndexedImage image = reduce_colors(rgb.data(), picture.size(), {});
  EXPECT_EQ(image.colors.size(), 4u);
  for (std::size_t i = 0; i < picture.size(); ++i)
    EXPECT_EQ(image.colors[image.indices[i]], picture[i]) << "pixel " << i;
}

// A picture of thousands of colours: a smooth ramp between black and white
// (what antialiasing makes), a blue-green ramp, and three drawn colours that
// occur in few pixels each.
TEST(ReduceColors, ManyColoursKeepTheDrawnOnesExact) {
  std::vector<Rgb8> picture;
  for (int i = 0; i < 4096; ++i) {
    const auto v = static_cast<std::uint8_t>(i / 16);
    picture.push_back({v, v, v});
    picture.push_back({0, static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 16)});
  }
  const std::vector<Rgb8> drawn = {{255, 0, 0}, {12, 200, 7}, {128, 128, 129}};
  for (const Rgb8 &c : drawn) picture.insert(picture.begin() + 100, 3, c);
  const std::vector<std::uint8_t> rgb = pixels_of(picture);
  const Rgb8 absent{1, 2, 3};
  std::vector<Rgb8> keys = drawn;
  keys.push_back(absent);
  const IndexedImage image = reduce_colors(rgb.data(), picture.size(), keys);

  ASSERT_LE(image.colors.size(), 256u);
  EXPECT_EQ(std::count(image.colors.begin(), image.colors.end(), absent), 0)
      << "a colour that was not drawn takes no palette entry";
  int worst = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const Rgb8 &got = image.colors[image.indices[i]];
    if (std::find(drawn.begin(), drawn.end(), picture[i]) != drawn.end()) {
      EXPECT_EQ(got, picture[i]) << "pixel " << i << " of a drawn colour";
    }
    worst = std::max(worst, channel_error(got, picture[i]));
  }
  EXPECT_LE(worst, 24) << "the median cut leaves no colour far from its entry";
}

TEST(SixelEncode, BandsRunsAndPalette) {
  // 6 wide, 7 high: one full band and a band of one row. Colour 1 is a
  // vertical bar in column 1 and a run along the last row.
  const int w = 6, h = 7;
  IndexedImage image;
  image.colors = {{255, 255, 255}, {0, 128, 255}};
  image.indices.assign(w * h, 0);
  for (int y = 0; y < 6; ++y) image.indices[y * w + 1] = 1;
  for (int x = 0; x < 5; ++x) image.indices[6 * w + x] = 1;
  std::string out;
  sixel_encode(out, w, h, image);
  EXPECT_EQ(out,
            "\033P0;1q\"1;1;6;7"
            "#0;2;100;100;100#1;2;0;50;100"
            // Band 1: white everywhere but column 1; blue only in column 1.
            "#0~?!4~$#1?~-"
            // Band 2: the one row; white only at the last column.
            "#1!5@$#0!5?@-"
            "\033\\");
}

TEST(SixelEncode, TheTransparentColourIsLeftUnset) {
  IndexedImage image;
  image.colors = {{0, 0, 0}, {255, 255, 255}};
  image.indices = {1, 0, 0, 1, 1, 1};  // 6 wide, 1 high
  std::string out;
  sixel_encode(out, 6, 1, image, 1);
  EXPECT_NE(out.find("#0?@@-"), std::string::npos) << out;
  EXPECT_EQ(out.find("#1@"), std::string::npos) << out;
}

TEST(Base64, StandardVectors) {
  const struct {
    const char *in, *out;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xff\xfe\x80", "//6A"}};
  for (const auto &c : cases) {
    std::string out;
    const std::string in = c.in;
    base64_append(out, reinterpret_cast<const std::uint8_t *>(in.data()), in.size());
    EXPECT_EQ(out, c.out) << "input " << c.in;
  }
}

// The chunks of a transfer: keys only in the first command, m=1 on all but
// the last, at most 4096 payload bytes each.
TEST(KittyFrame, ChunksAtTheLimit) {
  const struct {
    std::size_t bytes;
    std::vector<std::size_t> chunks;  // payload lengths
  } cases[] = {{3, {4}},
               {3072, {4096}},
               {3073, {4096, 4}},
               {6144, {4096, 4096}},
               {7000, {4096, 4096, 1144}}};
  for (const auto &c : cases) {
    const std::vector<std::uint8_t> png(c.bytes, 0x5a);
    std::string out;
    kitty_frame(out, png, "a=T,f=100");
    std::vector<std::size_t> lengths;
    std::size_t at = 0;
    for (std::size_t k = 0; k < c.chunks.size(); ++k) {
      ASSERT_EQ(out.compare(at, 3, "\033_G"), 0) << c.bytes << " bytes, chunk " << k;
      const std::size_t semi = out.find(';', at), end = out.find("\033\\", at);
      const std::string keys = out.substr(at + 3, semi - at - 3);
      const bool last = k + 1 == c.chunks.size();
      EXPECT_EQ(keys, std::string(k == 0 ? "a=T,f=100," : "") + (last ? "m=0" : "m=1"));
      lengths.push_back(end - semi - 1);
      at = end + 2;
    }
    EXPECT_EQ(at, out.size()) << c.bytes << " bytes";
    EXPECT_EQ(lengths, c.chunks) << c.bytes << " bytes";
  }
}

// The picture fills a terminal that reports its size in pixels, up to the
// largest bitmap there is: a screen of 40000 pixels (the window size holds
// up to 65535) gets pictures of 32767, which can be made.
TEST(TerminalPictureSize, FollowsTheTerminalUpToTheLargestBitmap) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE *tty = std::fopen(ptsname(master), "w");
  ASSERT_NE(tty, nullptr);
  struct Case {
    unsigned short xpixels, ypixels;
    int side;
  };
  // 40 rows: two of them (the prompt's) are kept free below the picture.
  for (const Case &c : {Case{800, 640, 608}, Case{40000, 40000, largest_bitmap_side},
                        Case{65535, 65535, largest_bitmap_side}}) {
    const winsize ws{40, 100, c.xpixels, c.ypixels};
    ASSERT_EQ(ioctl(fileno(tty), TIOCSWINSZ, &ws), 0);
    const vx_plotter_params none;
    int width = 0, height = 0, cell_height = 0;
    terminal_picture_size(&none, tty, &width, &height, &cell_height);
    EXPECT_EQ(width, c.side) << c.xpixels << "x" << c.ypixels;
    EXPECT_EQ(height, c.side) << c.xpixels << "x" << c.ypixels;
  }
  std::fclose(tty);
  close(master);
}

}  // namespace
}  // namespace vx
