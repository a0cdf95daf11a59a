/*
 * Lets both the caption and the use through only while the seat has no passenger, then leaves the
 * seating to the character's driver.
 */
#include "game/items/SeatTrigger.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Seat.h"

namespace gorrim {

void SeatTrigger::OnStart() {
  if (!seat) {
    auto seats = gameObject().GetComponentsInChildren<Seat>();
    if (!seats.empty()) seat = seats.front();
  }
}

bool SeatTrigger::Free() const {
  const Seat* s = seat.get();
  return s && !s->passenger;
}

void SeatTrigger::GetInfo() {
  if (Free()) ObjectTrigger::GetInfo();
}

void SeatTrigger::Pickup(CharacterSystem* character) {
  Seat* s = seat.get();
  if (!character || !Free()) return;
  CharacterDriver* driver = character->gameObject().GetComponent<CharacterDriver>();
  // A character already in a seat is turned away even when this seat is free. The base Pickup is
  // not called, so no user is recorded here.
  if (!driver || driver->DrivingSeat) return;
  driver->GetIn(*s);
}

}  // namespace gorrim
