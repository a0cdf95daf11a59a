/*
 * Builds a temporary icon under a parent canvas when a drag begins, moves it with the pointer and
 * removes it when the drag ends. Sizes and positions pass from screen pixels to canvas coordinates
 * through the UI system. The icon, plane and canvas references carry the state between events and
 * are cleared together.
 */
#include "game/ui/DragIconSource.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace gorrim {

namespace {

constexpr MessageName kDraging{"Draging"};

// The search starts at the parent, so a canvas on the source itself does not count.
GameObject* NearestCanvas(GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return &t->gameObject();
  return nullptr;
}

}  // namespace

void DragIconSource::OnBeginDrag(PointerEventData& data) {
  // Removes an icon left from an earlier drag before its reference is overwritten, or it would
  // stay on screen.
  RemoveIcon();
  GameObject* canvas = NearestCanvas(gameObject());
  if (!canvas) return;
  UiSystem* ui = world().findSystem<UiSystem>();
  canvas_ = canvas;
  GameObject& icon = world().CreateObject("icon", &canvas->transform());
  auto* rt = icon.AddComponent<RectTransform>();
  // With both anchors on one point, sizeDelta is the icon's full size; the centred pivot puts its
  // middle at the pointer.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  // Rectangles come in screen pixels; the icon is laid out in the canvas's own.
  auto canvasSize = [&](const GameObject& of) {
    if (!ui) return Vec2{0, 0};
    const Rect r = ui->ScreenRect(of);
    // Subtracting two converted corners cancels the canvas origin and leaves only its scale: at 2
    // screen pixels per canvas unit, a slot 100 pixels wide gives 50.
    return ui->ScreenToLocal(*canvas, {r.xMax(), r.yMax()}) - ui->ScreenToLocal(*canvas, {r.x, r.y});
  };
  rt->sizeDelta = canvasSize(gameObject());
  auto* image = icon.AddComponent<Image>();
  image->raycastTarget = false;
  if (const Image* from = SourceImage()) {
    image->color = from->color;
    image->texture = from->texture;
  }
  icon.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // The picture is a child of the icon, so it moves and disappears with it.
  if (const Image* from = ItemPicture(); from && from->isActiveAndEnabled()) {
    GameObject& picture = world().CreateObject("picture", &icon.transform());
    auto* prt = picture.AddComponent<RectTransform>();
    prt->sizeDelta = canvasSize(from->gameObject());
    auto* image = picture.AddComponent<Image>();
    image->raycastTarget = false;
    image->color = from->color;
    image->texture = from->texture;
  }
  m_DraggingIcon = &icon;
  m_DraggingPlane = dragOnSurfaces ? &gameObject() : canvas;
  // Has to follow the assignments above, since placing returns early without an icon, canvas or
  // plane.
  SetDraggedPosition(data);
}

void DragIconSource::OnDrag(PointerEventData& data) {
  if (m_DraggingIcon) SetDraggedPosition(data);
}

void DragIconSource::SetDraggedPosition(const PointerEventData& data) {
  // Begin drag also comes through here, so the message is sent once before the first move.
  gameObject().SendMessage(kDraging);
  GameObject* under = data.pointerEnter.get();
  // Over anything else the last plane is kept; it only has to be set for placing and does not
  // enter the position.
  if (dragOnSurfaces && under && under->GetComponent<RectTransform>()) m_DraggingPlane = under;
  GameObject* icon = m_DraggingIcon.get();
  GameObject* canvas = canvas_.get();
  UiSystem* ui = world().findSystem<UiSystem>();
  if (!icon || !canvas || !ui || !m_DraggingPlane) return;
  // Every canvas lies in the screen plane, so the point on the plane under the pointer is
  // the pointer itself, expressed in the canvas's rectangle.
  if (auto* rt = icon->GetComponent<RectTransform>()) rt->anchoredPosition = ui->ScreenToLocal(*canvas, data.position);
}

void DragIconSource::OnEndDrag(PointerEventData&) { RemoveIcon(); }
void DragIconSource::OnDisable() { RemoveIcon(); }
void DragIconSource::OnDestroy() { RemoveIcon(); }

void DragIconSource::RemoveIcon() {
  GameObject* icon = m_DraggingIcon.get();
  // During world teardown only the references are dropped.
  if (icon && !world().tearingDown()) {
    // Deactivating first hides the icon at once, even if its removal is deferred.
    icon->SetActive(false);
    world().Destroy(icon);
  }
  m_DraggingIcon.reset();
  m_DraggingPlane.reset();
  canvas_.reset();
}

}  // namespace gorrim
