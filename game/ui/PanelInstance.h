#pragma once
// A page of a PanelsManager, known by its object's name. An Animator on the same object
// may drive it: bool parameter "Open" (true while shown) and a state "Closing", reached once
// the page has finished closing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class PanelInstance : public Component {
 public:
  // The panel that was current when this one was opened by OpenPanel / OpenPanelByName.
  Ref<PanelInstance> PanelBefore;
};

}  // namespace gorrim
