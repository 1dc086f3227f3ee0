/*
 * Strips Unicode white space from both ends of UTF-8 text by comparing whole byte sequences with a
 * table. The view is narrowed first at the front, then at the back, and copied once at the end;
 * blanks inside the text stay.
 */
#include "native_auth/text_trim.h"

namespace velmora {

namespace {

// Unicode White_Space, as UTF-8: the ASCII blanks and the multi-byte spaces.
constexpr std::string_view kWhiteSpace[] = {" ",
                                            "\t",
                                            "\n",
                                            "\v",
                                            "\f",
                                            "\r",
                                            "\xC2\x85",
                                            "\xC2\xA0",
                                            "\xE1\x9A\x80",
                                            "\xE2\x80\x80",
                                            "\xE2\x80\x81",
                                            "\xE2\x80\x82",
                                            "\xE2\x80\x83",
                                            "\xE2\x80\x84",
                                            "\xE2\x80\x85",
                                            "\xE2\x80\x86",
                                            "\xE2\x80\x87",
                                            "\xE2\x80\x88",
                                            "\xE2\x80\x89",
                                            "\xE2\x80\x8A",
                                            "\xE2\x80\xA8",
                                            "\xE2\x80\xA9",
                                            "\xE2\x80\xAF",
                                            "\xE2\x81\x9F",
                                            "\xE3\x80\x80"};

}  // namespace

// Each pass removes one table entry and starts again, until none matches. For "\xC2\xA0 a\n" the
// front loop drops two bytes, then one, and the back loop drops the newline, leaving "a". Text of
// blanks only is used up by the front loop and gives an empty string.
std::string trim_unicode(std::string_view s) {
  for (bool again = true; again && !s.empty();) {
    again = false;
    for (auto ws : kWhiteSpace)
      if (s.substr(0, ws.size()) == ws) {
        s.remove_prefix(ws.size());
        again = true;
        break;
      }
  }
  // The size test in this loop is needed because size() minus a longer entry would wrap and make
  // substr throw; at the front, substr simply shortens.
  for (bool again = true; again && !s.empty();) {
    again = false;
    for (auto ws : kWhiteSpace)
      if (s.size() >= ws.size() && s.substr(s.size() - ws.size()) == ws) {
        s.remove_suffix(ws.size());
        again = true;
        break;
      }
  }
  return std::string(s);
}

}  // namespace velmora
