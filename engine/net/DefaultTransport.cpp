/*
 * Creates a new ENet transport per call, leaving the error string untouched.
 */
#include "engine/net/DefaultTransport.h"

#include "engine/net/EnetTransport.h"

namespace gorrim::net {

std::unique_ptr<Transport> MakeDefaultTransport(std::string&) { return std::make_unique<EnetTransport>(); }

}  // namespace gorrim::net
