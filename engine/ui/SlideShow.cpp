/*
 * Looks up the shown slide from the objects' active flags on every update, so the show follows
 * changes made elsewhere. OnUpdate counts frame time and calls Next on input or timeout; Next
 * hides the slide and calls Finish when none is left.
 */
#include "engine/ui/SlideShow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace gorrim {

size_t SlideShow::Current() const {
  // Empty references are passed over like hidden slides.
  for (size_t i = 0; i < slides.size(); ++i)
    if (const GameObject* s = slides[i].get(); s && s->activeSelf()) return i;
  return slides.size();
}

void SlideShow::Finish() {
  // Set before the actions run, so an action that calls Next returns at once instead of finishing
  // again.
  finished_ = true;
  for (const UiAction& a : onFinished) a.Invoke();
}

void SlideShow::Next() {
  if (finished_) return;
  const size_t i = Current();
  if (i < slides.size()) slides[i]->SetActive(false);
  // Time beyond secondsPerSlide is dropped, not carried over.
  shownFor_ = 0.0f;
  if (Current() >= slides.size()) Finish();
}

void SlideShow::OnUpdate() {
  if (finished_) return;
  const size_t i = Current();
  if (i >= slides.size()) {
    Finish();
    return;
  }
  if (i != current_) {  // a slide was hidden from outside: the next one gets its full time
    current_ = i;
    shownFor_ = 0.0f;
  }
  bool input = false;
  if (advanceOnInput)
    if (const Input* in = world().findSystem<Input>()) {
      input = in->anyKeyDown();
      for (const Touch& t : in->touches()) input = input || t.phase == TouchPhase::Began;
    }
  shownFor_ += world().deltaTime();
  if (input || shownFor_ >= secondsPerSlide) {
    Next();
    current_ = Current();
  }
}

}  // namespace gorrim
