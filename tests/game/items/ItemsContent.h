#pragma once
// Content shared by the item tests: a catalog of four items, a player with attachment
// points and a first-person view, a scene "landing" holding the catalog and the registry
// (surviving scene loads) and a scene "level" with the player "Hero" and two world items,
// "FlaskOnTable" and "KeyOnFloor".
//
//   catalog index  0 Flask  (stackable, pick-up sound "pickup")
//                  1 Key1   (not stackable)
//                  2 Rifle  (not stackable, third-person model on a Weapon point, first-person firearm)
//                  3 Chair  (stackable, placeable: ChairPlacer -> ChairSpawn -> ChairPlaced)
#include <memory>
#include <string>

#include "engine/scene/ContentLibrary.h"

namespace gorrim::test {

void AddItemsContent(ContentLibrary& content);
// Content for a world of its own (network tests give every peer the same content).
std::unique_ptr<ContentLibrary> MakeItemsContent();
// Defines the clip "pickup" in the world's audio.
void DefinePickupSound(World& world);

}  // namespace gorrim::test

#include "tests/support/WorldFixture.h"

namespace gorrim::test {

// An offline world on the item content, with the level loaded and one frame run.
class ItemsTest : public WorldFixture {
 protected:
  void SetUp() override;
  GameObject& Hero() { return *Find("Hero"); }
};

}  // namespace gorrim::test
