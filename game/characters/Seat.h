#pragma once
// A seat of a vehicle. A character's driver sits in it with GetIn (moved onto the seat and
// made its child, its movement collider off) and leaves with GetOut. While occupied, every
// fixed step puts the passenger back onto the seat. A seat whose passenger is not this
// peer's, or that has no child objects any more, reads as free.
//
// A driver's seat of a WheelVehicle (the seat's object or an ancestor carries it) tells the
// vehicle every frame which peer drives it: the authority of the passenger's identity (0 for a
// passenger without one), or nobody. Its driver's Drive then reaches the vehicle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterDriver;
class WheelVehicle;
class World;

class Seat : public Component {
 public:
  std::string SeatID = "S1";  // the seat's name within its vehicle
  std::string CharacterID;    // ID of the character sitting, as this peer saw it last
  bool IsDriver = false;      // the driver's seat
  bool Active = false;        // occupied
  Ref<CharacterDriver> passenger;
  // Where a driver who leaves with OutVehicle stands, in the seat's frame: beside the vehicle
  // (a character left where the seat is would stand inside it).
  Vec3 ExitOffset{-1.2f, 0.0f, 0.0f};

  void GetIn(CharacterDriver* driver);
  // Detaches `driver`'s character and frees the seat, whoever was recorded as passenger.
  void GetOut(CharacterDriver* driver);
  // Marks the seat taken or left by `driver` without moving or parenting it.
  void OnSeat(CharacterDriver* driver, bool sit);
  // Detaches every driver among the children and frees the seat.
  void CleanSeat();
  // Frees the seat when nothing sits on it any more (no child objects).
  void CheckSeat();

  // The vehicle this seat belongs to (on the seat's object or an ancestor); null when none.
  WheelVehicle* vehicle() const;
  // The vehicle's name in "onVehicle": the view id, in decimal, of the network identity on the
  // seat's object or its nearest ancestor with one; empty when there is none.
  std::string VehicleID() const;
  // The seat `seatID` under the identity named by `vehicleID`; null when either is unknown.
  static Seat* Find(World& world, const std::string& vehicleID, const std::string& seatID);

  void OnUpdate() override;
  void OnFixedUpdate() override;
};

}  // namespace gorrim
