#pragma once
// The command-access table and the permission manifests, generated at build
// time from desktop/capabilities (tools/gen_access_table).
#include "velmora/framework/access_table.h"

namespace velmora {

// Builds the table from the compiled-in rows, parsing every label glob and URL
// pattern; throws std::runtime_error when one does not parse. Called once,
// while the application context is assembled.
fw::CommandAccessTable build_compiled_access_table();

// The permission manifests by key ("__app-acl__" first), as compact JSON.
const char* compiled_permission_manifests_json();

}  // namespace velmora
