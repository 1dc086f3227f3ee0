/*
 * Unpacks one complete Brotli stream held in memory. Input goes to the decoder in pieces of up to
 * 4096 bytes, and output passes through a window of the same size into the result. Damaged,
 * cut-off or empty input, or extra bytes at the end, gives nullopt rather than partial data.
 */
#include <brotli/decode.h>

#include <memory>

#include "velmora/framework/assets.h"

namespace velmora::fw {

std::optional<std::string> brotli_decompress(std::span<const std::uint8_t> compressed) {
  constexpr std::size_t kWindow = 4096;
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;

  std::string out;
  out.reserve(compressed.size());
  std::uint8_t window[kWindow];
  std::size_t consumed = 0;
  for (;;) {
    std::size_t chunk = std::min(kWindow, compressed.size() - consumed);
    const std::uint8_t* next_in = compressed.data() + consumed;
    std::size_t avail_in = chunk;
    BrotliDecoderResult result;
    // A full window is not the end: the loop drains it and calls again with the rest of the same
    // piece, whose pointer and count the decoder has advanced.
    do {
      std::uint8_t* next_out = window;
      std::size_t avail_out = kWindow;
      result = BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
      out.append(reinterpret_cast<const char*>(window), kWindow - avail_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // Counts just what the decoder took; 10000 bytes go in as 4096, 4096 and 1808 when it takes
    // all it is given.
    consumed += chunk - avail_in;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // Trailing bytes after a complete stream mean the entry is not one stream.
      if (consumed != compressed.size() || avail_in != 0) return std::nullopt;
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_ERROR) return std::nullopt;
    // Needs more input.
    if (consumed >= compressed.size()) return std::nullopt;  // truncated
  }
}

}  // namespace velmora::fw
