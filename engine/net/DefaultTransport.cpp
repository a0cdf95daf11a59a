#include "engine/net/DefaultTransport.h"

namespace gorrim::net {

std::unique_ptr<Transport> MakeDefaultTransport(std::string& error) {
  error = "Network: no network transport is built in; bind the world to a loopback hub (Network::UseLoopback).";
  return nullptr;
}

}  // namespace gorrim::net
