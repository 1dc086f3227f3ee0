#include "app/embedded_assets.h"

namespace velmora {

namespace generated {
// Written by the embed_assets build step.
extern const fw::EmbeddedAssetData kEmbeddedAssetData;
}  // namespace generated

std::unique_ptr<fw::AssetProvider> make_embedded_asset_table() {
  return std::make_unique<fw::EmbeddedAssetTable>(generated::kEmbeddedAssetData);
}

}  // namespace velmora
