#include "game/characters/Seat.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterSystem.h"

namespace gorrim {

namespace {

void SetCollider(CharacterSystem* character, bool on) {
  if (!character) return;
  CharacterController* c = character->controller.get();
  if (!c) c = character->gameObject().GetComponent<CharacterController>();
  if (c) c->SetEnabled(on);
}

}  // namespace

void Seat::GetIn(CharacterDriver* driver) {
  if (!driver) return;
  Active = true;
  if (CharacterSystem* c = driver->character.get()) {
    c->transform().SetPosition(transform().position());
    c->transform().SetParent(&transform());
    SetCollider(c, false);
  }
  driver->DrivingSeat = this;
  driver->LastSeat = SeatID;
  passenger = driver;
}

void Seat::GetOut(CharacterDriver* driver) {
  if (!driver) return;
  Active = false;
  if (CharacterSystem* c = driver->character.get()) {
    if (c->transform().parent() == &transform()) c->transform().SetParent(nullptr);
    SetCollider(c, true);
  }
  driver->DrivingSeat = nullptr;
  passenger = nullptr;
}

void Seat::OnSeat(CharacterDriver* driver, bool sit) {
  if (!driver) return;
  if (!sit) return GetOut(driver);
  Active = true;
  passenger = driver;
  SetCollider(driver->character.get(), false);
  driver->DrivingSeat = this;
}

void Seat::CleanSeat() {
  for (CharacterDriver* d : gameObject().GetComponentsInChildren<CharacterDriver>()) {
    if (&d->gameObject() == &gameObject()) continue;
    d->transform().SetParent(nullptr);
  }
  Active = false;
  passenger = nullptr;
  world().log().Info(" Clean Seat! " + SeatID);
}

void Seat::CheckSeat() {
  if (transform().childCount() > 0) return;
  Active = false;
  passenger = nullptr;
}

void Seat::OnUpdate() {
  CharacterDriver* p = passenger.get();
  // A passenger without a network identity is a purely local one; in network play the
  // passenger is this peer's when its player controls it (the identity's authority), though
  // the host owns every player's body.
  const bool local = p && (!p->networkViewer || p->networkViewer->hasAuthority());
  if (local && p->character) {
    CharacterID = p->character->ID;
  } else {
    Active = false;
  }
  CheckSeat();
}

void Seat::OnFixedUpdate() {
  CharacterDriver* p = passenger.get();
  CharacterSystem* c = p ? p->character.get() : nullptr;
  if (!c) return;
  c->transform().SetPosition(transform().position());
  if (c->transform().parent() != &transform()) c->transform().SetParent(&transform());
}

}  // namespace gorrim
