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

void CharacterDriver::GetIn(Seat& seat) {
  if (character) standingAt_ = character->transform().position();
  seat.GetIn(this);
  OnVehicle(seat.VehicleID(), seat.SeatID, true);
}

void CharacterDriver::Leave(Seat& seat) {
  CharacterDriver* holder = seat.passenger.get();
  seat.GetOut(this);
  if (holder && holder != this) seat.OnSeat(holder, true);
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

void CharacterDriver::onVehicle(std::string vehicleID, std::string seatID, bool isSit, const MessageInfo& info) {
  Seat* seat = Seat::Find(world(), vehicleID, seatID);
  if (!seat) return;
  // This peer's own player hears "onVehicle" only from the host, as its answer to a refused
  // announcement: the host never seated the character, so it goes back to where it stood.
  const bool mine = networkViewer && networkViewer->hasAuthority() && !info.local;
  if (mine) {
    if (isSit || info.sender != 0 || DrivingSeat.get() != seat) return;
    Leave(*seat);
    if (character) character->transform().SetPosition(standingAt_);
    return;
  }
  if (isSit) {
    if (Seat* old = DrivingSeat.get(); old && old != seat) Leave(*old);
    seat->GetIn(this);
  } else if (DrivingSeat.get() == seat) {
    Leave(*seat);
  }
}

const char* CharacterDriver::CheckOnVehicle(const std::string& vehicleID, const std::string& seatID, bool isSit,
                                            const MessageInfo& info) {
  // The network layer has already refused anyone but the character's player.
  Seat* seat = Seat::Find(world(), vehicleID, seatID);
  if (!seat) return "no such seat";
  if (!isSit) return nullptr;
  const char* refusal = nullptr;
  const CharacterSystem* c = character.get();
  if (const CharacterDriver* other = seat->passenger.get(); other && other != this) refusal = "the seat is taken";
  else if (!c || glm::length(c->transform().position() - seat->transform().position()) > CharacterSystem::kUseReach)
    refusal = "the seat is out of the player's reach";
  // The player's peer has seated its character already: it hears that the host did not. The
  // other way, seating only on the host's word, would keep every player waiting a round trip
  // on the use key; a refusal is rare (two players at one seat at once, a stale position).
  if (refusal && networkViewer && info.sender > 0) networkViewer->RPC(kOnVehicleRpc, info.sender, vehicleID, seatID, false);
  return refusal;
}

}  // namespace gorrim
