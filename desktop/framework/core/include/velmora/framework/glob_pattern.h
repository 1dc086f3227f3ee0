#pragma once
// Glob patterns over window and web-view labels: "*" (any run of characters),
// "?" (one character), "[abc]", "[a-z]" and "[!abc]" (one character of / not of a
// set). Every other character matches itself. Labels are compared byte for byte.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::fw {

class GlobPattern {
 public:
  // Nothing for a malformed pattern (an unclosed "[" or an empty set).
  static std::optional<GlobPattern> parse(std::string_view pattern);

  bool matches(std::string_view text) const;
  const std::string& text() const { return text_; }

 private:
  struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind = Literal;
    char literal = 0;
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;  // inclusive byte ranges of a set
  };

  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace velmora::fw
