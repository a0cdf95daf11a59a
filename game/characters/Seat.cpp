/*
 * Ties a passenger to a vehicle seat through the seat's passenger reference, the driver's
 * DrivingSeat and the character's parent transform. GetIn sets all three and GetOut undoes them,
 * while Find turns the two ids back into a seat. Every update then checks whether the seat still
 * counts as occupied before telling the vehicle who drives.
 */
#include "game/characters/Seat.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterSystem.h"
#include "game/vehicles/WheelVehicle.h"

namespace gorrim {

namespace {

// Falls back to a lookup on the character's object when its controller reference is empty; a
// character with no controller at all is left as it is.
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
    // Unparents only from this seat, so a character already moved under another parent stays
    // there.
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
    // A driver on the seat's own object is skipped, because detaching it would pull the seat
    // itself off the vehicle.
    if (&d->gameObject() == &gameObject()) continue;
    d->transform().SetParent(nullptr);
  }
  Active = false;
  passenger = nullptr;
  world().log().Info(" Clean Seat! " + SeatID);
}

void Seat::CheckSeat() {
  // Any child counts as an occupant, driver or not, so a seat with a permanent child object is not
  // freed here.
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
    // Only the flag goes for a passenger controlled elsewhere. The reference stays, so
    // OnFixedUpdate still holds that body on the seat and the driver's peer is still reported
    // below.
    Active = false;
  }
  CheckSeat();
  if (!IsDriver) return;
  if (WheelVehicle* v = vehicle()) {
    // Read again because CheckSeat may have just cleared it: an emptied seat reports -1, a
    // passenger without an identity 0.
    const CharacterDriver* d = passenger.get();
    v->SetDriverPeer(!d ? -1 : d->networkViewer ? d->networkViewer->authority() : 0);
  }
}

WheelVehicle* Seat::vehicle() const { return gameObject().GetComponentInParent<WheelVehicle>(); }

std::string Seat::VehicleID() const {
  const NetworkView* view = gameObject().GetComponentInParent<NetworkView>();
  // An id that is not positive yields an empty name, in line with Find, which refuses such ids.
  return view && view->viewID() > 0 ? std::to_string(view->viewID()) : std::string();
}

Seat* Seat::Find(World& world, const std::string& vehicleID, const std::string& seatID) {
  int id = 0;
  const char* end = vehicleID.data() + vehicleID.size();
  // The whole text must be a positive decimal number: "42" passes, while "42x" and "0" give null.
  // A number too large for int leaves id at 0 and is refused as well.
  if (vehicleID.empty() || std::from_chars(vehicleID.data(), end, id).ptr != end || id <= 0) return nullptr;
  const Network* net = world.findSystem<Network>();
  NetworkView* view = net ? net->FindView(id) : nullptr;
  if (!view) return nullptr;
  for (Seat* seat : view->gameObject().GetComponentsInChildren<Seat>())
    if (seat->SeatID == seatID && seat->VehicleID() == vehicleID) return seat;
  return nullptr;
}

void Seat::OnFixedUpdate() {
  CharacterDriver* p = passenger.get();
  CharacterSystem* c = p ? p->character.get() : nullptr;
  if (!c) return;
  c->transform().SetPosition(transform().position());
  // Attaches a passenger that OnSeat recorded without parenting, and restores the link if
  // something else changed the parent.
  if (c->transform().parent() != &transform()) c->transform().SetParent(&transform());
}

}  // namespace gorrim
