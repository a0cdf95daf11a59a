#pragma once
// The way into a seat: a use point on a vehicle. Looked at while the seat is free, it shows
// `ActiveText`; used by a character on foot with a CharacterDriver while the seat is free, it
// seats that character and announces it to the other peers (CharacterDriver::GetIn). Leaving is the driver's (the use key again,
// OutVehicle).
#include "engine/core/Ref.h"
#include "game/items/ObjectTrigger.h"

namespace gorrim {

class Seat;

class SeatTrigger : public ObjectTrigger {
 public:
  Ref<Seat> seat;  // the seat it opens; the first Seat under this object when not set

  void GetInfo() override;
  void Pickup(CharacterSystem* character) override;
  void OnStart() override;

 private:
  bool Free() const;
};

}  // namespace gorrim
