#include "game/characters/CharacterDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Seat.h"
#include "game/vehicles/WheelVehicle.h"

namespace gorrim {

void CharacterDriver::OnCreate() {
  networkViewer = gameObject().GetComponent<NetworkView>();
  character = gameObject().GetComponent<CharacterSystem>();
}

void CharacterDriver::Drive(Vec2 input, bool brake) {
  const Seat* seat = DrivingSeat.get();
  if (!seat || !seat->IsDriver) return;
  if (WheelVehicle* vehicle = seat->vehicle()) vehicle->Drive(input, brake);
}

void CharacterDriver::OutVehicle() {
  if (!character) return;
  Seat* seat = DrivingSeat.get();
  if (!seat) return;
  seat->GetOut(this);
  character->transform().SetPosition(seat->transform().TransformPoint(seat->ExitOffset));
  OnVehicle(seat->VehicleID(), seat->SeatID, false);
}

void CharacterDriver::OnVehicle(std::string vehicleID, std::string seatID, bool isSit) {
  const Network* net = world().findSystem<Network>();
  if (!net || !(net->isServer() || net->isClient()) || !networkViewer) return;
  networkViewer->RPC(kOnVehicleRpc, RpcTarget::Others, vehicleID, seatID, isSit);
}

void CharacterDriver::onVehicle(std::string vehicleID, std::string seatID, bool isSit, const MessageInfo&) {
  Seat* seat = Seat::Find(world(), vehicleID, seatID);
  if (!seat) return;
  if (isSit) {
    if (Seat* old = DrivingSeat.get(); old && old != seat) old->GetOut(this);
    seat->GetIn(this);
  } else if (DrivingSeat.get() == seat) {
    seat->GetOut(this);
  }
}

const char* CharacterDriver::CheckOnVehicle(const std::string& vehicleID, const std::string& seatID, bool isSit,
                                            const MessageInfo& info) {
  Seat* seat = Seat::Find(world(), vehicleID, seatID);
  if (!seat) return "no such seat";
  if (!isSit) return nullptr;
  if (const CharacterDriver* other = seat->passenger.get(); other && other != this) return "the seat is taken";
  (void)info;  // the network layer has already refused anyone but the character's player
  const CharacterSystem* c = character.get();
  if (!c || glm::length(c->transform().position() - seat->transform().position()) > CharacterSystem::kUseReach)
    return "the seat is out of the player's reach";
  return nullptr;
}

}  // namespace gorrim
