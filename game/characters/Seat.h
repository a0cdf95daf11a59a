#pragma once
// A seat of a vehicle. A character's driver sits in it with GetIn (moved onto the seat and
// made its child, its movement collider off) and leaves with GetOut. While occupied, every
// fixed step puts the passenger back onto the seat. A seat whose passenger is not this
// peer's, or that has no child objects any more, reads as free.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterDriver;

class Seat : public Component {
 public:
  std::string SeatID = "S1";  // the seat's name within its vehicle
  std::string CharacterID;    // ID of the character sitting, as this peer saw it last
  bool IsDriver = false;      // the driver's seat
  bool Active = false;        // occupied
  Ref<CharacterDriver> passenger;

  void GetIn(CharacterDriver* driver);
  // Detaches `driver`'s character and frees the seat, whoever was recorded as passenger.
  void GetOut(CharacterDriver* driver);
  // Marks the seat taken or left by `driver` without moving or parenting it.
  void OnSeat(CharacterDriver* driver, bool sit);
  // Detaches every driver among the children and frees the seat.
  void CleanSeat();
  // Frees the seat when nothing sits on it any more (no child objects).
  void CheckSeat();

  void OnUpdate() override;
  void OnFixedUpdate() override;
};

}  // namespace gorrim
