#pragma once
// A registry of targets by tag, refreshed every LoopInterval seconds: each record keeps the
// objects that carried its tag at the last refresh that found any.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/AITarget.h"

namespace gorrim {

class AIManager : public Component {
 public:
  std::vector<AITarget> TargetObject;
  float timeTemp = 0;
  float LoopInterval = 0.1f;

  // Adds a record for each tag that has none yet (logs "Add new target" for each).
  void Searching(const std::vector<std::string>& tags);
  // Whether a record with exactly this tag exists.
  bool checking(std::string_view tag) const;
  // The targets of the first record with this tag, or none.
  std::optional<std::vector<GameObject*>> GetTargets(std::string_view targettag) const;
  // Fills every record from the scene now.
  void Refresh();

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
