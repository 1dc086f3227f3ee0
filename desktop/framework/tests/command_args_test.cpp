// The one reader of command arguments: what counts as missing, as not given and
// as the wrong type, and the texts the page receives for each.
#include <gtest/gtest.h>

#include <functional>

#include "velmora/framework/command_args.h"

namespace fw = velmora::fw;
using fw::Json;

namespace {

// Checks the functions that read one argument of a page call: text, optional text, flag and
// resource id, then the two plain lookups. This helper wraps arguments in a request for
// http.fetch, a lambda applies one reader to the key k, and read_of flattens the typed result into
// a Read. That common form lets one table compare values and whole error texts for all four
// readers.
fw::InvokeRequest request_with(Json args) {
  fw::InvokeRequest request;
  request.command = "http.fetch";
  request.args = std::move(args);
  return request;
}

// What a reader made of the arguments: its value as JSON, or its refusal.
struct Read {
  bool ok;
  // Null for a refusal and also for an optional text that was not given; `ok` tells the two apart.
  Json value;
  std::string error;
};

template <typename T>
Read read_of(const fw::Result<T>& result) {
  if (!result) return {false, nullptr, result.error()};
  // An optional needs two steps, one out of the Result and one out of the optional. The choice is
  // made at compile time because the double dereference would not compile for a bool or an
  // integer.
  if constexpr (std::is_same_v<T, std::optional<std::string>>)
    return {true, result->has_value() ? Json(**result) : Json(nullptr), ""};
  else return {true, Json(*result), ""};
}

// Names the same key and command as the reader lambdas and request_with; change one and the others
// must follow.
const std::string kPrefix = "invalid args `k` for command `http.fetch`: ";

}  // namespace

TEST(CommandArgs, EachReaderOnAbsentNullAndWrongValues) {
  using Reader = std::function<Read(const fw::InvokeRequest&)>;
  // Fixing the key here gives the four readers one signature, whatever type each returns.
  const Reader text = [](const auto& r) { return read_of(fw::string_arg(r, "k")); };
  const Reader optional_text = [](const auto& r) { return read_of(fw::optional_string_arg(r, "k")); };
  const Reader flag = [](const auto& r) { return read_of(fw::flag_arg(r, "k")); };
  const Reader rid = [](const auto& r) { return read_of(fw::resource_id_arg(r, "k")); };
  const std::string missing = kPrefix + "command http.fetch missing required key k";
  const std::string an_id = "a non-negative integer";
  // For example, wrong("null", "a string") ends in "invalid type: null, expected a string" after
  // the prefix.
  auto wrong = [](const std::string& given, const std::string& expected) {
    return Read{false, nullptr, kPrefix + "invalid type: " + given + ", expected " + expected};
  };

  // Null counts as not given for an optional text or a flag, but as a wrong type for a required
  // text. An empty text is a given value. Ids accept a float if it is whole, so 7.0 reads as 7.
  // The value 9007199254740992 is 2^53 itself and is already refused; from there on a double can
  // no longer tell neighbouring integers apart.
  struct Case {
    const char* name;
    Reader reader;
    Json args;
    Read expected;
  } cases[] = {
      {"text given", text, {{"k", "a"}}, {true, "a", ""}},
      {"text absent", text, Json::object(), {false, nullptr, missing}},
      {"text null is the wrong type", text, {{"k", nullptr}}, wrong("null", "a string")},
      {"text number", text, {{"k", 5}}, wrong("integer `5`", "a string")},
      {"optional text given", optional_text, {{"k", ""}}, {true, "", ""}},
      {"optional text absent", optional_text, Json::object(), {true, nullptr, ""}},
      {"optional text null", optional_text, {{"k", nullptr}}, {true, nullptr, ""}},
      {"optional text list", optional_text, {{"k", Json::array()}}, wrong("sequence", "a string")},
      {"flag true", flag, {{"k", true}}, {true, true, ""}},
      {"flag absent", flag, Json::object(), {true, false, ""}},
      {"flag null", flag, {{"k", nullptr}}, {true, false, ""}},
      {"flag as text", flag, {{"k", "true"}}, wrong("string \"true\"", "a boolean")},
      {"id integer", rid, {{"k", 7}}, {true, 7, ""}},
      {"id whole float", rid, {{"k", 7.0}}, {true, 7, ""}},
      {"id absent", rid, Json::object(), {false, nullptr, missing}},
      {"id negative", rid, {{"k", -1}}, wrong("integer `-1`", an_id)},
      {"id fraction", rid, {{"k", 1.5}}, wrong("floating point `1.5`", an_id)},
      {"id beyond 2^53", rid, {{"k", 9007199254740992.0}}, wrong("floating point `9.0072e+15`", an_id)},
      {"id as text", rid, {{"k", "7"}}, wrong("string \"7\"", an_id)},
  };
  // The checks do not stop at a mismatch, so one run reports every failing row by its name.
  for (const auto& c : cases) {
    Read got = c.reader(request_with(c.args));
    EXPECT_EQ(got.ok, c.expected.ok) << c.name;
    EXPECT_EQ(got.value, c.expected.value) << c.name;
    EXPECT_EQ(got.error, c.expected.error) << c.name;
  }
}

TEST(CommandArgs, OptionalValueIsGivenOnlyWhenPresentAndNotNull) {
  // Zero is there to show that a given value counts even when it is falsy; only null is treated
  // like an absent key.
  auto request = request_with({{"a", 0}, {"b", nullptr}});
  // Stops on null because the next line dereferences the pointer.
  ASSERT_NE(fw::optional_arg(request, "a"), nullptr);
  EXPECT_EQ(*fw::optional_arg(request, "a"), 0);
  EXPECT_EQ(fw::optional_arg(request, "b"), nullptr);
  EXPECT_EQ(fw::optional_arg(request, "c"), nullptr);
  // Arguments that are not an object have no keys at all.
  EXPECT_EQ(fw::optional_arg(request_with(Json::array({1})), "a"), nullptr);
  EXPECT_FALSE(fw::require_arg(request_with(Json::array({1})), "a"));
}
