#pragma once
// A small URL Pattern matcher: one pattern per URL component (protocol, username,
// password, hostname, port, pathname, search, hash), built from a constructor
// string such as "https://example.com/*" or "https://example.com/api/v1/**".
//
// Pattern syntax inside a component: literal text, "*" (any run of characters,
// possibly empty), ":name" (one or more characters up to the component's segment
// separator: "/" in the pathname, "." in the hostname), and "\" escaping the next
// character. Regular-expression groups "(...)", "{...}" groups and modifiers are
// not supported: a pattern that uses them does not parse.
//
// Components left out of the constructor string: username and password match
// anything; the port matches only the scheme's default port when a host was given;
// a pathname that is missing, empty or exactly "/" matches any path; a search or
// hash that is missing or empty matches anything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/framework/url.h"

namespace velmora::fw {

class UrlPattern {
 public:
  static std::optional<UrlPattern> parse(std::string_view constructor_string);

  bool matches(const Url& url) const;
  // False for a string that is no absolute URL.
  bool matches(std::string_view url) const;

  const std::string& text() const { return text_; }

  // One component's compiled pattern; public for tests of the component rules.
  class Component {
   public:
    static std::optional<Component> compile(std::string_view pattern, char segment_separator, bool lower_case);
    bool matches(std::string_view value) const;
    const std::string& source() const { return source_; }

   private:
    struct Token {
      enum Kind { Literal, FullWildcard, SegmentWildcard } kind;
      std::string literal;
    };
    std::string source_;
    std::vector<Token> tokens_;
    char separator_ = 0;
  };

  const Component& protocol() const { return protocol_; }
  const Component& hostname() const { return hostname_; }
  const Component& port() const { return port_; }
  const Component& pathname() const { return pathname_; }
  const Component& search() const { return search_; }
  const Component& hash() const { return hash_; }

 private:
  std::string text_;
  Component protocol_, username_, password_, hostname_, port_, pathname_, search_, hash_;
};

}  // namespace velmora::fw
