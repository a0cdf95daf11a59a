// The item list text of an inventory: "ids|counts|tags|shortcuts", each value followed by
// ",". Saves and peers supply it, so a text is checked whole before the inventory changes.
#include <fmt/format.h>

#include <limits>
#include <unordered_map>

#include "engine/core/World.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemText.h"

namespace gorrim {

std::string CharacterInventory::GetItemDataText() const {
  std::string ids, counts, tags, shortcuts;
  for (const ItemCollectorPtr& slot : Items) {
    if (!slot->Item) continue;
    ids += slot->Item->ItemID + ",";
    counts += std::to_string(slot->Num) + ",";
    tags += std::to_string(slot->NumTag) + ",";
    shortcuts += std::to_string(slot->Shortcut) + ",";
  }
  return ids + "|" + counts + "|" + tags + "|" + shortcuts;
}

void CharacterInventory::SetItemsFromText(std::string_view text) {
  ItemManager* catalog = world().FindObjectOfType<ItemManager>();
  if (!catalog) return;
  auto refuse = [&](std::string_view why) {
    world().log().Warning(
        fmt::format("Inventory of '{}': item list \"{}\" not applied: {}", gameObject().name, item_text::Clip(text), why));
  };
  // Adding goes through the registry's catalog; without it every entry would be lost after
  // the inventory was emptied.
  if (!Catalog()) return refuse("no item catalog is registered");
  std::vector<std::string_view> sections = item_text::Split(text, '|');
  if (sections.size() < 4) return refuse("it needs four sections separated by '|'");
  // Every value is followed by ",", so the empty part after the last one is no value.
  auto values = [](std::string_view section) {
    std::vector<std::string_view> parts = item_text::Split(section, ',');
    if (parts.back().empty()) parts.pop_back();
    return parts;
  };
  std::vector<std::string_view> ids = values(sections[0]);
  std::vector<std::string_view> counts = values(sections[1]);
  std::vector<std::string_view> tags = values(sections[2]);
  std::vector<std::string_view> shortcuts = values(sections[3]);

  struct Entry {
    ItemData* tmpl;
    int32_t count, tag, shortcut;
  };
  std::vector<Entry> entries;
  auto number = [](std::string_view s) {
    int32_t v = 0;
    return item_text::ParseInt32(s, v) ? v : 0;
  };
  // What the restored inventory will hold, to refuse a text that cannot be applied whole.
  std::unordered_map<std::string, int64_t> stacks;
  int64_t slots = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].empty()) continue;
    if (i >= counts.size() || i >= tags.size() || i >= shortcuts.size())
      return refuse(fmt::format("entry {} has no count, tag or shortcut", i));
    ItemData* tmpl = catalog->GetItemDataByID(ids[i]);
    if (!tmpl) continue;
    Entry e{tmpl, number(counts[i]), number(tags[i]), number(shortcuts[i])};
    if (e.count > 0) {
      if (tmpl->Stack) {
        auto [it, added] = stacks.try_emplace(tmpl->ItemID, 0);
        if (added) ++slots;
        it->second += e.count;
        if (it->second > std::numeric_limits<int32_t>::max())
          return refuse(fmt::format("the units of {} exceed {}", tmpl->ItemID, std::numeric_limits<int32_t>::max()));
      } else {
        slots += e.count;
      }
      if (slots > kMaxSlots) return refuse(fmt::format("it needs more than {} slots", kMaxSlots));
    }
    entries.push_back(e);
  }

  RemoveAllItem();
  for (const Entry& e : entries) AddItemByItemDataNoLimit(e.tmpl, e.count, e.tag, e.shortcut);
  for (const ItemCollectorPtr& slot : Items) slot->Active = true;
}

void CharacterInventory::SetupStarterItem() {
  int32_t shortcut = 0;
  for (const ItemDataPackage& package : StarterItems) {
    if (!package.item) continue;
    AddItemByItemData(package.item.get(), package.Num, -1, shortcut);
    ++shortcut;
  }
}

}  // namespace gorrim
