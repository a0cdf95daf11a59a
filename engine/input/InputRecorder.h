#pragma once
// Writes the input a world applies, frame by frame, as a ScriptedInput timeline, so that a
// run can be replayed: each event is stamped with the game time of the frame that applied
// it, relative to the start of the recording.
#include "engine/input/ScriptedInput.h"

namespace gorrim {

class InputRecorder {
 public:
  explicit InputRecorder(double startTime) : startTime_(startTime) {}
  void Record(double frameTime, const InputEvent& e) { timeline_.Add(frameTime - startTime_, e); }
  const ScriptedInput& timeline() const { return timeline_; }
  ScriptedInput Take() { return std::move(timeline_); }

 private:
  double startTime_;
  ScriptedInput timeline_;
};

}  // namespace gorrim
