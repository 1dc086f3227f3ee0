// The one reader of command arguments: what counts as missing, as not given and
// as the wrong type, and the texts the page receives for each.
#include <gtest/gtest.h>

#include <functional>

#include "velmora/framework/command_args.h"

namespace fw = velmora::fw;
using fw::Json;

namespace {

fw::InvokeRequest request_with(Json args) {
  fw::InvokeRequest request;
  request.command = "http.fetch";
  request.args = std::move(args);
  return request;
}

// What a reader made of the arguments: its value as JSON, or its refusal.
struct Read {
  bool ok;
  Json value;
  std::string error;
};

template <typename T>
Read read_of(const fw::Result<T>& result) {
  if (!result) return {false, nullptr, result.error()};
  if constexpr (std::is_same_v<T, std::optional<std::string>>) return {true, result->has_value() ? Json(**result) : Json(nullptr), ""};
  else return {true, Json(*result), ""};
}

const std::string kPrefix = "invalid args `k` for command `http.fetch`: ";

}  // namespace

TEST(CommandArgs, EachReaderOnAbsentNullAndWrongValues) {
  using Reader = std::function<Read(const fw::InvokeRequest&)>;
  const Reader text = [](const auto& r) { return read_of(fw::string_arg(r, "k")); };
  const Reader optional_text = [](const auto& r) { return read_of(fw::optional_string_arg(r, "k")); };
  const Reader flag = [](const auto& r) { return read_of(fw::flag_arg(r, "k")); };
  const Reader rid = [](const auto& r) { return read_of(fw::resource_id_arg(r, "k")); };
  const std::string missing = kPrefix + "command http.fetch missing required key k";

  struct Case {
    const char* name;
    Reader reader;
    Json args;
    Read expected;
  } cases[] = {
      {"text given", text, {{"k", "a"}}, {true, "a", ""}},
      {"text absent", text, Json::object(), {false, nullptr, missing}},
      {"text null is the wrong type", text, {{"k", nullptr}}, {false, nullptr, kPrefix + "invalid type: null, expected a string"}},
      {"text number", text, {{"k", 5}}, {false, nullptr, kPrefix + "invalid type: integer `5`, expected a string"}},
      {"optional text given", optional_text, {{"k", ""}}, {true, "", ""}},
      {"optional text absent", optional_text, Json::object(), {true, nullptr, ""}},
      {"optional text null", optional_text, {{"k", nullptr}}, {true, nullptr, ""}},
      {"optional text list", optional_text, {{"k", Json::array()}}, {false, nullptr, kPrefix + "invalid type: sequence, expected a string"}},
      {"flag true", flag, {{"k", true}}, {true, true, ""}},
      {"flag absent", flag, Json::object(), {true, false, ""}},
      {"flag null", flag, {{"k", nullptr}}, {true, false, ""}},
      {"flag as text", flag, {{"k", "true"}}, {false, nullptr, kPrefix + "invalid type: string \"true\", expected a boolean"}},
      {"id integer", rid, {{"k", 7}}, {true, 7, ""}},
      {"id whole float", rid, {{"k", 7.0}}, {true, 7, ""}},
      {"id absent", rid, Json::object(), {false, nullptr, missing}},
      {"id negative", rid, {{"k", -1}}, {false, nullptr, kPrefix + "invalid type: integer `-1`, expected a non-negative integer"}},
      {"id fraction", rid, {{"k", 1.5}}, {false, nullptr, kPrefix + "invalid type: floating point `1.5`, expected a non-negative integer"}},
      {"id beyond 2^53", rid, {{"k", 9007199254740992.0}}, {false, nullptr, kPrefix + "invalid type: floating point `9.0072e+15`, expected a non-negative integer"}},
      {"id as text", rid, {{"k", "7"}}, {false, nullptr, kPrefix + "invalid type: string \"7\", expected a non-negative integer"}},
  };
  for (const auto& c : cases) {
    Read got = c.reader(request_with(c.args));
    EXPECT_EQ(got.ok, c.expected.ok) << c.name;
    EXPECT_EQ(got.value, c.expected.value) << c.name;
    EXPECT_EQ(got.error, c.expected.error) << c.name;
  }
}

TEST(CommandArgs, OptionalValueIsGivenOnlyWhenPresentAndNotNull) {
  auto request = request_with({{"a", 0}, {"b", nullptr}});
  ASSERT_NE(fw::optional_arg(request, "a"), nullptr);
  EXPECT_EQ(*fw::optional_arg(request, "a"), 0);
  EXPECT_EQ(fw::optional_arg(request, "b"), nullptr);
  EXPECT_EQ(fw::optional_arg(request, "c"), nullptr);
  // Arguments that are not an object have no keys at all.
  EXPECT_EQ(fw::optional_arg(request_with(Json::array({1})), "a"), nullptr);
  EXPECT_FALSE(fw::require_arg(request_with(Json::array({1})), "a"));
}
