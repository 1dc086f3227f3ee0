#pragma once
// The default window icon: the best image of icons/icon.ico, compiled in.
#include <cstdint>
#include <optional>
#include <span>

#include "velmora/framework/app_builder.h"

namespace velmora {

// Decodes the image of an .ico file closest to `size` pixels (32-bit BMP
// entries, or PNG entries which are skipped). Pixels come out as RGBA; when
// every alpha byte is zero the alpha comes from the AND mask (255 where the
// mask bit is 0). Nothing when no usable image exists.
std::optional<fw::RgbaImage> decode_ico(std::span<const std::uint8_t> ico, int size);

// The system icon size; a width or height of zero or less counts as 32.
int icon_size_or_default(int reported);

// The compiled-in icon at the default size, or nothing when it cannot be decoded.
std::optional<fw::RgbaImage> load_default_window_icon();

}  // namespace velmora
