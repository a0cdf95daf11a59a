// The inventory's text forms as other peers and saved records hand them over: the item
// list text ("FL3,FL7,|1,5,|-1,-1,|0,-1,") and the attachment text ("-1,4,-1,"). The first
// byte of an input picks the form. An item list is applied whole or refused; what was
// applied writes back to a text that applies to the same inventory. An attachment text is
// applied to another player's attachment points or refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/items/CharacterInventory.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

namespace {

// A catalog of four items in a surviving landing scene, and a level with two players that
// carry attachment points.
std::unique_ptr<ContentLibrary> ItemContent() {
  std::string error;
  auto c = ContentLibrary::FromMemory(R"({"scenes": ["landing", "level"]})", error);
  FUZZ_CHECK(c);
  c->AddTemplateText("Flask", R"({"components": [{"type": "NetworkView"}, {"type": "ItemData", "ItemName": "Flask"}]})");
  c->AddTemplateText("Key1",
                     R"({"components": [{"type": "NetworkView"}, {"type": "ItemData", "ItemName": "Key", "Stack": false}]})");
  c->AddTemplateText("RifleModel", R"({"components": [{"type": "ItemEquipment", "itemType": "Weapon"}]})");
  c->AddTemplateText("RifleView", R"({"components": [{"type": "FPSWeaponEquipment", "Ammo": 30}]})");
  c->AddTemplateText("Rifle", R"({"components": [{"type": "NetworkView"},
      {"type": "ItemData", "ItemName": "Rifle", "Stack": false,
       "ItemEquip": {"template": "RifleModel"}, "ItemFPS": {"template": "RifleView"}}]})");
  c->AddTemplateText("HatModel", R"({"components": [{"type": "ItemEquipment", "itemType": "Head"}]})");
  c->AddTemplateText("Hat", R"({"components": [{"type": "NetworkView"},
      {"type": "ItemData", "ItemName": "Hat", "Stack": false, "ItemEquip": {"template": "HatModel"}}]})");
  c->AddTemplateText("Hands", R"({"components": [{"type": "FPSItemEquipment"}]})");
  c->AddTemplateText("Player", R"({"components": [{"type": "NetworkView"}, {"type": "CharacterSystem"},
      {"type": "CharacterInventory", "FPSItemView": {"ref": "Player/Camera/View"}, "DefaultHand": {"template": "Hands"}}],
    "children": [
      {"name": "Back", "components": [{"type": "ItemSticker", "equipType": "Weapon"}]},
      {"name": "Hand", "components": [{"type": "ItemSticker", "equipType": "Weapon", "Primary": true}]},
      {"name": "Head", "components": [{"type": "ItemSticker", "equipType": "Head"}]},
      {"name": "Camera", "children": [{"name": "View", "components": [{"type": "ItemSticker", "equipType": "FPSItemView"}]}]}]})");
  c->AddSceneText("landing", R"({"objects": [{"name": "Managers", "persistent": true, "components": [
      {"type": "ItemManager", "ItemsList": [{"template": "Flask"}, {"template": "Key1"}, {"template": "Rifle"}, {"template": "Hat"}]},
      {"type": "FendrelManager"}]}]})");
  c->AddSceneText("level", R"({"objects": [{"template": "Player", "name": "Hero"}, {"template": "Player", "name": "Guest"}]})");
  return c;
}

struct Game {
  Game() {
    Log::SetConsoleLevel(LogLevel::Off);
    RegisterAllTypes();
    std::string error;
    FUZZ_CHECK(ContentLibrary::Attach(world, ItemContent(), error));
    FUZZ_CHECK(world.LoadSceneNow("landing"));
    FUZZ_CHECK(world.LoadSceneNow("level"));
    world.Step();
    hero = world.Find("Hero")->GetComponent<CharacterInventory>();
    guest = world.Find("Guest")->GetComponent<CharacterInventory>();
    FUZZ_CHECK(hero && guest);
  }
  World world;
  CharacterInventory* hero = nullptr;
  CharacterInventory* guest = nullptr;
};

Game& TheGame() {
  static Game* game = new Game();  // lives for the whole run
  return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Game& g = TheGame();
  World::Scope scope(g.world);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    g.guest->UpdateOtherInventory(text);
  } else {
    g.hero->SetItemsFromText(text);
    const std::string applied = g.hero->GetItemDataText();
    g.hero->SetItemsFromText(applied);
    FUZZ_CHECK(g.hero->GetItemDataText() == applied);
    g.hero->SetItemsFromText("|||");
  }
  g.world.Step();  // copies taken off attachment points go at the end of the frame
  g.world.log().ClearCapture();
  return 0;
}
