#pragma once
#include <cstddef>
#include <string>

namespace velmora::testing {

// Bytes of every value in an order that does not repeat every 256 bytes, so a
// body that lost, doubled or shifted a piece anywhere compares unequal.
inline std::string all_byte_values(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
  return bytes;
}

}  // namespace velmora::testing
