/*
 * Lays out the preset tiles in one row, once at start and again whenever Draw is called. Draw
 * empties the canvas, works out the row's width and left margin, then fills in each copy and
 * places it. The index written into a tile is what its click later hands to the character canvas,
 * so it must follow the order of the preset list.
 */
#include "game/menus/GUICharacterPresetLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/GUICharacterPreset.h"

namespace gorrim {

namespace {
Vec2 SizeIn(const RectTransform& rt, Vec2 parentSize) {
  const Rect r = rt.LocalRect(Rect(0, 0, parentSize.x, parentSize.y));
  return {r.width, r.height};
}
}  // namespace

void GUICharacterPresetLoader::OnStart() { Draw(); }

void GUICharacterPresetLoader::ClearCanvas() {
  RectTransform* canvas = Canvas.get();
  if (!canvas) return;
  // Iterates over a copy of the child list, since destroying children may change the original.
  // Everything under the canvas goes, so a template kept there would be lost too.
  const std::vector<Transform*> children = canvas->transform().children();
  for (Transform* child : children) {
    child->gameObject().SetActive(false);
    world().Destroy(&child->gameObject());
  }
}

void GUICharacterPresetLoader::Draw() {
  RectTransform* canvas = Canvas.get();
  RectTransform* tmpl = CharacterPresetTemplate.get();
  RectTransform* view = View.get();
  // Checked before clearing, so a missing link leaves the old tiles standing.
  if (!canvas || !tmpl || !view) return;
  ClearCanvas();
  const float w = SizeIn(*tmpl, canvas->sizeDelta).x;
  const float n = static_cast<float>(CharacterPresets.size());
  const float total = (w + kSpacing) * n;
  const float viewWidth = SizeIn(*view, view->sizeDelta).x;
  // With three tiles 100 wide and a view of 400, total is 315 and the margin 42.5; the tiles sit
  // at x 92.5, 197.5 and 302.5. A row wider than the view starts without a margin.
  const float b = total < viewWidth ? (viewWidth - total) / 2 : 0;
  for (size_t i = 0; i < CharacterPresets.size(); ++i) {
    const CharacterPreset& preset = CharacterPresets[i];
    GameObject& copy = world().Instantiate(tmpl->gameObject(), Vec3{0, 0, 0}, math::kIdentity, &canvas->transform());
    if (auto* tile = copy.GetComponent<GUICharacterPreset>()) {
      if (Image* picture = tile->GUIImage.get()) picture->texture = TextureRef(preset.Icon);
      if (Text* name = tile->Name.get()) name->text = preset.Name;
      tile->Description = preset.Description;
      tile->Index = static_cast<int>(i);
    }
    if (auto* rt = copy.GetComponent<RectTransform>()) {
      rt->anchoredPosition = {b + static_cast<float>(i) * (w + kSpacing) + w / 2, kSpacing};
      rt->scale = tmpl->scale;
    }
  }
  // Margins on both sides count, so in that example the canvas is 400 wide, as wide as the view.
  canvas->sizeDelta = {2 * b + total, canvas->sizeDelta.y};
}

}  // namespace gorrim
