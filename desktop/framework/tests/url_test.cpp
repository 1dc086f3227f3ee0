/*
 * Checks the URL parser by its output: the table runs each input through parse_url and compares
 * href(), with a null expectation for input that must be refused. The tests after it look at what
 * href() alone cannot show, such as single components, origins and the difference between an empty
 * and an absent query. The last two cover the form and percent decoders, which take plain strings
 * and keep broken escapes instead of failing.
 */
#include "velmora/framework/url.h"

#include <gtest/gtest.h>

using velmora::fw::parse_form_urlencoded;
using velmora::fw::parse_url;
using velmora::fw::percent_decode;

struct HrefCase {
  const char* input;
  const char* href;  // nullptr: must fail
};

class UrlHref : public ::testing::TestWithParam<HrefCase> {};

TEST_P(UrlHref, SerialisesAsTheStandardSays) {
  auto c = GetParam();
  auto url = parse_url(c.input);
  if (c.href == nullptr) {
    // The streamed text is evaluated only when the expectation fails, that is, when url holds a
    // value, so the dereference never meets an empty optional.
    EXPECT_FALSE(url.has_value()) << c.input << " parsed as " << url->href();
  } else {
    ASSERT_TRUE(url.has_value()) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UrlHref,
                         ::testing::Values(
                             // special schemes: case, default port, slashes, dot segments
                             HrefCase{"HTTPS://API.Example.COM:443/api/v1/x", "https://api.example.com/api/v1/x"},
                             HrefCase{"https://api.example.com", "https://api.example.com/"},
                             HrefCase{"https:\\\\api.example.com\\a\\b", "https://api.example.com/a/b"},
                             HrefCase{"https:api.example.com/x", "https://api.example.com/x"},
                             HrefCase{"https://h/api/v1/../../etc", "https://h/etc"},
                             HrefCase{"https://h/api/%2e%2E/x/./y/.", "https://h/x/y/"},
                             HrefCase{"https://h/a b?c d#e f", "https://h/a%20b?c%20d#e%20f"},
                             HrefCase{"https://h/?it's", "https://h/?it%27s"},
                             HrefCase{"http://127.0.0.1:8787/api/v1/", "http://127.0.0.1:8787/api/v1/"},
                             HrefCase{"http://0x7f.1/", "http://127.0.0.1/"},
                             HrefCase{"http://2130706433/", "http://127.0.0.1/"},
                             HrefCase{"http://[0:0:0:0:0:0:0:1]:80/", "http://[::1]/"},
                             HrefCase{"http://[2001:db8::1:0:0:1]/", "http://[2001:db8::1:0:0:1]/"},
                             HrefCase{"https://user:pa ss@h/", "https://user:pa%20ss@h/"},
                             HrefCase{"  \thttps://h/\n  ", "https://h/"}, HrefCase{"https://h:/", "https://h/"},
                             HrefCase{"https://h:65536/", nullptr}, HrefCase{"https://h:8a/", nullptr},
                             HrefCase{"https:///", nullptr}, HrefCase{"https://a b/", nullptr},
                             HrefCase{"https://h%2Fx/", nullptr}, HrefCase{"https://256.0.0.1/", nullptr},
                             HrefCase{"https://h\xC3\xA9.com/", nullptr}, HrefCase{"http://[::1/", nullptr},
                             // non-special schemes: opaque hosts keep their case, paths may be empty
                             HrefCase{"velmora-app://authenticate?intent=abc", "velmora-app://authenticate?intent=abc"},
                             HrefCase{"VELMORA-APP://Authenticate/?x=1", "velmora-app://Authenticate/?x=1"},
                             HrefCase{"velmora-app:///path", "velmora-app:///path"},
                             HrefCase{"velmora-app://host:99/", "velmora-app://host:99/"},
                             HrefCase{"mailto:support@example.com?subject=VELMORA%20support",
                                      "mailto:support@example.com?subject=VELMORA%20support"},
                             HrefCase{"velmora-app://a b/", nullptr}, HrefCase{"1http://h/", nullptr},
                             HrefCase{"no-colon", nullptr}, HrefCase{"", nullptr}));

TEST(Url, ExposesItsComponents) {
  auto url = parse_url("velmora-app://verify-email?flow=f&token=t#frag");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "velmora-app");
  EXPECT_FALSE(url->special);
  EXPECT_TRUE(url->has_host);
  EXPECT_EQ(url->host, "verify-email");
  EXPECT_EQ(url->path, "");
  EXPECT_EQ(url->query, "flow=f&token=t");
  EXPECT_EQ(url->fragment, "frag");
  // Schemes that are not special have an opaque origin, which is written as the string "null".
  EXPECT_EQ(url->origin(), "null");

  auto https = parse_url("https://h.example:8443/p");
  ASSERT_TRUE(https);
  EXPECT_EQ(https->port, 8443u);
  EXPECT_EQ(https->origin(), "https://h.example:8443");
  // The scheme's default port is left out of the origin, so it compares equal to an origin written
  // without a port.
  EXPECT_EQ(parse_url("https://h.example:443/p")->origin(), "https://h.example");
}

TEST(Url, EmptyQueryAndFragmentAreKeptApartFromAbsentOnes) {
  // Both parts are present but empty, so href() has to write "?" and "#" again; an absent query,
  // as in the last check, has no value at all.
  auto url = parse_url("https://h/p?#");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->query, "");
  EXPECT_EQ(url->fragment, "");
  EXPECT_EQ(url->href(), "https://h/p?#");
  EXPECT_FALSE(parse_url("https://h/p")->query.has_value());
}

TEST(FormUrlencoded, DecodesPairsAsBrowsersDo) {
  // "+" becomes a space before escapes are decoded, so %2B survives as a real plus. The empty
  // piece between "&&" is skipped, "flag" gets an empty value, and repeated names stay in order.
  // %zz is kept as it stands, while the lone byte FF is not valid UTF-8 and turns into U+FFFD, the
  // bytes EF BF BD.
  auto pairs = parse_form_urlencoded("intent=a%2Bb&x=1+2&&flag&empty=&dup=1&dup=2&bad=%zz&u=%C3%A9&v=%FF");
  std::vector<std::pair<std::string, std::string>> expected = {
      {"intent", "a+b"}, {"x", "1 2"},   {"flag", ""},      {"empty", ""},        {"dup", "1"},
      {"dup", "2"},      {"bad", "%zz"}, {"u", "\xC3\xA9"}, {"v", "\xEF\xBF\xBD"}};
  EXPECT_EQ(pairs, expected);
  EXPECT_TRUE(parse_form_urlencoded("").empty());
}

TEST(PercentDecode, KeepsInvalidEscapes) {
  // An escape needs two hex digits: "%2" at the end has one and the final "%" below has none, so
  // both are copied unchanged. Hex digits may be lower case, as %4a gives "J".
  EXPECT_EQ(percent_decode("a%20b%2"), "a b%2");
  EXPECT_EQ(percent_decode("%41%4a%"), "AJ%");
}
