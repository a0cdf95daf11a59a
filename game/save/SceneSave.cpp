#include "game/save/SceneSave.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemText.h"
#include "game/items/ObjectPlacing.h"
#include "game/items/ObjectSpawn.h"
#include "game/save/SaveText.h"

namespace gorrim {

namespace {

constexpr std::string_view kIdSuffix = "OBJID";
constexpr std::string_view kUidSuffix = "OBJUID";
constexpr std::string_view kPositionSuffix = "OBJPOS";
constexpr std::string_view kRotationSuffix = "OBJROT";

std::string LevelKey(const World& world, std::string_view suffix) { return world.activeSceneName() + std::string(suffix); }

// Stores `value` unless the key already holds it: an unchanged level costs no disk write.
void StoreIfChanged(const std::string& key, const std::string& value) {
  if (!prefs::HasKey(key) || prefs::GetString(key) != value) prefs::SetString(key, value);
}

Quat RotationOf(std::string_view entry) {
  const std::vector<std::string_view> parts = item_text::Split(entry, ',');
  if (parts.size() < 4) return math::kIdentity;
  Quat q(save_text::ParseFloatOrZero(parts[3]), save_text::ParseFloatOrZero(parts[0]), save_text::ParseFloatOrZero(parts[1]),
         save_text::ParseFloatOrZero(parts[2]));
  // An all-zero (or vanishing) quaternion turns nothing into anything: it is no rotation,
  // and the object stands upright instead.
  const float length = glm::length(q);
  if (!(length > 1e-6f)) return math::kIdentity;
  return q / length;
}

Vec3 PositionOf(std::string_view entry) {
  const std::vector<std::string_view> parts = item_text::Split(entry, ',');
  if (parts.size() < 3) return Vec3(0.0f);
  return Vec3(save_text::ParseFloatOrZero(parts[0]), save_text::ParseFloatOrZero(parts[1]),
              save_text::ParseFloatOrZero(parts[2]));
}

}  // namespace

bool SceneSave::Authoritative() const { return !world().system<Network>().isClient(); }

void SceneSave::OnStart() {
  itemManager_ = world().FindObjectOfType<ItemManager>();
  timeTemp_ = world().time();
}

void SceneSave::OnUpdate() {
  if (!Authoritative() || !AutoSave || !(world().time() > timeTemp_ + SaveInterval)) return;
  SaveObjectPlacing();
  timeTemp_ = world().time();
}

void SceneSave::SaveObjectPlacing() {
  if (!Authoritative()) return;
  std::string ids, uids, positions, rotations;
  for (ObjectPlacing* placed : world().FindObjectsOfType<ObjectPlacing>()) {
    if (placed->gameObject().destroyPending()) continue;  // gone at the end of this frame
    const Transform& t = placed->transform();
    ids.append(placed->ItemID).append(",");
    uids.append(placed->ItemUID).append(",");
    positions.append(save_text::FormatVector(t.position())).append("|");
    rotations.append(save_text::FormatQuaternion(t.rotation())).append("|");
  }
  StoreIfChanged(LevelKey(world(), kIdSuffix), ids);
  StoreIfChanged(LevelKey(world(), kUidSuffix), uids);
  StoreIfChanged(LevelKey(world(), kPositionSuffix), positions);
  StoreIfChanged(LevelKey(world(), kRotationSuffix), rotations);
  prefs::Save();
}

void SceneSave::LevelLoaded() {
  if (!ClearEveryplay) LoadObjectPlacing();
}

void SceneSave::LoadObjectPlacing() {
  // A level that brings its own session asks for the restore while it loads, before this
  // component's first frame.
  if (!itemManager_) itemManager_ = world().FindObjectOfType<ItemManager>();
  ItemManager* catalog = itemManager_.get();
  if (!Authoritative() || !catalog) return;
  const std::string ids = prefs::GetString(LevelKey(world(), kIdSuffix));
  const std::string uids = prefs::GetString(LevelKey(world(), kUidSuffix));
  const std::string positions = prefs::GetString(LevelKey(world(), kPositionSuffix));
  const std::string rotations = prefs::GetString(LevelKey(world(), kRotationSuffix));
  const std::vector<std::string_view> idList = item_text::Split(ids, ',');
  const std::vector<std::string_view> uidList = item_text::Split(uids, ',');
  const std::vector<std::string_view> positionList = item_text::Split(positions, '|');
  const std::vector<std::string_view> rotationList = item_text::Split(rotations, '|');

  std::unordered_set<std::string> present;
  for (ObjectPlacing* placed : world().FindObjectsOfType<ObjectPlacing>())
    if (!placed->ItemUID.empty()) present.insert(placed->ItemUID);

  for (size_t i = 0; i < idList.size(); ++i) {
    if (idList[i].empty()) continue;
    const std::string uid(i < uidList.size() ? uidList[i] : std::string_view());
    if (!uid.empty() && !present.insert(uid).second) continue;
    const Vec3 position = i < positionList.size() ? PositionOf(positionList[i]) : Vec3(0.0f);
    const Quat rotation = i < rotationList.size() ? RotationOf(rotationList[i]) : math::kIdentity;
    const std::string id(idList[i]);
    GameObject* made = catalog->DirectPlacingObject(id, uid, position, rotation);
    if (!made) continue;
    // The object keeps who it is: the unique identifier names the storage of a box built on
    // it, and the next save writes it again. A catalog item whose placing makes a spawn
    // marker hands both to the object the marker turns into.
    if (auto* marker = made->GetComponent<ObjectSpawn>()) {
      marker->SetItemID(id);
      marker->SetItemUID(uid);
    } else if (auto* placed = made->GetComponent<ObjectPlacing>()) {
      placed->SetItemID(id);
      placed->SetItemUID(uid);
    }
  }
}

void SceneSave::ClearObjectPlacing() {
  prefs::SetString(LevelKey(world(), kIdSuffix), "");
  prefs::SetString(LevelKey(world(), kPositionSuffix), "");
  prefs::SetString(LevelKey(world(), kRotationSuffix), "");
  prefs::Save();
}

}  // namespace gorrim
