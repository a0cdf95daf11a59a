/*
 * Keeps look sensitivity and the frame-rate switch in step with the preference store, and applies
 * a music volume. SensMaster's handlers write the store at once; OnUpdate first takes over changes
 * made elsewhere, then sets labels and controller. VolumeSettings stands apart and touches no
 * stored key.
 */
#include "game/menus/SensMaster.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/characters/FPSController.h"

namespace gorrim {

namespace {
constexpr const char* kSens = "sensdata";
constexpr const char* kShowFps = "showfps";
}  // namespace

// Compares exactly, so a level between two steps, such as 2.5, gives -1 and OnUpdate leaves the
// controller alone.
float SensMaster::LevelSensitivity(float level) {
  if (level == 1) return 0.15f;
  if (level == 2) return 0.25f;
  if (level == 3) return 0.4f;
  if (level == 4) return 0.5f;
  if (level == 5) return 0.6f;
  return -1;
}

void SensMaster::ShowLevel() {
  if (Slider* s = slider.get()) s->value = sensx;
  if (Slider* s = slider2.get()) s->value = sensx;
}

void SensMaster::OnCreate() {
  if (prefs::HasKey(kSens)) {
    sensx = storedSens_ = prefs::GetFloat(kSens, 3);
    ShowLevel();
  } else {
    sensx = 3;
    // Matches no level of the table, so the first one stored by another component counts as a
    // change.
    storedSens_ = -1;
  }
  mode = storedFps_ = prefs::HasKey(kShowFps);
}

void SensMaster::FollowStore() {
  const bool fps = prefs::HasKey(kShowFps);
  if (fps != storedFps_) mode = storedFps_ = fps;
  // Without a stored level sensx keeps its current value.
  if (!prefs::HasKey(kSens)) return;
  const float level = prefs::GetFloat(kSens, 3);
  if (level == storedSens_) return;
  sensx = storedSens_ = level;
  ShowLevel();
}

void SensMaster::OnUpdate() {
  FollowStore();
  if (GameObject* fps = textfps.get()) fps->SetActive(mode);
  const char* label = mode ? "ON" : "OFF";
  if (Text* t = textshow.get()) t->text = label;
  if (Text* t = textshow2.get()) t->text = label;
  if (!player) {
    player = world().FindObjectOfType<FPSController>();
    return;
  }
  const float s = LevelSensitivity(sensx);
  if (s < 0) return;
  // Level 4 gives 0.5 * 37.5 = 18.75 on both axes.
  player->sensitivityX = player->sensitivityY = s * LookScale;
}

void SensMaster::Sensitivity(float levelsens) {
  if (Slider* a = slider.get())
    if (Slider* b = slider2.get()) b->value = a->value;
  Sensitivity2(levelsens);
}

void SensMaster::Sensitivity2(float levelsens) {
  // Recording the own write keeps FollowStore from treating it as someone else's change.
  sensx = storedSens_ = levelsens;
  prefs::SetFloat(kSens, sensx);
}

void SensMaster::Showfps() {
  // Reads mode before it flips: on means the key exists and has to go.
  if (mode) prefs::DeleteKey(kShowFps);
  else prefs::SetFloat(kShowFps, 1);
  mode = !mode;
  storedFps_ = mode;
}

void SensMaster::AskDeletePrefs() {
  if (GameObject* c = confirm.get()) c->SetActive(true);
}

void SensMaster::CancelDeletePrefs() {
  if (GameObject* c = confirm.get()) c->SetActive(false);
}

void SensMaster::DeletePrefs() {
  prefs::DeleteAll();
  prefs::Save();
  world().log().Info("All stored data was erased");
  CancelDeletePrefs();
}

void VolumeSettings::OnCreate() { audioSrc_ = gameObject().GetComponent<AudioSource>(); }

void VolumeSettings::OnUpdate() {
  if (AudioSource* src = audioSrc_.get()) src->volume = musicVolume_;
}

}  // namespace gorrim
