/*
 * OnUpdate first looks up the playing character and settles whether this component or the keyboard
 * controller steers it, then stops unless touch is in use. The rest passes touch input on: walking
 * or driving, look and held item, the inventory panel, then the use and look rays. switchedOff_
 * remembers from frame to frame which keyboard controller was disabled here, so that only that one
 * is enabled again.
 */
#include "game/characters/FendrelCNController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/FPSInputController.h"
#include "game/characters/MouseLock.h"
#include "game/characters/PlayerInputSupport.h"
#include "game/core/Fendrel.h"
#include "game/core/HudPanels.h"
#include "game/core/LocalPlayer.h"

namespace gorrim {

using namespace input_support;

void FendrelCNController::OnCreate() { MouseLock::MouseLocked() = true; }

// These lookups may find nothing, since the component need not sit on a character; OnUpdate then
// fills the gaps from the playing body.
void FendrelCNController::OnStart() {
  FPSmotor = gameObject().GetComponent<FPSController>();
  Driver = gameObject().GetComponent<CharacterDriver>();
  world().targetFrameRate = 120;
}

void FendrelCNController::OnUpdate() {
  // Read once, so the handover and the early return below agree within a frame.
  const bool touch = input::touchInUse();
  if (LocalPlayer* pm = Fendrel::playerManager().As<LocalPlayer>()) {
    if (CharacterSystem* playing = pm->playingCharacter.get()) {
      GameObject& body = playing->gameObject();
      // Filled only while empty: a reference that is still good is kept, and one gone absent is
      // looked up again.
      if (!FPSmotor) FPSmotor = body.GetComponent<FPSController>();
      if (!Driver) Driver = body.GetComponent<CharacterDriver>();
      if (FPSInputController* keyboard = body.GetComponent<FPSInputController>()) {
        // A keyboard controller that is already off is not recorded, so one disabled elsewhere is
        // not switched on by this component.
        if (touch && keyboard->enabled()) {
          keyboard->SetEnabled(false);
          switchedOff_ = keyboard;
        } else if (!touch && switchedOff_.get() == keyboard) {
          keyboard->SetEnabled(true);  // a keyboard and mouse are back in use
          switchedOff_ = nullptr;
        }
      }
    }
  }
  // Has to come after the handover above, which must also run without touch to give the keyboard
  // controller back.
  if (!touch) return;
  FPSController* fps = FPSmotor.get();
  CharacterSystem* character = LocalCharacter(fps);
  if (!character) return;

  const float h = input::touch::GetAxis("Horizontal");
  const float v = input::touch::GetAxis("Vertical");
  CharacterDriver* driver = Driver.get();
  // The use key that leaves a seat is spent on that: it does not also use what lies ahead
  // (the seat's own vehicle, which would take the player straight back in).
  const bool seated = driver && driver->DrivingSeat;
  if (!seated) {
    fps->Move(Vec3(h, 0.0f, v));
    // The press lasts one frame; FPSController::Jump holds it until the motor has stepped.
    fps->Jump(input::touch::GetButtonDown("Jump"));
  } else {
    if (input::touch::GetButtonDown("Fire3")) driver->OutVehicle();
    driver->Drive(Vec2(h, v), input::touch::GetButtonDown("Jump"));
  }
  if (input::GetKey(KeyCode::LeftShift)) fps->Boost(1.4f);

  // Tested before the Inventory button is read, so opening the panel stops look and held item from
  // the next frame on.
  if (MouseLock::MouseLocked()) {
    fps->Aim(Vec2(input::touch::GetAxis("Mouse X touch"), input::touch::GetAxis("Mouse Y touch")));
    if (CharacterGear* gear = character->inventory.get())
      gear->DriveHeldItem(input::touch::GetButton("Shoot"), input::touch::GetButtonDown("Zoom"));
  }
  // The inventory panel takes the pointer while it is open.
  if (input::touch::GetButtonDown("Inventory"))
    if (HudPanels* hud = Fendrel::Hud().As<HudPanels>()) MouseLock::MouseLocked() = !hud->TogglePanelByName("Inventory");

  Vec3 origin, direction;
  const bool ray = CameraRay(*fps, origin, direction);
  // Fire3 both leaves a seat and uses what is ahead; seated still holds its value from before
  // OutVehicle.
  if (ray && !seated && input::touch::GetButtonDown("Fire3") && character->inventory) character->Interactive(origin, direction);
  if (input::GetKeyDown(KeyCode::R))
    if (CharacterGear* gear = character->inventory.get()) gear->ReloadHeldItem();
  if (ray) character->Checking(origin, direction);
}

}  // namespace gorrim
