#pragma once
// The package record the framework keeps for itself, derived from the configuration.
#include <string>

#include "velmora/framework/result.h"

namespace velmora {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  std::string pre_release;
  std::string build_metadata;
  bool operator==(const SemanticVersion&) const = default;
};

// "MAJOR.MINOR.PATCH[-pre][+build]" without leading zeros.
fw::Result<SemanticVersion> parse_semantic_version(const std::string& text);

struct PackageInformation {
  std::string name;         // "VELMORA"
  SemanticVersion version;  // 2.4.4
  std::string authors;
  std::string description;   // "VELMORA native macOS client"
  std::string package_name;  // "velmora"
};

struct ApplicationConfig;
// Name and version from the configuration (the version text is parsed), the
// rest from the package metadata. Throws when the version does not parse.
PackageInformation build_package_information(const ApplicationConfig& config);

}  // namespace velmora
