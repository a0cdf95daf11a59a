#pragma once
// An ordered list of pages (panels) of which at most one is current. Opening a page closes
// all the others with their closing animation; a closing page's object is deactivated once
// its Animator reaches the state "Closing" (at once when it has no animator or a disabled
// one), so a closing page still counts as open until then.
//
// The lobby's menu and the HUD canvas derive from it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/PanelInstance.h"

namespace gorrim {

class Animator;

class PanelsManager : public Component {
 public:
  std::vector<Ref<PanelInstance>> Pages;
  Ref<PanelInstance> currentPanel;

  // Opens `page`, remembering the current panel as its PanelBefore.
  void OpenPanel(PanelInstance* page);
  // OpenPanel of the first page whose object has that name; nothing when none has.
  void OpenPanelByName(const std::string& name);
  // Like OpenPanelByName, leaving the page's PanelBefore as it was.
  void OpenPanelByNameNoPreviousSave(const std::string& name);
  // Closes the page when it is current (false), else opens it (true); false when no page
  // has that name.
  bool TogglePanelByName(const std::string& name);
  // The named page's object is active (also while it is closing); false when none matches.
  bool IsPanelOpened(const std::string& name) const;
  void ClosePanelByName(const std::string& name);
  void ClosePanel(PanelInstance* page);
  // Back to the current panel's PanelBefore (links unchanged: repeated calls walk the chain).
  void OpenPreviousPanel();
  // Starts closing every page.
  void CloseAllPanels();
  // Deactivates every page's object at once, without animation.
  void DisableAllPanels();
  // CloseAllPanels on every live PanelsManager.
  void CloseAllPanelsInTheScene();
  // Deactivates `page` once its closing animation has finished.
  Routine DisablePanelDeleyed(Ref<PanelInstance> page);

  PanelInstance* FindPage(const std::string& name) const;

  // Opens the first page.
  void OnCreate() override;

 protected:
  static Animator* UsableAnimator(PanelInstance& page);
  void Show(PanelInstance& page);
};

}  // namespace gorrim
