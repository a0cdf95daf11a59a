/*
 * Draws the rows in immediate mode from components cached at creation. The GUI pass applies the
 * skin first, because the row method edits the label style of whichever skin is current, then
 * hands each value and its fraction to that method.
 */
#include "game/ui/CharacterHUD.h"

#include <fmt/format.h>

#include "engine/gui/Gui.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/ui/LivingStats.h"

namespace gorrim {

void CharacterHUD::OnCreate() {
  character = gameObject().GetComponent<CharacterSystem>();
  living = LivingStats::Find(gameObject());
}

// Row 1 has p = 180, so its icon starts at x 220 and its bar at x 280; a percent of 0.5 fills 50
// of the 100 pixels.
void CharacterHUD::DrwaIcon(int pos, const TextureRef& icon, const std::string& text, float percent, const TextureRef& bar) {
  const float p = static_cast<float>(pos * 180);
  const float H = static_cast<float>(gui::ScreenHeight());
  if (const Texture* t = icon.get()) gui::DrawTexture(Rect(p + 40, H - 65, 50, 50), t);
  const Texture* bg = Bg.get();
  const Texture* fill = bar.get();
  if (bg && fill) {
    gui::DrawTexture(Rect(p + 100, H - 55, 100, 30), bg);
    gui::DrawTexture(Rect(p + 100, H - 55, percent * 100, 30), fill);
  }
  GuiStyle& label = gui::skin().label;
  label.alignment = TextAnchor::MiddleLeft;
  label.fontSize = 22;
  gui::Label(Rect(p + 110, H - 55, 200, 30), text);
}

void CharacterHUD::OnGui() {
  if (GuiSkin* s = Skin.get()) gui::SetSkin(s);
  CharacterSystem* c = character.get();
  // Offline neither role holds and drawing goes on; online, a missing character or network view
  // counts as not local.
  if ((net::isServer() || net::isClient()) && !(c && c->networkView() && c->networkView()->hasAuthority())) return;
  // Dividing as floats keeps the fraction: 50 of 200 fills a quarter of the bar, while the label
  // reads 50 %.
  if (c) DrwaIcon(0, Icon_HP, fmt::format("{} %", c->HP), static_cast<float>(c->HP) / static_cast<float>(c->HPmax), Bar_Health);
  LivingStats s;
  // Both rows hang on this one read, so food and water appear or disappear together.
  if (LivingStats::Read(living.get(), s)) {
    DrwaIcon(1, Icon_Food, fmt::format("{} %", s.Hungry), static_cast<float>(s.Hungry) / static_cast<float>(s.HungryMax),
             Bar_Food);
    DrwaIcon(2, Icon_Water, fmt::format("{} %", s.Water), static_cast<float>(s.Water) / static_cast<float>(s.WaterMax),
             Bar_Water);
  }
}

}  // namespace gorrim
