/*
 * Takes an .ico file embedded in read-only data and turns one of its images into RGBA pixels. The
 * loader spans the bytes between two assembler symbols, the directory reader picks an entry by
 * size, and the entry decoder converts its bitmap. Lengths are tested before the byte readers run,
 * since those check nothing themselves. Input that fails a test gives an empty optional.
 */
#include "context/window_icon.h"

#include <cstring>
#include <limits>

// icons/icon.ico, pulled in whole at build time (the path comes from the build).
__asm__(
    ".section .rodata\n.balign 16\n.global velmora_window_icon_ico\n.hidden velmora_window_icon_ico\n"
    "velmora_window_icon_ico:\n.incbin \"" VELMORA_ICON_FILE
    "\"\n"
    ".global velmora_window_icon_ico_end\n.hidden velmora_window_icon_ico_end\n"
    "velmora_window_icon_ico_end:\n.previous\n");
// Declared as arrays so that the names stand for addresses: the first byte and the one just past
// the last.
extern "C" const std::uint8_t velmora_window_icon_ico[];
extern "C" const std::uint8_t velmora_window_icon_ico_end[];

namespace velmora {

namespace {
std::uint32_t u16(std::span<const std::uint8_t> d, std::size_t at) { return d[at] | (d[at + 1] << 8); }
// The top byte is widened before its shift, because as an int a value of 128 or more would reach
// the sign bit.
std::uint32_t u32(std::span<const std::uint8_t> d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// The size is the width alone, and the offset counts from the start of the whole file.
struct DirEntry {
  int size;
  std::uint32_t bytes;
  std::uint32_t offset;
};

std::optional<fw::RgbaImage> decode_bmp_entry(std::span<const std::uint8_t> d, int size) {
  if (d.size() < 40 || u32(d, 0) < 40) return std::nullopt;
  const auto width = static_cast<std::int32_t>(u32(d, 4));
  const auto height2 = static_cast<std::int32_t>(u32(d, 8));
  const auto bits = u16(d, 14);
  const auto compression = u32(d, 16);
  // An icon bitmap states twice its real height, as the mask rows are counted too: a 32-pixel
  // image says 32 by 64.
  if (width != size || height2 != 2 * size || compression != 0) return std::nullopt;
  if (bits != 32) return std::nullopt;  // monochrome and palette icons are not supported
  const std::size_t header = u32(d, 0);
  const std::size_t xor_bytes = static_cast<std::size_t>(size) * size * 4;
  // The mask has one bit per pixel, with rows padded to four bytes: 48 pixels need 6 bytes and
  // take 8.
  const std::size_t mask_stride = ((static_cast<std::size_t>(size) + 31) / 32) * 4;
  // For 32 pixels and a 40-byte header this asks for 40 + 4096 + 128 = 4264 bytes.
  if (d.size() < header + xor_bytes + mask_stride * size) return std::nullopt;
  const std::uint8_t* xor_data = d.data() + header;
  const std::uint8_t* mask = xor_data + xor_bytes;

  fw::RgbaImage image{size, size, std::vector<std::uint8_t>(xor_bytes)};
  bool any_alpha = false;
  // The whole image is scanned first, because a single zero alpha may be a transparent pixel or an
  // unused channel.
  for (std::size_t i = 0; i < xor_bytes; i += 4) any_alpha |= xor_data[i + 3] != 0;
  for (int y = 0; y < size; ++y) {
    const int src_row = size - 1 - y;  // rows are stored bottom-up
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* p = xor_data + (static_cast<std::size_t>(src_row) * size + x) * 4;
      std::uint8_t* q = image.pixels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
      // Pixels are stored as blue, green, red, alpha, so the first and third bytes change places.
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
      if (any_alpha) {
        q[3] = p[3];
      } else {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row, shifted by 5.
        bool masked = (mask[src_row * mask_stride + x / 8] >> (7 - x % 8)) & 1;
        q[3] = masked ? 0 : 255;
      }
    }
  }
  return image;
}
}  // namespace

std::optional<fw::RgbaImage> decode_ico(std::span<const std::uint8_t> ico, int size) {
  if (ico.size() < 6 || u16(ico, 0) != 0 || u16(ico, 2) != 1) return std::nullopt;
  const std::size_t count = u16(ico, 4);
  if (ico.size() < 6 + 16 * count) return std::nullopt;
  std::vector<DirEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = 6 + 16 * i;
    // The width is a single byte, so 256 is stored as 0.
    int w = ico[at] == 0 ? 256 : ico[at];
    DirEntry e{w, u32(ico, at + 8), u32(ico, at + 12)};
    // Subtracting avoids a 32-bit sum that could wrap, and the first test keeps the difference
    // from going below zero. A bad entry is dropped while the others stay in play.
    if (e.offset > ico.size() || e.bytes > ico.size() - e.offset) continue;
    entries.push_back(e);
  }
  // The smallest image at least as large as asked for, else the largest.
  const DirEntry* best = nullptr;
  // Asked for 32 with widths 16, 48 and 256: 16 is taken first, 48 replaces it because it fits,
  // and 256 loses to the smaller fit. Among equal widths the first stays.
  for (const auto& e : entries) {
    bool e_fits = e.size >= size;
    if (!best) {
      best = &e;
    } else if (bool best_fits = best->size >= size; e_fits != best_fits) {
      if (e_fits) best = &e;
    } else if (e_fits ? e.size < best->size : e.size > best->size) {
      best = &e;
    }
  }
  if (!best) return std::nullopt;
  return decode_bmp_entry(ico.subspan(best->offset, best->bytes), best->size);
}

std::optional<fw::RgbaImage> load_default_window_icon() {
  // Linux reports no system icon size; the largest image lets the window
  // manager scale down for every place the icon is shown.
  constexpr int kIconSize = 256;
  std::span<const std::uint8_t> ico(velmora_window_icon_ico,
                                    static_cast<std::size_t>(velmora_window_icon_ico_end - velmora_window_icon_ico));
  return decode_ico(ico, kIconSize);
}

}  // namespace velmora
