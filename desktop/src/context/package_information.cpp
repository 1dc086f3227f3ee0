/*
 * Splits a version text into its parts and joins it with the package metadata into one record. The
 * parser cuts the optional parts off the end first and then demands exactly three numbers from
 * what is left. It reports bad input as an error result, which the record builder turns into an
 * exception.
 */
#include "context/package_information.h"

#include <cctype>
#include <stdexcept>

#include "context/application_config.h"
#include "velmora/config_values.h"

namespace velmora {

namespace {
// Nine digits at most keep the value within 32 bits, so the conversion cannot overflow. "0"
// passes, "01" does not.
bool parse_number(const std::string& text, unsigned& out) {
  if (text.empty() || text.size() > 9) return false;
  if (text.size() > 1 && text[0] == '0') return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  out = static_cast<unsigned>(std::stoul(text));
  return true;
}

// Checks dot-separated parts: "rc.1" passes, while "rc." leaves an empty last part and fails.
bool valid_identifiers(const std::string& text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = text.find('.', start);
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty()) return false;
    for (char c : part) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    }
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}
}  // namespace

fw::Result<SemanticVersion> parse_semantic_version(const std::string& text) {
  SemanticVersion v;
  std::string core = text;
  // The "+" is handled before the "-" because build metadata may itself hold hyphens: "1.2.3+a-b"
  // has the metadata "a-b" and no pre-release.
  if (auto plus = core.find('+'); plus != std::string::npos) {
    v.build_metadata = core.substr(plus + 1);
    core.resize(plus);
    if (!valid_identifiers(v.build_metadata)) return fw::make_error("invalid build metadata in version " + text);
  }
  if (auto dash = core.find('-'); dash != std::string::npos) {
    v.pre_release = core.substr(dash + 1);
    core.resize(dash);
    if (!valid_identifiers(v.pre_release)) return fw::make_error("invalid pre-release in version " + text);
  }
  auto d1 = core.find('.');
  auto d2 = d1 == std::string::npos ? std::string::npos : core.find('.', d1 + 1);
  if (d2 == std::string::npos || core.find('.', d2 + 1) != std::string::npos ||
      !parse_number(core.substr(0, d1), v.major) || !parse_number(core.substr(d1 + 1, d2 - d1 - 1), v.minor) ||
      !parse_number(core.substr(d2 + 1), v.patch)) {
    return fw::make_error("invalid version " + text);
  }
  return v;
}

PackageInformation build_package_information(const ApplicationConfig& config) {
  auto version = parse_semantic_version(config.version);
  if (!version) throw std::runtime_error(version.error());
  // ApplicationConfig does not carry the "package" section, so the text is parsed again for it.
  const fw::Json meta = fw::Json::parse(generated::kAppConfigJson).at("package");
  return PackageInformation{config.product_name, *version, meta.at("authors").get<std::string>(),
                            meta.at("description").get<std::string>(), meta.at("name").get<std::string>()};
}

}  // namespace velmora
