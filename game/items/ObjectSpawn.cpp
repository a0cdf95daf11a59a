#include "game/items/ObjectSpawn.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/items/ItemNames.h"

namespace gorrim {

namespace {
// 1970-01-01 08:00:00 UTC: the epoch of the identity's first part.
constexpr int64_t kEpochOffsetSeconds = 8 * 3600;
}  // namespace

void ObjectSpawn::GenItemUID() { ItemUID = GetUniqueID(); }

std::string ObjectSpawn::GetUniqueID() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count() - kEpochOffsetSeconds;
  auto micros = static_cast<int64_t>(world().clock().realtimeSinceStartup * 1000000.0);
  int32_t random = world().random().Range(0, 1000000000);
  return fmt::format("{:X}-{:X}-{:X}", seconds, micros, random);
}

void ObjectSpawn::OnStart() {
  Network& net = world().system<Network>();
  if (GameObject* tmpl = Item.get()) {
    Vec3 position = transform().position();
    Quat rotation = transform().rotation();
    GameObject* placed = nullptr;
    if (net.isOffline()) {
      placed = &world().Instantiate(*tmpl, position, rotation);
    } else if (net.isServer()) {
      if (ItemUID.empty()) ItemUID = GetUniqueID();
      placed = net.Instantiate(*tmpl, position, rotation, Group);
    }
    if (placed) {
      placed->SendMessage(kSetItemID, ItemID);
      placed->SendMessage(kSetItemUID, ItemUID);
    }
  }
  // A marker made through the network is removed by its owner or the host; a client leaves
  // a host-owned marker to the host.
  NetworkView* view = gameObject().GetComponent<NetworkView>();
  if (net.isClient() && view && !view->isMine()) return;
  net.Destroy(gameObject());
}

}  // namespace gorrim
