#include "game/ui/TooltipUsing.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/net/PlayerManager.h"

namespace gorrim {

namespace {
struct LiveMenu : WorldSystem {
  explicit LiveMenu(World&) {}
  Ref<TooltipUsing> menu;
};
}  // namespace

TooltipUsing* TooltipUsing::Instance() {
  World* w = World::Current();
  if (!w) return nullptr;
  Ref<TooltipUsing>& live = w->system<LiveMenu>().menu;
  if (!live)
    for (GameObject* o : w->AllObjects())
      if (auto* c = o->GetComponent<TooltipUsing>()) {
        live = c;
        break;
      }
  return live.get();
}

void TooltipUsing::OnCreate() {
  world().system<LiveMenu>().menu = this;
  interactive_ = false;
  TooltipInstance::OnCreate();
}

// Showing also forgets a button use: a button that hid the menu leaves the flag set, as the
// hidden menu runs no late step to clear it, and the next menu would then ignore the first
// press outside it.
void TooltipUsing::ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos) {
  onpress_ = interactive_ = false;
  TooltipInstance::ShowTooltip(itemCol, pos);
}

void TooltipUsing::ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos, const std::string& type) {
  onpress_ = interactive_ = false;
  TooltipInstance::ShowTooltip(itemCol, pos, type);
}

// A finger lifted this frame still counts among the touches until the next frame; it holds
// nothing any more (else the tap that opened the menu would close it a frame later).
bool TooltipUsing::PointerHeld() {
  if (input::GetMouseButton(0) || input::GetMouseButton(1)) return true;
  for (int i = 0; i < input::touchCount(); ++i)
    if (input::GetTouch(i).phase != TouchPhase::Ended) return true;
  return false;
}

void TooltipUsing::OnLateUpdate() {
  if (PointerHeld()) {
    onpress_ = true;
    return;
  }
  if (!onpress_ && !MouseLock::MouseLocked()) return;
  if (!interactive_) HideTooltip();
  interactive_ = onpress_ = false;
}

CharacterInventory* TooltipUsing::PlayerInventory() const {
  PlayerManager* pm = Fendrel::playerManager().get();
  CharacterSystem* c = pm ? pm->playingCharacter.get() : nullptr;
  return CharacterInventory::Of(c);
}

void TooltipUsing::Use() {
  interactive_ = true;
  CharacterInventory* inv = PlayerInventory();
  if (!inv || !Item) return;
  inv->EquipItemByCollector(Item);
  HideTooltip();
}

void TooltipUsing::Unequip() {
  interactive_ = true;
  if (CharacterInventory* inv = PlayerInventory(); inv && Item) inv->RemoveEquipItemByCollector(Item.get());
  HideTooltip();
}

void TooltipUsing::Delete() {
  interactive_ = true;
  if (CharacterInventory* inv = PlayerInventory(); inv && Item) {
    // The record may be emptied by the drop; the count is taken first.
    const ItemCollectorPtr record = Item;
    inv->DropItemByCollector(record, record->Num);
  }
  HideTooltip();
}

}  // namespace gorrim
