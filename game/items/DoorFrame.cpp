/*
 * Keeps a door's open state and spreads it between peers. A use on a client becomes a request to
 * the host, while the host or an offline game goes straight to AccessDoor, where key and cooldown
 * are tested. OnUpdate then feeds the state to the animator and, on the host, to the other peers.
 */
#include "game/items/DoorFrame.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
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
  // The limit itself is still refused: after a toggle at 10.0 with a cooldown of 0.5, a use at
  // 10.5 does nothing and one at 10.6 toggles.
  if (key != DoorKey || now <= timeTemp + Cooldown) return;
  IsOpen = !IsOpen;
  timeTemp = now;
}

void DoorFrame::accessDoor(std::string key, const MessageInfo& /*info*/) {
  // Only the host's state counts; a client's copy follows "doorUpdate".
  const Network* net = world().findSystem<Network>();
  if (!net || !net->isServer()) return;
  AccessDoor(key);
}

const char* DoorFrame::CheckAccessDoor(const std::string&, const MessageInfo& info) {
  return CharacterSystem::PeerWithinReach(world(), info.sender, transform().position(), CharacterSystem::kUseReach)
             ? nullptr
             : "the player's character is not within reach of the door";
}

void DoorFrame::doorUpdate(int32_t state) {
  if (state == 1) IsOpen = true;
  else if (state == 0) IsOpen = false;
}

void DoorFrame::OnUpdate() {
  if (Animator* a = animator.get()) a->SetBool(kIsOpenParam, IsOpen);
  const Network* net = world().findSystem<Network>();
  // Sent even when nothing changed, so a peer with an outdated state is corrected by the next
  // call.
  if (net && net->isServer())
    if (NetworkView* view = networkViewer.get()) view->RPC(kDoorUpdateRpc, RpcTarget::Others, IsOpen ? 1 : 0);
}

}  // namespace gorrim
