#pragma once
// A remote call's declaration: the name peers speak on the wire, who may send it and how it
// travels. Each call is declared once, as a constant beside its handler (or in a lower
// library that both its senders and its handler already include), and that constant is the
// only way to name the call: the handler registers with it and every sender sends it.
//
//   inline constexpr RemoteCall kDoorUpdate{"doorUpdate", RpcFrom::Host, RpcDelivery::State()};
//   TypeRegistry::Global().Register<DoorFrame>("DoorFrame").Rpc<&DoorFrame::doorUpdate>(kDoorUpdate);
//   view->RPC(kDoorUpdate, RpcTarget::Others, 1);
//
// Nothing converts a string into a RemoteCall, so a misspelt constant fails to compile. The
// registry refuses, at start-up, a second declaration of one wire name with other rules; a
// call whose declaration no component type registered is refused where it is sent.
#include <cstdint>

#include "engine/core/Name.h"

namespace gorrim {

// Who may send a remote call. Calls from anyone else are dropped (never relayed, buffered or
// run) and logged. The host may always send a call: it is the authority of the session.
enum class RpcFrom : uint8_t {
  Host,       // only the host (server)
  Authority,  // the authority peer of the receiving identity (NetworkView::authority())
  Any,        // any connected peer
};

// How a remote call travels. Events are reliable and ordered on channel 0, with creations
// and destructions; per-frame state is unreliable and sequenced on its own channel, so that
// a lost update is simply replaced by the next one and never holds back an event.
struct RpcDelivery {
  bool reliable = true;
  uint8_t channel = 0;
  static constexpr RpcDelivery Event() { return {true, 0}; }
  static constexpr RpcDelivery State() { return {false, 1}; }
  bool operator==(const RpcDelivery&) const = default;
};

struct RemoteCall {
  Name name;  // as it travels; peers speak it, so it never changes once shipped
  RpcFrom from;
  RpcDelivery delivery;

  // Explicit, so that a call cannot be spelt in place as `{"name", RpcFrom::Any}`.
  constexpr explicit RemoteCall(const char* wireName, RpcFrom sender, RpcDelivery how = RpcDelivery::Event())
      : name(std::string_view(wireName)), from(sender), delivery(how) {}
};

}  // namespace gorrim
