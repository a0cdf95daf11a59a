/*
 * Lays out the canvases, draws them, and turns mouse and touch state into events for their
 * components. Walk goes through the active hierarchy and either draws each graphic or lists it
 * with its screen rectangle. OnInput lists the targets once, then passes them to UpdatePointer for
 * the mouse and each finger, which finds the hit, lets Hover send exits and enters, and sends the
 * press, drag and release events through FindHandler and Deliver. What a pointer pressed, drags
 * and hovers stays in pointers_ between frames, held by Ref because a handler may remove objects.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace gorrim {

namespace {

constexpr int kMousePointer = -1;

Rect ScreenBounds() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// A root canvas's rectangle in its own pixels and the map from those to the screen.
Rect CanvasBounds(float scale) {
  // A 1920 by 1080 screen at scale 2 lays out in 960 by 540 canvas pixels, which CanvasSpace
  // multiplies by 2 again.
  const Rect s = ScreenBounds();
  return {0, 0, s.width / scale, s.height / scale};
}
UiSpace CanvasSpace(float scale) { return UiSpace{{0, 0}, {0, 0}, {scale, scale}}; }

bool HasCanvasAbove(const GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// Steps one object down: its local rectangle in `parentLocal` and the space its children use.
void Descend(const GameObject& go, const Rect& parentLocal, const UiSpace& space, Rect& local, Rect& screen,
             UiSpace& childSpace) {
  const RectTransform* rt = go.GetComponent<RectTransform>();
  local = rt ? rt->LocalRect(parentLocal) : parentLocal;
  const Vec2 pivotLocal =
      rt ? Vec2{local.x + rt->pivot.x * local.width, local.y + rt->pivot.y * local.height} : Vec2{local.x, local.y};
  const Vec2 s = rt ? rt->scale : Vec2{1, 1};
  // Children are scaled about this object's pivot, and factors multiply down the tree. At canvas
  // scale 2, a rectangle at (100, 50) of 200 by 100 with a centre pivot and scale 1.5 has its
  // pivot at (200, 100), on screen (400, 200), with factor 3, so it covers 600 by 300 from (100,
  // 50).
  childSpace = {pivotLocal, space.Apply(pivotLocal), {space.factor.x * s.x, space.factor.y * s.y}};
  screen = childSpace.Apply(local);
}

}  // namespace

bool UiSystem::Interactable(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool UiSystem::Resolve(const GameObject& go, Rect& local, Rect& screen, UiSpace& childSpace) const {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    // A nested canvas does not end the climb; only the outermost one sets the scale and bounds.
    if (t->gameObject().GetComponent<Canvas>() && !HasCanvasAbove(t->gameObject())) break;
  }
  const Canvas* root = chain.back()->GetComponent<Canvas>();
  if (!root) {
    local = screen = ScreenBounds();
    childSpace = UiSpace{};
    return false;
  }
  const float scale = root->scaleFactor();
  Rect parent = CanvasBounds(scale);
  UiSpace space = CanvasSpace(scale);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    UiSpace next;
    Descend(**it, parent, space, local, screen, next);
    parent = local;
    space = next;
  }
  childSpace = space;
  return true;
}

Rect UiSystem::ScreenRect(const GameObject& go) const {
  Rect local, screen;
  UiSpace space;
  Resolve(go, local, screen, space);
  return screen;
}

Vec2 UiSystem::ScreenToLocal(const GameObject& go, Vec2 p) const {
  Rect local, screen;
  UiSpace space;
  Resolve(go, local, screen, space);
  const float fx = space.factor.x != 0 ? space.factor.x : 1, fy = space.factor.y != 0 ? space.factor.y : 1;
  // Undoes Descend's map, then measures from the rectangle's corner: in the example there, screen
  // point (400, 200) gives (200, 100) - (100, 50) = (100, 50).
  return {space.pivot.x + (p.x - space.origin.x) / fx - local.x, space.pivot.y + (p.y - space.origin.y) / fy - local.y};
}

float UiSystem::CanvasScale(const GameObject& go) const {
  const Canvas* root = nullptr;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root ? root->scaleFactor() : 1.0f;
}

Vec2 UiSystem::LocalSize(const GameObject& go) const {
  Rect local, screen;
  UiSpace space;
  Resolve(go, local, screen, space);
  return {local.width, local.height};
}

void UiSystem::Walk(bool draw, std::vector<Target>* targets) const {
  std::vector<Canvas*> roots;
  for (Canvas* c : world_.FindObjectsOfType<Canvas>())
    if (c->enabled() && !HasCanvasAbove(c->gameObject())) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    const float scale = c->scaleFactor();
    WalkObject(c->gameObject(), CanvasBounds(scale), CanvasSpace(scale), 1.0f, true, true, draw, c->depth, scale, targets);
  }
}

void UiSystem::WalkObject(GameObject& go, const Rect& parentLocal, const UiSpace& space, float alpha, bool blocks,
                          bool interactable, bool draw, int depth, float scale, std::vector<Target>* targets) const {
  if (!go.activeInHierarchy()) return;
  Rect local, screen;
  UiSpace childSpace;
  Descend(go, parentLocal, space, local, screen, childSpace);
  // The three values are by-value parameters, so changes reach this object's subtree but not its
  // siblings. Two nested groups at alpha 0.5 leave 0.25, and a group further down cannot turn
  // blocks or interactable back on.
  for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    blocks = blocks && g->blocksRaycasts;
    interactable = interactable && g->interactable;
  }
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    if (draw) g->Draw(screen, UiDrawContext{&world_.system<Gui>(), alpha, depth, scale});
    if (targets && g->raycastTarget && blocks) targets->push_back({g, screen, interactable});
  }
  // Copied: a Draw must not change the hierarchy, but a list of our own is cheap insurance.
  const std::vector<Transform*> children = go.transform().children();
  for (Transform* ch : children)
    WalkObject(ch->gameObject(), local, childSpace, alpha, blocks, interactable, draw, depth, scale, targets);
}

GameObject* UiSystem::Raycast(Vec2 p) const {
  std::vector<Target> targets;
  Walk(false, &targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.Contains(p)) return &it->graphic->gameObject();
  return nullptr;
}

bool UiSystem::OnGui() {
  Walk(true, nullptr);
  return false;
}

// One matching bit of the mask is enough. CanvasGroup is not looked at, so a non-interactable
// button still takes the press, and Deliver then drops it instead of a parent receiving it.
GameObject* UiSystem::FindHandler(GameObject* go, uint32_t mask) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (UiBehaviour* b : t->gameObject().GetComponents<UiBehaviour>())
      if (b->isActiveAndEnabled() && (b->HandledEvents() & mask)) return &t->gameObject();
  return nullptr;
}

void UiSystem::Deliver(GameObject& go, UiEvent event, PointerEventData& data) {
  // Enter and exit go through even when not interactable, so a group that changes while hovered
  // does not cost the object its exit.
  if (event != kUiEnter && event != kUiExit && !Interactable(go)) return;
  // Receivers are fixed before the first call, since a handler may add or remove components while
  // the list is used.
  std::vector<Ref<UiBehaviour>> receivers;
  for (UiBehaviour* b : go.GetComponents<UiBehaviour>())
    if (b->isActiveAndEnabled() && (b->HandledEvents() & event)) receivers.emplace_back(b);
  for (const Ref<UiBehaviour>& r : receivers) {
    UiBehaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;  // an earlier handler removed it
    switch (event) {
      case kUiEnter: b->OnPointerEnter(data); break;
      case kUiExit: b->OnPointerExit(data); break;
      case kUiDown: b->OnPointerDown(data); break;
      case kUiUp: b->OnPointerUp(data); break;
      case kUiClick: b->OnPointerClick(data); break;
      case kUiBeginDrag: b->OnBeginDrag(data); break;
      case kUiDrag: b->OnDrag(data); break;
      case kUiEndDrag: b->OnEndDrag(data); break;
      case kUiDrop: b->OnDrop(data); break;
    }
  }
}

void UiSystem::Hover(Pointer& p, GameObject* hit) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* go) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
  };
  const std::vector<Ref<GameObject>> old = p.hovered;
  // The new chain is stored before any handler runs. Moving from a button to a label in the same
  // panel sends exit to the button and enter to the label; the panel is in both chains and gets
  // neither.
  p.hovered = chain;
  p.data.pointerEnter = hit;
  for (const Ref<GameObject>& r : old)
    if (GameObject* go = r.get(); go && !contains(chain, go)) Deliver(*go, kUiExit, p.data);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (GameObject* go = it->get(); go && !contains(old, go)) Deliver(*go, kUiEnter, p.data);
}

// Hover, press, drag and release run in this order, so a tap that begins and ends in one call
// still gets down, up and click.
void UiSystem::UpdatePointer(Pointer& p, Vec2 position, bool down, bool up, const std::vector<Target>& targets) {
  GameObject* hit = nullptr;
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.Contains(position)) {
      hit = &it->graphic->gameObject();
      break;
    }
  PointerEventData& d = p.data;
  d.delta = p.seen ? Vec2{position.x - d.position.x, position.y - d.position.y} : Vec2{0, 0};
  d.position = position;
  p.seen = true;
  Ref<GameObject> hitRef(hit);
  Hover(p, hit);
  hit = hitRef.get();  // an exit or enter handler may have removed it

  if (down && !p.pressed) {
    p.pressed = true;
    d.pressPosition = position;
    d.eligibleForClick = true;
    d.dragging = false;
    GameObject* press = FindHandler(hit, kUiDown);
    if (!press) press = FindHandler(hit, kUiClick);
    d.pointerPress = press;
    // Kept apart from the press object: when a child takes Down and its parent takes Click, the
    // child gets down and up and the parent the click.
    p.clickTarget = FindHandler(hit, kUiClick);
    d.pointerDrag = FindHandler(hit, kUiBeginDrag | kUiDrag | kUiEndDrag);
    if (press) Deliver(*press, kUiDown, d);
  }

  if (p.pressed) {
    const float dx = position.x - d.pressPosition.x, dy = position.y - d.pressPosition.y;
    bool began = false;
    // Measured from the press point, not from the last frame: 3 right and 4 down is exactly 5 and
    // starts a drag at the default threshold. Without an object that takes drags, no drag starts
    // and the click survives movement.
    if (!d.dragging && d.pointerDrag.get() && std::sqrt(dx * dx + dy * dy) >= dragThreshold) {
      d.dragging = true;
      d.eligibleForClick = false;
      began = true;
      Deliver(*d.pointerDrag.get(), kUiBeginDrag, d);
    }
    // The update that begins a drag also sends a drag event. Its delta is only this update's
    // motion; the travel before the threshold shows in position minus pressPosition.
    if (d.dragging && (began || d.delta.x != 0 || d.delta.y != 0))
      if (GameObject* drag = d.pointerDrag.get()) Deliver(*drag, kUiDrag, d);
  }

  if (up && p.pressed) {
    p.pressed = false;
    if (GameObject* press = d.pointerPress.get()) Deliver(*press, kUiUp, d);
    hit = hitRef.get();
    // Compares handlers rather than hits, so releasing over another child of the same button still
    // clicks.
    if (d.eligibleForClick)
      if (GameObject* click = p.clickTarget.get(); click && FindHandler(hit, kUiClick) == click) Deliver(*click, kUiClick, d);
    if (d.dragging) {
      hit = hitRef.get();
      if (GameObject* drop = FindHandler(hit, kUiDrop)) Deliver(*drop, kUiDrop, d);
      if (GameObject* drag = d.pointerDrag.get()) Deliver(*drag, kUiEndDrag, d);
    }
    // Cleared last, so that the up, click, drop and end drag handlers can still read what was
    // pressed and dragged.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.pointerDrag.reset();
    p.clickTarget.reset();
  }
}

void UiSystem::OnInput() {
  const Input* in = world_.findSystem<Input>();
  if (!in) return;
  std::vector<Target> targets;
  Walk(false, &targets);

  Pointer& mouse = pointers_[kMousePointer];
  mouse.data.pointerId = kMousePointer;
  // A captured pointer (hidden, turning the view) is over no UI: its presses fire the held
  // item, not whatever button lies under the place where it was captured.
  const bool captured = in->cursorLocked();
  const Vec2 at = captured ? Vec2(-1e6f, -1e6f) : Gui::FromInputPosition(in->mousePosition());
  // The release is not masked by capture, so a press made before it still ends.
  UpdatePointer(mouse, at, !captured && in->GetMouseButtonDown(0), in->GetMouseButtonUp(0), targets);

  std::vector<int> live;
  for (const Touch& t : in->touches()) {
    Pointer& p = pointers_[t.fingerId];
    p.data.pointerId = t.fingerId;
    const bool ended = t.phase == TouchPhase::Ended;
    UpdatePointer(p, Gui::FromInputPosition(t.position), t.phase == TouchPhase::Began || !p.pressed, ended, targets);
    if (!ended) live.push_back(t.fingerId);
  }
  // Fingers that are gone leave whatever they hovered and release what they pressed.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->first == kMousePointer || std::find(live.begin(), live.end(), it->first) != live.end()) {
      ++it;
      continue;
    }
    Pointer& p = it->second;
    // Released at its last position, so the pressed object still gets its up. Erasing the entry
    // afterwards lets a reused finger id start fresh, with no old position or press.
    if (p.pressed) UpdatePointer(p, p.data.position, false, true, targets);
    Hover(p, nullptr);
    it = pointers_.erase(it);
  }
}

}  // namespace gorrim
