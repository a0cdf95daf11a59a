/*
 * Polls keyboard and mouse each frame and passes the input on: walking or driving first, then look
 * and held item while the mouse is locked, then the use ray, reload and the look ray. OnStart
 * fetches the controller and driver from the same object, and a frame ends early when
 * LocalCharacter yields nothing.
 */
#include "game/characters/FPSInputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/MouseLock.h"
#include "game/characters/PlayerInputSupport.h"

namespace gorrim {

using namespace input_support;

void FPSInputController::OnCreate() { MouseLock::MouseLocked() = true; }

void FPSInputController::OnStart() {
  FPSmotor = gameObject().GetComponent<FPSController>();
  Driver = gameObject().GetComponent<CharacterDriver>();
  world().targetFrameRate = 120;
}

void FPSInputController::OnUpdate() {
  FPSController* fps = FPSmotor.get();
  CharacterSystem* character = LocalCharacter(fps);
  if (!character) return;

  const float h = input::GetAxis("Horizontal");
  const float v = input::GetAxis("Vertical");
  CharacterDriver* driver = Driver.get();
  // The use key that leaves a seat is spent on that: it does not also use what lies ahead
  // (the seat's own vehicle, which would take the player straight back in).
  const bool seated = driver && driver->DrivingSeat;
  if (!seated) {
    fps->Move(Vec3(h, 0.0f, v));
    fps->Jump(input::GetButton("Jump"));
  } else {
    // The seated flag was read before this call and stays true for the rest of the frame, which is
    // what keeps the F test further down from firing.
    if (input::GetKeyDown(KeyCode::F)) driver->OutVehicle();
    driver->Drive(Vec2(h, v), input::GetButton("Jump"));
  }
  // Set again every frame while held, because FPSController lets the boost drift back to 1; after
  // release it fades instead of stopping at once.
  if (input::GetKey(KeyCode::LeftShift)) fps->Boost(1.4f);

  if (MouseLock::MouseLocked()) {
    fps->Aim(Vec2(input::GetAxis("Mouse X"), input::GetAxis("Mouse Y")));
    if (!input::touchInUse()) MouseLock::TakeMouseLook();
    // Fire1 is passed as a held state, Fire2 only in the frame it goes down.
    if (CharacterGear* gear = character->inventory.get())
      gear->DriveHeldItem(input::GetButton("Fire1"), input::GetButtonDown("Fire2"));
  }

  Vec3 origin, direction;
  const bool ray = CameraRay(*fps, origin, direction);
  if (ray && !seated && input::GetKeyDown(KeyCode::F) && character->inventory) character->Interactive(origin, direction);
  if (input::GetKeyDown(KeyCode::R))
    if (CharacterGear* gear = character->inventory.get()) gear->ReloadHeldItem();
  // Runs when seated as well; only the use ray is withheld there.
  if (ray) character->Checking(origin, direction);
}

}  // namespace gorrim
