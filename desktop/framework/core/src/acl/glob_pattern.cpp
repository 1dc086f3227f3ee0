/*
 * Compiles a glob into tokens and matches whole texts against them. parse turns the pattern into
 * literals, single wildcards, character sets and runs, or gives up on a malformed set; matches
 * then walks tokens and text together. Both work on bytes, so "?" takes one byte of a multi-byte
 * character, and "*" crosses "/" like other characters.
 */
#include "velmora/framework/glob_pattern.h"

namespace velmora::fw {

std::optional<GlobPattern> GlobPattern::parse(std::string_view pattern) {
  GlobPattern glob;
  glob.text_ = std::string(pattern);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    Token token;
    token.kind = Token::Literal;
    if (c == '*') {
      // Consecutive stars are one run.
      if (!glob.tokens_.empty() && glob.tokens_.back().kind == Token::AnyRun) continue;
      token.kind = Token::AnyRun;
    } else if (c == '?') {
      token.kind = Token::AnyOne;
    } else if (c == '[') {
      token.kind = Token::Set;
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '!') {
        token.negated = true;
        ++j;
      }
      // A "]" right after the opening bracket is a member, not the end.
      bool first = true;
      for (; j < pattern.size() && (first || pattern[j] != ']'); ++j, first = false) {
        char low = pattern[j];
        char high = low;
        // A dash directly before the closing bracket is a plain member: "[a-]" holds "a" and "-".
        // In "[a-c]" the index lands on "c", and the loop step then reaches "]".
        if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
          high = pattern[j + 2];
          j += 2;
          if (static_cast<unsigned char>(high) < static_cast<unsigned char>(low)) return std::nullopt;
        }
        token.ranges.emplace_back(low, high);
      }
      // Rejects a set that does not close, such as "[ab", or "[]", where the "]" counted as a
      // member.
      if (j >= pattern.size() || token.ranges.empty()) return std::nullopt;
      i = j;  // at the closing "]"
    } else {
      token.literal = c;
    }
    glob.tokens_.push_back(std::move(token));
  }
  return glob;
}

bool GlobPattern::matches(std::string_view text) const {
  // Classic two-pointer matching with one backtrack point for the last "*":
  // linear in practice and never exponential.
  auto one = [&](const Token& token, char c) {
    switch (token.kind) {
      case Token::Literal: return token.literal == c;
      case Token::AnyOne: return true;
      case Token::Set: {
        bool in = false;
        auto u = static_cast<unsigned char>(c);
        for (auto [low, high] : token.ranges)
          if (u >= static_cast<unsigned char>(low) && u <= static_cast<unsigned char>(high)) in = true;
        return in != token.negated;
      }
      case Token::AnyRun: return false;
    }
    return false;
  };
  std::size_t t = 0, s = 0;
  std::size_t star = std::string::npos, star_s = 0;
  while (s < text.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::AnyRun) {
      star = t++;
      star_s = s;
    } else if (t < tokens_.size() && one(tokens_[t], text[s])) {
      ++t;
      ++s;
    } else if (star != std::string::npos) {
      // The last star takes one more character and matching resumes behind it. "a*bc" on "abbc"
      // first takes "b" at index 1, fails on "c" at index 2, then restarts with "bc" at index 2
      // and succeeds.
      t = star + 1;
      s = ++star_s;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::AnyRun) ++t;
  return t == tokens_.size();
}

}  // namespace velmora::fw
