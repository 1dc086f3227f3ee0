/*
 * Parses a URL pattern into eight components and tests URLs against them. split_constructor_string
 * cuts the text at unescaped delimiters, parse fills the gaps with wildcards and hands the pieces
 * to Component::compile, and a URL matches when the eight components each match their whole value.
 * Malformed patterns, and groups or modifiers, make parse return nothing. Scheme and host patterns
 * are lowercased at compile time, but the URL's values are compared as they come.
 */
#include "velmora/framework/url_pattern.h"

#include <algorithm>

namespace velmora::fw {

namespace {

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Index of the first unescaped character of `stops` at or after `from`, or npos.
std::size_t find_unescaped(std::string_view s, std::string_view stops, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i) {
    // A backslash hides the next character, so both are stepped over; compile removes the
    // backslash later.
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (stops.find(s[i]) != std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

// Scans forwards although it wants the last hit, because whether a character is escaped depends on
// the backslashes before it.
std::size_t rfind_unescaped(std::string_view s, char stop) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s[i] == stop) found = i;
  }
  return found;
}

// An empty string passes too, as all_of holds on an empty range, so "host:" has an empty port.
bool is_port_pattern(std::string_view s) {
  return s == "*" || std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Unset and empty are different: an unset port later becomes a wildcard, while an empty one
// demands a URL without a port.
struct Parts {
  std::optional<std::string> protocol, username, password, hostname, port, pathname, search, hash;
};

std::optional<Parts> split_constructor_string(std::string_view in) {
  Parts parts;
  std::size_t colon = find_unescaped(in, ":/?#");
  // The first delimiter must be a colon with text before it, so a pattern without a scheme is
  // refused.
  if (colon == std::string_view::npos || in[colon] != ':' || colon == 0) return std::nullopt;
  parts.protocol = std::string(in.substr(0, colon));
  std::string_view rest = in.substr(colon + 1);

  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t end = find_unescaped(rest, "/?#");
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);

    std::size_t at = rfind_unescaped(authority, '@');
    if (at != std::string_view::npos) {
      std::string_view userinfo = authority.substr(0, at);
      authority.remove_prefix(at + 1);
      std::size_t sep = find_unescaped(userinfo, ":");
      parts.username = std::string(userinfo.substr(0, sep));
      if (sep != std::string_view::npos) parts.password = std::string(userinfo.substr(sep + 1));
    }
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
      std::size_t close = host.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view after = host.substr(close + 1);
      if (!after.empty()) {
        if (after.front() != ':' || !is_port_pattern(after.substr(1))) return std::nullopt;
        parts.port = std::string(after.substr(1));
      }
      host = host.substr(0, close + 1);
    } else {
      // The last colon starts a port only if digits, "*" or nothing follow. In ":sub.host" the
      // tail is not a port, so the colon stays as the start of a named group.
      std::size_t sep = rfind_unescaped(host, ':');
      if (sep != std::string_view::npos && is_port_pattern(host.substr(sep + 1))) {
        parts.port = std::string(host.substr(sep + 1));
        host = host.substr(0, sep);
      }
    }
    parts.hostname = std::string(host);
    // In an IPv6 literal the colons are text, not named groups.
    if (!host.empty() && host.front() == '[') {
      // "[::1]" becomes "[\:\:1]", which compile reads back as literal colons.
      std::string escaped;
      for (char c : host) {
        if (c == ':') escaped += '\\';
        escaped += c;
      }
      parts.hostname = escaped;
    }
    // A host without a port stands for the scheme's default port only.
    if (!parts.port) parts.port = std::string();
  }

  // Searching for both marks keeps a "?" after "#" in the fragment. For "/a?x#y" the path is "/a",
  // then rest is "?x#y" with the hash at 2, so the search is one character long, "x".
  std::size_t query = find_unescaped(rest, "?#");
  parts.pathname = std::string(rest.substr(0, query));
  if (query != std::string_view::npos) {
    rest = rest.substr(query);
    if (rest.front() == '?') {
      std::size_t hash = find_unescaped(rest, "#", 1);
      parts.search = std::string(rest.substr(1, hash == std::string_view::npos ? std::string_view::npos : hash - 1));
      rest = hash == std::string_view::npos ? std::string_view{} : rest.substr(hash);
    }
    if (!rest.empty() && rest.front() == '#') parts.hash = std::string(rest.substr(1));
  }
  return parts;
}

}  // namespace

// Compiles one component into literals and wildcards. An empty pattern gives no tokens and so
// matches just the empty value.
std::optional<UrlPattern::Component> UrlPattern::Component::compile(std::string_view pattern, char separator,
                                                                    bool lower_case) {
  Component component;
  component.source_ = std::string(pattern);
  component.separator_ = separator;
  auto literal = [&](char c) {
    if (lower_case) c = lower(c);
    if (component.tokens_.empty() || component.tokens_.back().kind != Token::Literal)
      component.tokens_.push_back({Token::Literal, {}});
    component.tokens_.back().literal.push_back(c);
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\\') {
      if (i + 1 >= pattern.size()) return std::nullopt;
      literal(pattern[++i]);
    } else if (c == '*') {
      // "**" is the same as "*".
      if (component.tokens_.empty() || component.tokens_.back().kind != Token::FullWildcard)
        component.tokens_.push_back({Token::FullWildcard, {}});
    } else if (c == ':') {
      std::size_t j = i + 1;
      if (j >= pattern.size() || !is_name_start(pattern[j])) return std::nullopt;
      while (j < pattern.size() && is_name_char(pattern[j])) ++j;
      // The group's name is checked but not stored; ":id" and ":x" compile alike.
      component.tokens_.push_back({Token::SegmentWildcard, {}});
      i = j - 1;
    } else if (c == '(' || c == ')' || c == '{' || c == '}' || c == '+' || c == '?') {
      return std::nullopt;  // groups and modifiers are beyond this matcher
    } else {
      literal(c);
    }
  }
  return component;
}

bool UrlPattern::Component::matches(std::string_view value) const {
  // ok[p]: the tokens from index t on match value[p..]. Filled from the last
  // token backwards, so matching is O(tokens * length) whatever the pattern.
  const std::size_t n = value.size();
  std::vector<char> next(n + 1, 0), cur(n + 1, 0);
  next[n] = 1;  // no tokens left: only the end of the value matches
  for (std::size_t t = tokens_.size(); t-- > 0;) {
    const Token& token = tokens_[t];
    // Runs from the end because cur[p] depends on cur[p + 1] of the same row.
    for (std::size_t p = n + 1; p-- > 0;) {
      bool ok = false;
      switch (token.kind) {
        // The prefix test comes first: when it holds, p plus the literal's length is at most n, so
        // the index into next is in range.
        case Token::Literal: ok = value.substr(p).starts_with(token.literal) && next[p + token.literal.size()]; break;
        case Token::FullWildcard: ok = next[p] || (p < n && cur[p + 1]); break;
        // Needs at least one character and stops at the separator: ":id" in a path takes "a" but
        // not "a/b". A separator of 0 bars no character.
        case Token::SegmentWildcard:
          ok = p < n && (separator_ == 0 || value[p] != separator_) && (next[p + 1] || cur[p + 1]);
          break;
      }
      cur[p] = static_cast<char>(ok);
    }
    std::swap(next, cur);
    std::fill(cur.begin(), cur.end(), 0);
  }
  return next[0] != 0;
}

std::optional<UrlPattern> UrlPattern::parse(std::string_view constructor_string) {
  auto parts = split_constructor_string(constructor_string);
  if (!parts) return std::nullopt;
  auto or_wildcard = [](const std::optional<std::string>& v) { return v && !v->empty() ? *v : std::string("*"); };
  std::string pathname = parts->pathname.value_or("");
  // A pattern with no path, or with a lone "/", admits any path, not just the root.
  if (pathname.empty() || pathname == "/") pathname.assign(1, '*');

  UrlPattern pattern;
  pattern.text_ = std::string(constructor_string);
  // The separator confines a named group to one label in a host and to one segment in a path. The
  // protocol can be dereferenced because split_constructor_string fails without one.
  struct Spec {
    Component* target;
    std::string source;
    char separator;
    bool lower_case;
  } specs[] = {
      {&pattern.protocol_, *parts->protocol, 0, true},
      {&pattern.username_, parts->username.value_or("*"), 0, false},
      {&pattern.password_, parts->password.value_or("*"), 0, false},
      {&pattern.hostname_, parts->hostname.value_or("*"), '.', true},
      {&pattern.port_, parts->port.value_or("*"), 0, false},
      {&pattern.pathname_, pathname, '/', false},
      {&pattern.search_, or_wildcard(parts->search), 0, false},
      {&pattern.hash_, or_wildcard(parts->hash), 0, false},
  };
  for (auto& spec : specs) {
    auto compiled = Component::compile(spec.source, spec.separator, spec.lower_case);
    if (!compiled) return std::nullopt;
    *spec.target = std::move(*compiled);
  }
  return pattern;
}

bool UrlPattern::matches(const Url& url) const {
  // A URL without a port yields an empty string, which is what an empty port pattern matches.
  std::string port = url.port ? std::to_string(*url.port) : std::string();
  return protocol_.matches(url.scheme) && username_.matches(url.username) && password_.matches(url.password) &&
         hostname_.matches(url.host) && port_.matches(port) && pathname_.matches(url.path) &&
         search_.matches(url.query.value_or("")) && hash_.matches(url.fragment.value_or(""));
}

// Text that parse_url rejects matches no pattern.
bool UrlPattern::matches(std::string_view url) const {
  auto parsed = parse_url(url);
  return parsed && matches(*parsed);
}

}  // namespace velmora::fw
