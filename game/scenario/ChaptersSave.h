#pragma once
// Guards the menu's chapter-2 button: every frame, a stored "chapter2" of 1 shows
// `ButtonChapter2` and 0 hides it; any other value, or no key at all, leaves the button as
// the scene made it. When created it writes the store to disk.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class ChaptersSave : public Component {
 public:
  Ref<GameObject> ButtonChapter2;

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace gorrim
