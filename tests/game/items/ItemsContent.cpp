/*
 * Builds the templates and the two scenes the item tests run on, all from text in memory.
 * Templates name each other, so an item leads to its model, view or placed object by template
 * name, and the item catalog leads to the items. One function fills a library that already exists,
 * another makes a complete library for a separate world, and the fixture's SetUp uses the first on
 * its own world.
 */
#include "tests/game/items/ItemsContent.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"

namespace gorrim::test {

void AddItemsContent(ContentLibrary& c) {
  c.AddTemplateText("Flask", R"({"components": [{"type": "NetworkView"},
      {"type": "ItemData", "ItemName": "Flask", "SoundPickup": "pickup"}]})");
  // The template is called Key1 but the item's display name is Key; tests that look up content
  // need the former.
  c.AddTemplateText("Key1", R"({"components": [{"type": "NetworkView"},
      {"type": "ItemData", "ItemName": "Key", "Stack": false}]})");
  c.AddTemplateText("RifleModel", R"({"components": [{"type": "ItemEquipment", "itemType": "Weapon"}]})");
  c.AddTemplateText("RifleView", R"({"components": [{"type": "FPSWeaponEquipment", "Ammo": 30}]})");
  c.AddTemplateText("Rifle", R"({"components": [{"type": "NetworkView"},
      {"type": "ItemData", "ItemName": "Rifle", "Stack": false,
       "ItemEquip": {"template": "RifleModel"}, "ItemFPS": {"template": "RifleView"}}]})");
  c.AddTemplateText("ChairPlaced", R"({"components": [{"type": "NetworkView"}, {"type": "ObjectPlacing"}]})");
  // The quarter turn gives the spawned chair a rotation of its own, distinct from the identity.
  c.AddTemplateText("ChairSpawn", R"({"rotation": [0, 90, 0], "components": [{"type": "NetworkView"},
      {"type": "ObjectSpawn", "Item": {"template": "ChairPlaced"}}]})");
  c.AddTemplateText("ChairPlacer", R"({"components": [{"type": "FPSItemPlacing", "Item": {"template": "ChairSpawn"}}]})");
  c.AddTemplateText("Chair", R"({"components": [{"type": "NetworkView"},
      {"type": "ItemData", "ItemName": "Chair", "ItemFPS": {"template": "ChairPlacer"}}]})");
  c.AddTemplateText("Hands", R"({"components": [{"type": "FPSItemEquipment"}]})");
  // The view reference starts at the template's name, Player, although the level's copies are
  // called Hero and Guest. The two Weapon points differ by Primary, and the hand also turns what
  // it holds by 90 degrees.
  c.AddTemplateText("Player", R"({"components": [{"type": "NetworkView"}, {"type": "CharacterSystem"},
      {"type": "CharacterInventory", "FPSItemView": {"ref": "Player/Camera/View"}, "DefaultHand": {"template": "Hands"},
       "StarterItems": [{"item": {"template": "Flask"}, "Num": 2}, {"item": {"template": "Key1"}}]}],
    "children": [
      {"name": "Back", "position": [0, 1, -0.2], "components": [{"type": "ItemSticker", "equipType": "Weapon"}]},
      {"name": "Hand", "position": [0.4, 1, 0.2], "components": [{"type": "ItemSticker", "equipType": "Weapon", "Primary": true,
                                                                   "RotationOffset": [0, 90, 0]}]},
      {"name": "Head", "position": [0, 1.8, 0], "components": [{"type": "ItemSticker", "equipType": "Head"}]},
      {"name": "Camera", "position": [0, 1.6, 0], "children": [
        {"name": "View", "components": [{"type": "ItemSticker", "equipType": "FPSItemView"}]}]}]})");
  // The catalog lives in the landing scene and survives into the level, as in the game:
  // world items of the level are copied from templates that already carry their identifiers.
  c.AddSceneText("landing", R"({"objects": [
    {"name": "Managers", "persistent": true, "components": [
      {"type": "ItemManager", "ItemsList": [{"template": "Flask"}, {"template": "Key1"}, {"template": "Rifle"},
                                            {"template": "Chair"}]},
      {"type": "FendrelManager"}]}]})");
  c.AddSceneText("level", R"({"objects": [
    {"template": "Player", "name": "Hero", "position": [2, 0, 3]},
    {"template": "Player", "name": "Guest", "position": [-2, 0, 3]},
    {"template": "Flask", "name": "FlaskOnTable", "position": [1, 1, 1]},
    {"template": "Key1", "name": "KeyOnFloor", "position": [0, 0, 5]}]})");
}

std::unique_ptr<ContentLibrary> MakeItemsContent() {
  std::string error;
  auto lib = ContentLibrary::FromMemory(R"({"scenes": ["landing", "level"]})", error);
  // A failed expectation does not leave the function, which returns a value, so a library that
  // could not be made is passed on as null.
  EXPECT_TRUE(lib) << error;
  if (lib) AddItemsContent(*lib);
  return lib;
}

// The clip is a generated tone of 0.1 seconds, so picking up a flask can be heard by the tests
// without a sound file.
void DefinePickupSound(World& world) {
  std::string error;
  EXPECT_TRUE(world.system<Audio>().clips().Define("pickup", {{"tone", {{"frequency", 440}, {"duration", 0.1}}}}, error))
      << error;
}

}  // namespace gorrim::test

#include "game/GameTypes.h"

namespace gorrim::test {

// The order matters: types are registered before content that names them is built, and the landing
// scene is loaded before the level, so the persistent catalog is there when the level's items
// appear.
void ItemsTest::SetUp() {
  RegisterAllTypes();
  UseMemoryContent(R"({"scenes": ["landing", "level"]})");
  AddItemsContent(*content);
  DefinePickupSound(world());
  Load("landing");
  Load("level");
  Step();
}

}  // namespace gorrim::test
