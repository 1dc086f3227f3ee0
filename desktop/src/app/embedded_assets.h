#pragma once
// The table of the web interface compiled into the executable.
#include <memory>

#include "velmora/framework/assets.h"

namespace velmora {

// Costs nothing: it only records where the constant data lies.
std::unique_ptr<fw::AssetProvider> make_embedded_asset_table();

}  // namespace velmora
