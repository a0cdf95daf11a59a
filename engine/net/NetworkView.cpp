/*
 * Answers questions of identity and passes sends on to the world's Network, which is looked up on
 * each call and not kept. The RPC templates pack their arguments and go through SendDeclared,
 * which tests the declaration, to SendRpc, which hands the call to Network. The component also
 * reports its own creation and destruction there.
 */
#include "engine/net/NetworkView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"

namespace gorrim {

bool NetworkView::isMine() const {
  // A world without a Network counts as offline, so code that tests this before acting runs in
  // full there.
  const Network* net = world().findSystem<Network>();
  if (!net || net->isOffline()) return true;
  return owner_ == net->localPeer();
}

bool NetworkView::hasAuthority() const {
  const Network* net = world().findSystem<Network>();
  if (!net || net->isOffline()) return true;
  return authority() == net->localPeer();
}

void NetworkView::SendRpc(Name name, int target, int peer, ValueList args) {
  Network* net = world().findSystem<Network>();
  if (!net || net->isOffline()) return;
  net->SendRpc(*this, name, target, peer, std::move(args));
}

// The registration is tested before the mode, so an unregistered call logs its error offline too,
// where SendRpc would send nothing anyway.
void NetworkView::SendDeclared(const RemoteCall& call, int target, int peer, ValueList args) {
  // A declaration that no type registered a handler with is a call nobody can run, and
  // every peer would refuse it: most likely the handler's registration is missing.
  if (!TypeRegistry::Global().FindCall(call.name.hash)) {
    world().log().Error(
        fmt::format("Network: not sending call '{}' from '{}': no component type registers a handler for it "
                    "(register one with Rpc<&Type::handler>(declaration))",
                    call.name.text, gameObject().name));
    return;
  }
  SendRpc(call.name, target, peer, std::move(args));
}

void NetworkView::OnCreate() { world().system<Network>().OnViewCreated(*this); }

void NetworkView::OnDestroy() {
  if (Network* net = world().findSystem<Network>()) net->OnViewDestroyed(*this);
}

void RegisterNetTypes() { TypeRegistry::Global().Register<NetworkView>("NetworkView").Field("group", &NetworkView::group); }

}  // namespace gorrim
