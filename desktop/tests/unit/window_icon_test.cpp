/*
 * Builds small .ico files in memory and checks what decode_ico makes of them: channel and row
 * order, where alpha comes from, which image is picked for an asked size, and what is refused.
 * make_ico turns per-pixel callbacks into directory, headers, pixels and masks, and rgba_at reads
 * decoded pixels back. The last test loads the built-in icon instead.
 */
#include "context/window_icon.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Writes little-endian in place; the caller must have sized the vector to cover both bytes.
void put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = v & 0xff;
  b[at + 1] = (v >> 8) & 0xff;
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff;
}

struct Image {
  int size;
  // Goes into the header field alone: make_ico stores four bytes per pixel whatever the value, so
  // 1 yields an image that merely claims to be monochrome.
  int bits = 32;
  // BGRA per pixel, top-down; and which pixels the AND mask marks transparent.
  std::function<std::array<std::uint8_t, 4>(int x, int y)> pixel;
  std::function<bool(int x, int y)> masked = [](int, int) { return false; };
};

// An .ico file with 32-bit (or other) BMP images.
std::vector<std::uint8_t> make_ico(const std::vector<Image>& images) {
  std::vector<std::vector<std::uint8_t>> bodies;
  for (const auto& img : images) {
    const int n = img.size;
    // Mask rows hold one bit per pixel, padded to 32 bits: 4 pixels take 4 bytes, 48 pixels take
    // 8.
    const std::size_t stride = ((n + 31) / 32) * 4;
    std::vector<std::uint8_t> body(40 + n * n * 4 + stride * n, 0);
    put32(body, 0, 40);
    put32(body, 4, n);
    // The height field of an icon bitmap counts the colour rows and the mask rows together, hence
    // twice the size.
    put32(body, 8, 2 * n);
    put16(body, 12, 1);
    put16(body, 14, img.bits);
    for (int y = 0; y < n; ++y) {
      const int row = n - 1 - y;  // stored bottom-up
      for (int x = 0; x < n; ++x) {
        auto p = img.pixel(x, y);
        std::copy(p.begin(), p.end(), body.begin() + 40 + (row * n + x) * 4);
        // The leftmost pixel is the highest bit of its mask byte, so x = 1 sets 0x40 and x = 8
        // starts the next byte.
        if (img.masked(x, y)) body[40 + n * n * 4 + row * stride + x / 8] |= 0x80 >> (x % 8);
      }
    }
    bodies.push_back(std::move(body));
  }
  std::vector<std::uint8_t> out(6 + 16 * images.size(), 0);
  put16(out, 2, 1);
  put16(out, 4, static_cast<unsigned>(images.size()));
  // Image data starts right after the 6-byte header and the 16-byte directory entries, at 54 for
  // three images. The bodies must be appended in directory order for these offsets to hold.
  std::size_t offset = out.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The size field is a single byte, in which 0 stands for 256.
    out[6 + 16 * i] = images[i].size % 256;
    out[7 + 16 * i] = images[i].size % 256;
    put32(out, 6 + 16 * i + 8, static_cast<unsigned>(bodies[i].size()));
    put32(out, 6 + 16 * i + 12, static_cast<unsigned>(offset));
    offset += bodies[i].size();
  }
  for (auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

std::array<std::uint8_t, 4> rgba_at(const fw::RgbaImage& img, int x, int y) {
  const auto* p = img.pixels.data() + (y * img.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(WindowIcon, SwapsToRgbaKeepsRowsAndOwnAlpha) {
  // Blue-green-red-alpha with a distinct top row; one pixel with alpha 0.
  auto ico = make_ico({{4, 32,
                        [](int x, int y) -> std::array<std::uint8_t, 4> {
                          if (x == 0 && y == 0) return {0, 0, 0, 0};
                          return {10, 20, static_cast<std::uint8_t>(y == 0 ? 200 : 30), 128};
                        },
                        [](int, int) { return true; }}});
  auto img = decode_ico(ico, 4);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 4);
  EXPECT_EQ(rgba_at(*img, 1, 0), (std::array<std::uint8_t, 4>{200, 20, 10, 128})) << "top row first, R and B swapped";
  EXPECT_EQ(rgba_at(*img, 1, 3), (std::array<std::uint8_t, 4>{30, 20, 10, 128}));
  EXPECT_EQ(rgba_at(*img, 0, 0)[3], 0) << "a non-zero alpha elsewhere keeps the icon's own alpha; the mask is ignored";
}

TEST(WindowIcon, AllZeroAlphaTakesTheAlphaFromTheMask) {
  auto ico = make_ico({{8, 32,
                        [](int, int) -> std::array<std::uint8_t, 4> {
                          // With alpha 0 in all pixels the mask has to decide: columns 0 and 1
                          // become transparent, the rest opaque.
                          return {1, 2, 3, 0};
                        },
                        [](int x, int) { return x < 2; }}});
  auto img = decode_ico(ico, 8);
  ASSERT_TRUE(img);
  EXPECT_EQ(rgba_at(*img, 0, 5)[3], 0);
  EXPECT_EQ(rgba_at(*img, 1, 0)[3], 0);
  EXPECT_EQ(rgba_at(*img, 2, 0)[3], 255);
  EXPECT_EQ(rgba_at(*img, 7, 7), (std::array<std::uint8_t, 4>{3, 2, 1, 255}));
}

TEST(WindowIcon, PicksTheBestFittingImageAndRefusesWhatItCannotRead) {
  auto solid = [](std::uint8_t v) { return [v](int, int) -> std::array<std::uint8_t, 4> { return {v, v, v, 255}; }; };
  auto ico = make_ico({{16, 32, solid(16)}, {32, 32, solid(32)}, {48, 32, solid(48)}});
  // Pairs of asked and expected size: the smallest image that is at least as large wins (20 gives
  // 32), otherwise the largest there is (256 gives 48).
  const std::pair<int, int> picks[] = {{32, 32}, {20, 32}, {16, 16}, {8, 16}, {256, 48}};
  for (const auto& [asked, got] : picks) {
    auto img = decode_ico(ico, asked);
    ASSERT_TRUE(img) << asked;
    EXPECT_EQ(img->width, got) << asked;
  }

  EXPECT_FALSE(decode_ico(make_ico({{16, 1, solid(0)}}), 16)) << "monochrome icons are not supported";
  auto truncated = ico;
  // The cut falls in the 48-pixel image, which is stored last; the other two stay whole, so 32
  // becomes the best remaining choice.
  truncated.resize(ico.size() - 100);
  auto fallback = decode_ico(truncated, 48);
  ASSERT_TRUE(fallback) << "a damaged image is skipped";
  EXPECT_EQ(fallback->width, 32);
  truncated.resize(6 + 16 * 3);
  EXPECT_FALSE(decode_ico(truncated, 48)) << "directory only";
  // The third byte is the low half of the type field, where make_ico writes 1 for an icon.
  EXPECT_FALSE(decode_ico(std::vector<std::uint8_t>{0, 0, 2, 0, 0, 0}, 16)) << "a cursor file is no icon";
  EXPECT_FALSE(decode_ico({}, 16));
}

TEST(WindowIcon, TheCompiledInIconLoads) {
  auto icon = load_default_window_icon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 256);
  EXPECT_EQ(rgba_at(*icon, 128, 40)[3], 255) << "opaque inside the brand square";
  EXPECT_EQ(rgba_at(*icon, 0, 0)[3], 0) << "transparent outside the rounded corner";
}

}  // namespace
}  // namespace velmora
