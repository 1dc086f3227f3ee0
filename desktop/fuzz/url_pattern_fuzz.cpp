// Input: a pattern line, then a URL. Parses both and matches every way round;
// also checks that a parsed URL's serialisation parses again to the same URL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velmora/framework/glob_pattern.h"
#include "velmora/framework/url.h"
#include "velmora/framework/url_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto newline = input.find('\n');
  std::string_view pattern_text = input.substr(0, newline);
  std::string_view url_text = newline == std::string_view::npos ? input : input.substr(newline + 1);

  auto url = velmora::fw::parse_url(url_text);
  if (url) {
    auto again = velmora::fw::parse_url(url->href());
    if (!again || again->href() != url->href()) __builtin_trap();
    (void)url->origin();
  }
  if (auto pattern = velmora::fw::UrlPattern::parse(pattern_text)) {
    (void)pattern->matches(url_text);
    if (url) (void)pattern->matches(*url);
  }
  if (auto glob = velmora::fw::GlobPattern::parse(pattern_text)) (void)glob->matches(url_text);
  (void)velmora::fw::parse_form_urlencoded(url_text);
  (void)velmora::fw::percent_decode(url_text);
  return 0;
}
