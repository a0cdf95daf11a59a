/*
 * Carries a list of inventory slots through the world and across the network as text. When the
 * backpack starts online, its owner sends the text from ContentText; GetItem on the other peers
 * splits it, looks each identifier up in the catalog and rebuilds the slots through AddItem.
 * Pickup then empties the list into the character's inventory and removes the backpack.
 */
#include "game/items/ItemBackpack.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemManager.h"

namespace gorrim {

namespace {

// Keeps empty pieces, so "a,b," gives "a", "b" and "", and an empty text gives one empty piece.
// The views point into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// The whole piece must be a number that fits: "-1" gives -1, while "12x", an empty piece or an
// overflowing value gives 0.
int32_t ParseOrZero(std::string_view s) {
  int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

}  // namespace

// Inactive slots, and any beyond kMaxSlots, are dropped without a log line.
void ItemBackpack::AddItem(const ItemCollector& collector) {
  if (!collector.Active || Items.size() >= kMaxSlots) return;
  Items.push_back(std::make_shared<ItemCollector>(collector));
}

// Two units of FL3 with tag -1 and one FL0 with tag 30 give "FL3,FL0,|2,1,|-1,30,". A slot without
// an item is left out of all three sections, which keeps their positions aligned.
std::string ItemBackpack::ContentText() const {
  std::string ids, nums, tags;
  for (const ItemCollectorPtr& slot : Items) {
    if (!slot || !slot->Item) continue;
    ids += slot->ItemID() + ",";
    nums += std::to_string(slot->Num) + ",";
    tags += std::to_string(slot->NumTag) + ",";
  }
  return ids + "|" + nums + "|" + tags;
}

void ItemBackpack::OnStart() {
  ItemData::OnStart();
  const Network* net = world().findSystem<Network>();
  NetworkView* view = networkViewer.get();
  if (!view || !view->isMine() || !net || net->isOffline()) return;
  const std::string text = ContentText();
  world().log().Info("Copy " + text);
  view->RPC(kGetItemRpc, RpcTarget::Others, text);
}

bool ItemBackpack::GetItem(std::string text) {
  ItemManager* catalog = world().FindObjectOfType<ItemManager>();
  if (!catalog) return false;
  world().log().Info("Get itemlist : " + text);
  const std::vector<std::string_view> sections = Split(text, '|');
  if (sections.size() < 3) {
    world().log().Warning("Backpack content refused: fewer than three sections");
    return false;
  }
  const std::vector<std::string_view> ids = Split(sections[0], ',');
  const std::vector<std::string_view> nums = Split(sections[1], ',');
  const std::vector<std::string_view> tags = Split(sections[2], ',');
  // The comma after the last identifier yields one extra empty piece, hence the + 1. All refusals
  // happen before the loop, so a refused text leaves Items untouched.
  if (nums.size() < ids.size() || tags.size() < ids.size() || ids.size() > kMaxSlots + 1) {
    world().log().Warning("Backpack content refused: a count or tag list is shorter than the item list");
    return false;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].empty()) continue;
    ItemCollector slot;
    // An unknown identifier gives no item and index -1; the slot is still added, but ContentText
    // and Pickup pass over it.
    slot.Item = catalog->GetItemDataByID(ids[i]);
    slot.Index = catalog->GetIndexByID(ids[i]);
    slot.Num = ParseOrZero(nums[i]);
    slot.NumTag = ParseOrZero(tags[i]);
    slot.Shortcut = -1;
    // AddItem ignores slots whose Active is false, which is the default.
    slot.Active = true;
    AddItem(slot);
  }
  return true;
}

void ItemBackpack::Pickup(CharacterSystem* character) {
  CharacterInventory* inv = CharacterInventory::Of(character);
  if (!inv) return;
  for (const ItemCollectorPtr& slot : Items) {
    if (!slot || !slot->Item) continue;
    world().log().Info("Pick up " + slot->Item->ToString() + "Num tag " + std::to_string(slot->NumTag));
    inv->AddItemByItemData(slot->Item.get(), slot->Num, slot->NumTag, -1);
  }
  // Cleared before the removal because on a client the copy stays until the host removes it; a
  // second Pickup in that time finds no slots to give.
  Items.clear();
  RemoveItem();
}

}  // namespace gorrim
