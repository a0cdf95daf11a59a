#include "engine/net/NetworkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"

namespace gorrim {

bool NetworkView::isMine() const {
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

void NetworkView::OnCreate() { world().system<Network>().OnViewCreated(*this); }

void NetworkView::OnDestroy() {
  if (Network* net = world().findSystem<Network>()) net->OnViewDestroyed(*this);
}

void RegisterNetTypes() { TypeRegistry::Global().Register<NetworkView>("NetworkView").Field("group", &NetworkView::group); }

}  // namespace gorrim
