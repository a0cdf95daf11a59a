#pragma once
// A character's link to vehicles: the seat it sits in, if any. The input mappers drive
// through it while it has a seat and walk otherwise. Vehicles themselves take no input yet:
// Drive accepts it and changes nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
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
  // Leaves the current seat.
  void OutVehicle();
  // Tells the other peers about a seat change (network play with an identity only).
  void OnVehicle(std::string vehicleID, std::string seatID, bool isSit);
  // "onVehicle" on the other peers: announced only; seats follow their own rules.
  void onVehicle(std::string vehicleID, std::string seatID, bool isSit);

  void OnCreate() override;
};

}  // namespace gorrim
