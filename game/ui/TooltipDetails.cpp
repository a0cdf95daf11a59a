#include "game/ui/TooltipDetails.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/characters/MouseLock.h"
#include "game/items/ItemData.h"
#include "game/ui/TooltipUsing.h"

namespace gorrim {

namespace {
struct LiveCard : WorldSystem {
  explicit LiveCard(World&) {}
  Ref<TooltipDetails> card;
};
}  // namespace

TooltipDetails* TooltipDetails::Instance() {
  World* w = World::Current();
  if (!w) return nullptr;
  Ref<TooltipDetails>& live = w->system<LiveCard>().card;
  if (!live)
    for (GameObject* o : w->AllObjects())
      if (auto* c = o->GetComponent<TooltipDetails>()) {
        live = c;
        break;
      }
  return live.get();
}

void TooltipDetails::OnCreate() {
  world().system<LiveCard>().card = this;
  TooltipInstance::OnCreate();
}

void TooltipDetails::ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos) {
  const ItemData* item = itemCol ? itemCol->Item.get() : nullptr;
  if (!item || MouseLock::MouseLocked()) return;
  if (Text* t = Header.get()) t->text = item->ItemName;
  if (Text* t = Content.get()) t->text = item->Description;
  if (TooltipUsing* menu = TooltipUsing::Instance(); menu && menu->shown()) hover = false;
  TooltipInstance::ShowTooltip(itemCol, pos);
}

}  // namespace gorrim
