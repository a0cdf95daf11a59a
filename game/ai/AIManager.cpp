/*
 * Keeps one record per requested tag, refills the records from the scene on a timer and hands out
 * the live objects on request.
 */
#include "game/ai/AIManager.h"

#include "engine/core/World.h"

namespace gorrim {

void AIManager::OnStart() {
  // Tags passed to Searching before this runs are lost.
  TargetObject.clear();
  timeTemp = world().time();
}

void AIManager::OnUpdate() {
  const float now = world().time();
  if (now < timeTemp + LoopInterval) return;
  Refresh();
  // Counting from now means a long frame causes one refresh, not several.
  timeTemp = now;
}

void AIManager::Refresh() {
  for (AITarget& record : TargetObject) {
    std::vector<GameObject*> found = world().FindGameObjectsWithTag(record.Tag);
    if (found.empty()) continue;  // the last objects found are kept
    record.Targets.assign(found.begin(), found.end());
  }
}

void AIManager::Searching(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    // Also catches a tag repeated within the same call.
    if (checking(tag)) continue;
    world().log().Info("Add new target");
    TargetObject.push_back(AITarget{tag, {}});
  }
}

bool AIManager::checking(std::string_view tag) const {
  for (const AITarget& record : TargetObject)
    if (record.Tag == tag) return true;
  return false;
}

std::optional<std::vector<GameObject*>> AIManager::GetTargets(std::string_view targettag) const {
  for (const AITarget& record : TargetObject) {
    if (record.Tag != targettag) continue;
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& t : record.Targets)
      if (t) out.push_back(t.get());
    // A known tag without live targets gives an empty list; nullopt means an unknown tag.
    return out;
  }
  return std::nullopt;
}

}  // namespace gorrim
