#pragma once
// Plays a row of slides by itself: each of `slides` is shown for `secondsPerSlide` and then
// hidden, which uncovers the next (list them top one first); any key, mouse button or new
// touch moves on at once (with `advanceOnInput`). When the last slide is hidden, or when
// every slide was hidden by something else (a skip button), it calls each onFinished action
// in order, once, and stops. A slide hidden from outside is passed over. The clock is the
// game's frame time, so a headless run plays the slides in the same frames.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiAction.h"

namespace gorrim {

class GameObject;

class SlideShow : public Component {
 public:
  std::vector<Ref<GameObject>> slides;
  float secondsPerSlide = 4.0f;
  bool advanceOnInput = true;
  std::vector<UiAction> onFinished;

  bool finished() const { return finished_; }
  // Hides the slide shown now and moves to the next one (the input and the clock call it).
  void Next();

  void OnUpdate() override;

 private:
  // The first slide still shown, or slides.size() when none is.
  size_t Current() const;
  void Finish();

  float shownFor_ = 0.0f;
  size_t current_ = 0;
  bool finished_ = false;
};

}  // namespace gorrim
