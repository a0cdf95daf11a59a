/*
 * Polls the stored value every frame, so a change made while the menu is open reaches the button
 * without a reload.
 */
#include "game/scenario/ChaptersSave.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void ChaptersSave::OnCreate() { prefs::Save(); }

void ChaptersSave::OnUpdate() {
  // Tested first so that a missing key is not taken for a stored number.
  if (!ButtonChapter2 || !prefs::HasKey(scenario::kChapter2Key)) return;
  int32_t unlocked = prefs::GetInt(scenario::kChapter2Key);
  if (unlocked == 1) ButtonChapter2->SetActive(true);
  else if (unlocked == 0) ButtonChapter2->SetActive(false);
}

}  // namespace gorrim
