/*
 * Keeps one current page among several and switches between them by closing every page and then
 * showing the chosen one. Opening links the page to the one before it, which gives a chain to walk
 * back along. Closing is spread over frames: the animator's flag is cleared at once, while a
 * routine waits for the animation to end before it deactivates the object.
 */
#include "game/ui/PanelsManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

namespace {
// These strings must match the parameter and state names in the pages' animator controllers.
constexpr const char* kOpen = "Open";
constexpr const char* kClosing = "Closing";
}  // namespace

Animator* PanelsManager::UsableAnimator(PanelInstance& page) {
  Animator* a = page.gameObject().GetComponent<Animator>();
  return a && a->isActiveAndEnabled() ? a : nullptr;
}

PanelInstance* PanelsManager::FindPage(const std::string& name) const {
  for (const Ref<PanelInstance>& p : Pages)
    if (PanelInstance* page = p.get(); page && page->gameObject().name == name) return page;
  return nullptr;
}

void PanelsManager::Show(PanelInstance& page) {
  if (Animator* a = UsableAnimator(page)) a->SetBool(kOpen, true);
  page.gameObject().SetActive(true);
}

void PanelsManager::OpenPanel(PanelInstance* page) {
  if (!page) return;
  // Must precede the next line, or the page would be linked to itself instead of to its
  // predecessor.
  page->PanelBefore = currentPanel;
  currentPanel = page;
  CloseAllPanels();
  // Comes after CloseAllPanels because that also clears the open flag on this page when it is in
  // the list.
  Show(*page);
}

void PanelsManager::OpenPanelByName(const std::string& name) { OpenPanel(FindPage(name)); }

void PanelsManager::OpenPanelByNameNoPreviousSave(const std::string& name) {
  PanelInstance* page = FindPage(name);
  if (!page) return;
  currentPanel = page;
  CloseAllPanels();
  Show(*page);
}

// An unknown name and a page just closed both give false, so the result means only "was opened by
// this call".
bool PanelsManager::TogglePanelByName(const std::string& name) {
  PanelInstance* page = FindPage(name);
  if (!page) return false;
  if (currentPanel.get() == page) {
    ClosePanel(page);
    return false;
  }
  OpenPanel(page);
  return true;
}

bool PanelsManager::IsPanelOpened(const std::string& name) const {
  const PanelInstance* page = FindPage(name);
  return page && page->gameObject().activeSelf();
}

void PanelsManager::ClosePanelByName(const std::string& name) { ClosePanel(FindPage(name)); }

void PanelsManager::ClosePanel(PanelInstance* page) {
  if (!page) return;
  currentPanel.reset();
  if (Animator* a = UsableAnimator(*page)) a->SetBool(kOpen, false);
  StartRoutine(DisablePanelDeleyed(page));
}

void PanelsManager::OpenPreviousPanel() {
  PanelInstance* current = currentPanel.get();
  PanelInstance* before = current ? current->PanelBefore.get() : nullptr;
  if (!before) return;
  // The links are not rewritten here. With A, B and C opened in that order, C points to B and B to
  // A, so two calls made from C end at A.
  CloseAllPanels();
  Show(*before);
  currentPanel = before;
}

void PanelsManager::CloseAllPanels() {
  const std::vector<Ref<PanelInstance>> pages = Pages;  // a page's handlers may edit the list
  for (const Ref<PanelInstance>& p : pages) {
    PanelInstance* page = p.get();
    if (!page) continue;
    if (Animator* a = UsableAnimator(*page)) a->SetBool(kOpen, false);
    // Pages that are already inactive get no routine, as there is nothing left to deactivate.
    if (page->isActiveAndEnabled()) StartRoutine(DisablePanelDeleyed(page));
  }
}

// Leaves currentPanel and the animators' open flags as they are; only the objects are switched
// off.
void PanelsManager::DisableAllPanels() {
  for (const Ref<PanelInstance>& p : Pages)
    if (PanelInstance* page = p.get()) page->gameObject().SetActive(false);
}

void PanelsManager::CloseAllPanelsInTheScene() {
  for (PanelsManager* m : world().FindObjectsOfType<PanelsManager>()) m->CloseAllPanels();
}

Routine PanelsManager::DisablePanelDeleyed(Ref<PanelInstance> page) {
  PanelInstance* p = page.get();
  if (!p) co_return;
  Animator* anim = p->gameObject().GetComponent<Animator>();
  // Without a running animator the closing state would never be reached, so the page goes off
  // without waiting.
  if (!anim || !anim->enabled()) {
    p->gameObject().SetActive(false);
    co_return;
  }
  // Held as a Ref, and read again after each wait, because either object can be destroyed between
  // frames.
  Ref<Animator> animator(anim);
  for (;;) {
    co_await EndOfFrame();
    p = page.get();
    Animator* a = animator.get();
    if (!p || !a) co_return;  // the page or its animator went away: nothing left to close
    // Being in the closing state is not enough while a transition is still blending; the page
    // stays active until that has ended too.
    if (a->isActiveAndEnabled() && !a->IsInTransition() && a->GetCurrentStateName() == kClosing) {
      p->gameObject().SetActive(false);
      co_return;
    }
  }
}

void PanelsManager::OnCreate() {
  if (!Pages.empty()) OpenPanel(Pages.front().get());
}

}  // namespace gorrim
