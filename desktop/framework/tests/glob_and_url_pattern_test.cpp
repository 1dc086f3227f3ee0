/*
 * Pins down two matchers. GlobPattern compares whole window labels with shell-style wildcards;
 * UrlPattern splits a pattern into URL components and requires all of them to match. Both are
 * parsed first, and parsing yields nothing for malformed input, so the tests check the result
 * before matching. Long inputs that cannot match guard against runaway backtracking.
 */
#include <gtest/gtest.h>

#include "velmora/framework/glob_pattern.h"
#include "velmora/framework/url_pattern.h"

using velmora::fw::GlobPattern;
using velmora::fw::UrlPattern;

// The whole label must match, with case: "main" takes neither "Main" nor "main2". A star may stand
// for nothing, while "?" needs one character, so "ma?n" refuses "man". In "[]]" the bracket right
// after the opening one is a member of the set.
TEST(GlobPattern, MatchesLabels) {
  struct Case {
    const char* pattern;
    const char* label;
    bool match;
  } cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "", false},
      {"*", "", true},
      {"*", "account", true},
      {"acc*", "account", true},
      {"acc*", "ac", false},
      {"*ount", "account", true},
      {"a*c*t", "account", true},
      {"a*c*x", "account", false},
      {"ma?n", "main", true},
      {"ma?n", "man", false},
      {"[ab]x", "bx", true},
      {"[ab]x", "cx", false},
      {"[!ab]x", "cx", true},
      {"[!ab]x", "ax", false},
      {"w[0-9]", "w7", true},
      {"w[0-9]", "wa", false},
      {"[]]", "]", true},
      {"**main", "main", true},
  };
  for (const auto& c : cases) {
    auto glob = GlobPattern::parse(c.pattern);
    ASSERT_TRUE(glob) << c.pattern;
    EXPECT_EQ(glob->matches(c.label), c.match) << c.pattern << " vs " << c.label;
  }
}

TEST(GlobPattern, RefusesMalformedSets) {
  // Three sets are never closed; the last is closed, but its range runs backwards.
  for (const char* bad : {"[", "[ab", "x[!", "[z-a]"}) EXPECT_FALSE(GlobPattern::parse(bad)) << bad;
}

TEST(GlobPattern, ManyStarsStayFast) {
  auto glob = GlobPattern::parse("*a*a*a*a*a*a*a*a*a*a*a*b");
  ASSERT_TRUE(glob);
  // The label has no "b", so no way of sharing out the characters among the stars can succeed. A
  // matcher that tried them all would in effect never finish.
  EXPECT_FALSE(glob->matches(std::string(5000, 'a')));
}

TEST(UrlPattern, ServiceHostPagesOverHttpsOnly) {
  auto pattern = UrlPattern::parse("https://api.velmora.example/*");
  ASSERT_TRUE(pattern);
  struct Case {
    const char* url;
    bool match;
  } cases[] = {
      {"https://api.velmora.example/", true},
      {"https://api.velmora.example/account/verify?flow=1#done", true},
      {"https://API.Velmora.Example/x", true},  // hosts compare after lower-casing
      {"https://user:pw@api.velmora.example/x", true},
      {"http://api.velmora.example/x", false},
      {"https://api.velmora.example:8443/x", false},
      {"https://api.velmora.example:443/x", true},  // the default port is no port
      {"https://api.velmora.example.evil.test/x", false},
      {"https://evil.test/api.velmora.example/", false},
      {"https://xapi.velmora.example/", false},
      {"velmora-ui://localhost/index.html", false},
      {"not a url", false},
  };
  for (const auto& c : cases) EXPECT_EQ(pattern->matches(std::string_view(c.url)), c.match) << c.url;
}

TEST(UrlPattern, ScopePathPatternCoversEveryDepthBelowApiV1) {
  auto pattern = UrlPattern::parse("https://api.velmora.example/api/v1/**");
  ASSERT_TRUE(pattern);
  EXPECT_TRUE(pattern->matches(std::string_view("https://api.velmora.example/api/v1/")));
  // "**" runs across slashes, and the query passes because the pattern leaves that component out.
  EXPECT_TRUE(pattern->matches(std::string_view("https://api.velmora.example/api/v1/projects/7/items?x=1")));
  // The slash before "**" is literal, so the bare "/api/v1" stays outside.
  EXPECT_FALSE(pattern->matches(std::string_view("https://api.velmora.example/api/v1")));
  EXPECT_FALSE(pattern->matches(std::string_view("https://api.velmora.example/api/v2/x")));
  EXPECT_FALSE(pattern->matches(std::string_view("https://api.velmora.example/other")));
  // Dot segments are resolved by the URL parser before matching.
  EXPECT_FALSE(pattern->matches(std::string_view("https://api.velmora.example/api/v1/../../admin")));
}

TEST(UrlPattern, DefaultsForComponentsLeftOut) {
  auto root = UrlPattern::parse("https://h.example/");
  ASSERT_TRUE(root);
  // A lone "/" counts as no path given and so covers all paths.
  EXPECT_EQ(root->pathname().source(), "*");
  EXPECT_EQ(root->search().source(), "*");
  EXPECT_EQ(root->hash().source(), "*");
  // Unlike the other parts, a missing port is not a wildcard: the empty source stands for the
  // default port alone.
  EXPECT_EQ(root->port().source(), "");
  auto bare = UrlPattern::parse("https://h.example");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->pathname().source(), "*");
  auto explicit_parts = UrlPattern::parse("https://h.example:8443/docs/:page?lang=en#top");
  ASSERT_TRUE(explicit_parts);
  EXPECT_EQ(explicit_parts->port().source(), "8443");
  EXPECT_EQ(explicit_parts->pathname().source(), "/docs/:page");
  EXPECT_EQ(explicit_parts->search().source(), "lang=en");
  EXPECT_EQ(explicit_parts->hash().source(), "top");
  EXPECT_TRUE(explicit_parts->matches(std::string_view("https://h.example:8443/docs/intro?lang=en#top")));
  // ":page" takes one segment, so "intro" fits and "a/b" does not.
  EXPECT_FALSE(explicit_parts->matches(std::string_view("https://h.example:8443/docs/a/b?lang=en#top")));
  EXPECT_FALSE(explicit_parts->matches(std::string_view("https://h.example:8443/docs/intro?lang=de#top")));
}

TEST(UrlPattern, Ipv6HostLiterals) {
  // Colons inside the brackets belong to the address: they must not be read as the start of a port
  // or of a named group.
  auto pattern = UrlPattern::parse("https://[::1]/*");
  ASSERT_TRUE(pattern);
  EXPECT_TRUE(pattern->matches(std::string_view("https://[::1]/account")));
  EXPECT_FALSE(pattern->matches(std::string_view("https://[::2]/account")));
  auto with_port = UrlPattern::parse("http://[::1]:8787/api/v1/**");
  ASSERT_TRUE(with_port);
  EXPECT_TRUE(with_port->matches(std::string_view("http://[::1]:8787/api/v1/x")));
}

TEST(UrlPattern, NamedGroupsStopAtTheSegmentSeparator) {
  auto host = UrlPattern::Component::compile(":sub.example.com", '.', true);
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->matches("app.example.com"));
  // "sub" would need to hold "a.b", but a group cannot cross the separator, here a dot. Nor can it
  // be empty, as the next check shows.
  EXPECT_FALSE(host->matches("a.b.example.com"));
  EXPECT_FALSE(host->matches(".example.com"));
  // The pattern text is "/a\*b": the backslash turns the star into a plain character.
  auto escaped = UrlPattern::Component::compile("/a\\*b", '/', false);
  ASSERT_TRUE(escaped);
  EXPECT_TRUE(escaped->matches("/a*b"));
  EXPECT_FALSE(escaped->matches("/axb"));
}

TEST(UrlPattern, RefusesWhatItDoesNotSupport) {
  // Refused in turn: empty text, no scheme, a regular expression group, braces, a colon without a
  // name, an unclosed bracket, and a final backslash with nothing to escape.
  for (const char* bad : {"", "no-scheme", "https://h.example/(\\d+)", "https://h.example/{a}",
                          "https://h.example/:", "https://[::1/x", "https://h.example/a\\"})
    EXPECT_FALSE(UrlPattern::parse(bad)) << bad;
}

TEST(UrlPattern, LongInputsStayPolynomial) {
  auto component = UrlPattern::Component::compile("*a*a*a*a*a*a*a*a*a*b", 0, false);
  ASSERT_TRUE(component);
  // Nine "*a" pairs must be placed among 20000 characters before the missing "b" rules out a
  // match, so the work must not multiply with each star.
  EXPECT_FALSE(component->matches(std::string(20000, 'a')));
}
