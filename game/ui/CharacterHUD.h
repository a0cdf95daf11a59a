#pragma once
// The vitals rows at the bottom left of the screen, drawn in every GUI pass: health and,
// when the character has a hunger and thirst component, food and water. Each row is an
// icon, a bar (background and a fill of the value's fraction) and the raw value followed by
// " %". In a network game only the local player's character draws.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"

namespace gorrim {

class CharacterSystem;

class CharacterHUD : public Component {
 public:
  Ref<CharacterSystem> character;  // taken from this object when created
  TextureRef Icon_HP, Icon_Food, Icon_Water;
  TextureRef Bg;  // bar background shared by the rows
  TextureRef Bar_Food, Bar_Water, Bar_Health;
  GuiSkinRef Skin;

  // Row `pos`: with p = pos x 180 and H the screen height, the icon in (p + 40, H - 65,
  // 50, 50); Bg in (p + 100, H - 55, 100, 30) and the bar over it, percent x 100 wide (not
  // clamped), both only when Bg and the bar are set; the label in (p + 110, H - 55, 200, 30)
  // after setting the current skin's label style to middle-left, size 22 (a lasting change).
  void DrwaIcon(int pos, const TextureRef& icon, const std::string& text, float percent, const TextureRef& bar);

  void OnCreate() override;
  void OnGui() override;

 private:
  Ref<Component> living;  // the CharacterLiving of this object; may be absent
};

}  // namespace gorrim
