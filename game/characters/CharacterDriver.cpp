#include "game/characters/CharacterDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Seat.h"

namespace gorrim {

void CharacterDriver::OnCreate() {
  networkViewer = gameObject().GetComponent<NetworkView>();
  character = gameObject().GetComponent<CharacterSystem>();
}

void CharacterDriver::Drive(Vec2, bool) {}

void CharacterDriver::OutVehicle() {
  if (!character) return;
  if (Seat* seat = DrivingSeat.get()) seat->GetOut(this);
}

void CharacterDriver::OnVehicle(std::string vehicleID, std::string seatID, bool isSit) {
  const Network* net = world().findSystem<Network>();
  if (!net || !(net->isServer() || net->isClient()) || !networkViewer) return;
  networkViewer->RPC(kOnVehicleRpc, RpcTarget::Others, vehicleID, seatID, isSit);
}

void CharacterDriver::onVehicle(std::string, std::string, bool) {}

}  // namespace gorrim
