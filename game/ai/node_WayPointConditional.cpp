/*
 * Matches the number keys against waypoint names and records the chosen object; a key whose word
 * matches nothing leaves the earlier choice and flag as they were.
 */
#include "game/ai/node_WayPointConditional.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/input/Input.h"

namespace gorrim {

void node_WayPointConditional::OnUpdate() {
  if (!atThisWayPoint) return;
  static constexpr std::array<std::pair<KeyCode, std::string_view>, 4> kChoices{{
      {KeyCode::Alpha1, "red"},
      {KeyCode::Alpha2, "blue"},
      {KeyCode::Alpha3, "orange"},
      {KeyCode::Alpha4, "green"},
  }};
  for (const auto& [key, word] : kChoices) {
    if (!input::GetKeyDown(key)) continue;
    for (const Ref<GameObject>& w : thingsWayPoints) {
      // Entries may be null or this very waypoint, which cannot be chosen as its own successor.
      if (!w || w.get() == &gameObject()) continue;
      auto* c = w->GetComponent<node_WayPointConditional>();
      if (c && c->wayPointName == word) {
        nextWayPointConditional = w;
        moveToNextWayPoint = true;
      }
    }
  }
}

}  // namespace gorrim
