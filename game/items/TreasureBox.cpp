/*
 * Picks one template at random and creates it on the ground under the box, either locally or
 * through the network, depending on this peer's role.
 */
#include "game/items/TreasureBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/items/ItemData.h"
#include "game/items/SpawnPlacement.h"

namespace gorrim {

Vec3 TreasureBox::DetectGround(Vec3 position) {
  if (auto ground = spawn::GroundBelow(world(), position, &transform())) return *ground + Offset;
  return position;
}

GameObject* TreasureBox::Spawn() {
  if (Item.empty()) return nullptr;
  World& w = world();
  const Ref<ItemData>& pick = Item[static_cast<size_t>(w.random().Range(0, static_cast<int>(Item.size())))];
  if (!pick) return nullptr;
  // The ray starts one unit up, so a box whose origin lies level with the floor can still hit it.
  // Over a hole the loot appears at that raised point.
  const Vec3 at = DetectGround(transform().position() + math::kUp);
  Network* net = w.findSystem<Network>();
  if (net && net->isClient()) return nullptr;
  if (net && net->isServer()) return net->Instantiate(pick->gameObject(), at, math::kIdentity, kLootGroup);
  return &w.Instantiate(pick->gameObject(), at, math::kIdentity);
}

}  // namespace gorrim
