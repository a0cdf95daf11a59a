#pragma once
// A character's link to vehicles: the seat it sits in, if any. The input mappers drive
// through it while it has a seat and walk otherwise: from a driver's seat, Drive hands the
// controls to the seat's WheelVehicle; from any other seat it changes nothing.
//
// Network play: the player's peer seats its character and announces it ("onVehicle", the
// vehicle named by Seat::VehicleID), also when it leaves; the other peers seat or unseat their
// copy of the character in the same seat, so that the body rides along everywhere and the
// host knows who drives.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterSystem;
class NetworkView;
class Seat;

class CharacterDriver : public Component {
 public:
  static constexpr RemoteCall kOnVehicleRpc{"onVehicle", RpcFrom::Authority};

  Ref<Seat> DrivingSeat;  // empty on foot
  std::string LastSeat;   // SeatID of the last seat entered
  Ref<NetworkView> networkViewer;
  Ref<CharacterSystem> character;

  void Drive(Vec2 input, bool brake);
  // Leaves the current seat, steps out to the seat's ExitOffset and announces it.
  void OutVehicle();
  // Tells the other peers about a seat change (network play with an identity only).
  void OnVehicle(std::string vehicleID, std::string seatID, bool isSit);
  // "onVehicle" on the other peers: this copy of the character takes the seat (GetIn) or
  // leaves it (GetOut, only the seat it sits in). Unknown vehicles and seats are skipped.
  void onVehicle(std::string vehicleID, std::string seatID, bool isSit, const MessageInfo& info);
  // The host's check of a player's announcement: a seat that exists, that nobody else holds,
  // within the player's use reach of its character.
  const char* CheckOnVehicle(const std::string& vehicleID, const std::string& seatID, bool isSit, const MessageInfo& info);

  void OnCreate() override;
};

}  // namespace gorrim
