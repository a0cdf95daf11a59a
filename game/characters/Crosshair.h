#pragma once
// The aiming mark of a first-person item, drawn in every GUI pass at the screen centre at
// the texture's own pixel size (x = W div 2 - w div 2, truncating): CrosshairZoomImg while
// the character's FPSController is zooming, else CrosshairImg. For HitDuration seconds after
// Hit() (strictly before timeTemp + HitDuration) the hit mark CrosshairHit is drawn over it.
// Hit() is called when the local player's shot lands. Missing textures are not drawn.
//
// The content's crosshair ("hud/crosshair") is a 31 x 31 off-white cross (#F2F2F2), so a
// screenshot's centre pixel shows it whenever nothing is drawn over it.
//
// Nothing is drawn while the cursor is free (MouseLock::MouseLocked false): a menu or a panel
// is open and the pointer, not the view, aims.
//
// The controller is read through the type registry (type "FPSController", field
// "zooming"), so that this header does not depend on the first-person controller.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "game/characters/MouseLock.h"

namespace gorrim {

class Crosshair : public Component {
 public:
  TextureRef CrosshairImg;
  TextureRef CrosshairZoomImg;
  TextureRef CrosshairHit;
  float HitDuration = 0.2f;

  // Records the current game time as the time of the last hit.
  void Hit() { timeTemp = world().time(); }
  // Game time of the last hit; 0 before any.
  float lastHitTime() const { return timeTemp; }
  bool zooming() const {
    const Component* c = fpsController.get();
    const FieldBase* f = c ? c->type().FindField("zooming") : nullptr;
    return f && f->Write(c) == Json(true);
  }

  void OnCreate() override {
    const TypeDescriptor* kind = TypeRegistry::Global().Find("FPSController");
    if (!kind) return;
    for (Component* c : transform().root().gameObject().GetComponentsInChildren<Component>(true))
      if (c->type().IsA(kind)) {
        fpsController = c;
        return;
      }
  }

  void OnGui() override {
    if (!MouseLock::MouseLocked()) return;
    gui::DrawTextureCentred((zooming() ? CrosshairZoomImg : CrosshairImg).get());
    if (world().time() < timeTemp + HitDuration) gui::DrawTextureCentred(CrosshairHit.get());
  }

 private:
  Ref<Component> fpsController;
  float timeTemp = 0.0f;
};

}  // namespace gorrim
