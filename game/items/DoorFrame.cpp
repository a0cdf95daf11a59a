#include "game/items/DoorFrame.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/items/InteractNames.h"

namespace gorrim {

void DoorFrame::OnStart() {
  if (!animator) animator = gameObject().GetComponent<Animator>();
  networkViewer = gameObject().GetComponent<NetworkView>();
}

void DoorFrame::Access(CharacterSystem* /*character*/) {
  const Network* net = world().findSystem<Network>();
  if (net && net->isClient()) {
    if (NetworkView* view = networkViewer.get()) view->RPC(kAccessDoorRpc, RpcTarget::Server, DoorKey);
    return;
  }
  AccessDoor(DoorKey);
}

void DoorFrame::AccessDoor(const std::string& key) {
  float now = world().time();
  if (key != DoorKey || now <= timeTemp + Cooldown) return;
  IsOpen = !IsOpen;
  timeTemp = now;
}

void DoorFrame::accessDoor(std::string key, const MessageInfo& /*info*/) {
  // Every player may use a door, so any sender is accepted; only the host's state counts,
  // and a copy on a client that somehow receives the call leaves its state to "doorUpdate".
  const Network* net = world().findSystem<Network>();
  if (!net || !net->isServer()) return;
  AccessDoor(key);
}

void DoorFrame::doorUpdate(int32_t state) {
  if (state == 1) IsOpen = true;
  else if (state == 0) IsOpen = false;
}

void DoorFrame::OnUpdate() {
  if (Animator* a = animator.get()) a->SetBool(kIsOpenParam, IsOpen);
  const Network* net = world().findSystem<Network>();
  if (net && net->isServer())
    if (NetworkView* view = networkViewer.get()) view->RPC(kDoorUpdateRpc, RpcTarget::Others, IsOpen ? 1 : 0);
}

}  // namespace gorrim
