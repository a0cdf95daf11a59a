#include "game/scenario/FirstLaunch.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

namespace {
void Hide(const Ref<GameObject>& go) {
  if (go) go->SetActive(false);
}
}  // namespace

void FirstLaunch::OnCreate() {
  // The menu scene loads again each time the player comes back to it; the slides belong to
  // the start of the game, not to every visit.
  bool& played = world().system<Run>().introPlayed;
  if (played) {
    Skip();
    return;
  }
  played = true;
  if (prefs::HasKey(scenario::kFirstLaunchKey)) {
    if (skipper) skipper->SetActive(true);
    StartRoutine(TimeClose());
    return;
  }
  Hide(skipper);
  prefs::SetString(scenario::kFirstLaunchKey, scenario::kFirstLaunchValue);
  world().log().Info(scenario::kFirstLaunchLine);
}

Routine FirstLaunch::TimeClose() {
  co_await WaitForSeconds(kSkipOffered);
  Hide(skipper);
}

void FirstLaunch::Skip() {
  Hide(slider1);
  Hide(slider2);
  Hide(slider3);
  Hide(skipper);
}

void FirstLaunch::SaveDateDelete() { prefs::DeleteAll(); }

}  // namespace gorrim
