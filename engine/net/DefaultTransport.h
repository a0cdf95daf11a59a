#pragma once
// The transport a world uses when none was chosen: ENet over UDP.
#include <memory>
#include <string>

#include "engine/net/Transport.h"

namespace gorrim::net {

// Null with an error when no network transport is available in this build.
std::unique_ptr<Transport> MakeDefaultTransport(std::string& error);

}  // namespace gorrim::net
