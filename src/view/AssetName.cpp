/*
 * An address without a slash is returned whole, and one that ends in a slash gives "".
 */
#include "view/AssetName.h"

namespace Modules::ViewHub {

std::string AssetName(const Engine::Asset& asset) {
    const std::string& address = asset.GetAddress();
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

} // namespace Modules::ViewHub
