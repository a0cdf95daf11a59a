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

GameObject* NearestCanvas(GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return &t->gameObject();
  return nullptr;
}

}  // namespace

void DragIconSource::OnBeginDrag(PointerEventData& data) {
  RemoveIcon();
  GameObject* canvas = NearestCanvas(gameObject());
  if (!canvas) return;
  UiSystem* ui = world().findSystem<UiSystem>();
  canvas_ = canvas;
  GameObject& icon = world().CreateObject("icon", &canvas->transform());
  auto* rt = icon.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  const Rect source = ui ? ui->ScreenRect(gameObject()) : Rect();
  rt->sizeDelta = {source.width, source.height};
  auto* image = icon.AddComponent<Image>();
  image->raycastTarget = false;
  if (const Image* from = SourceImage()) {
    image->color = from->color;
    image->texture = from->texture;
  }
  icon.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  if (const Image* from = ItemPicture(); from && from->isActiveAndEnabled()) {
    GameObject& picture = world().CreateObject("picture", &icon.transform());
    auto* prt = picture.AddComponent<RectTransform>();
    const Rect r = ui ? ui->ScreenRect(from->gameObject()) : Rect();
    prt->sizeDelta = {r.width, r.height};
    auto* image = picture.AddComponent<Image>();
    image->raycastTarget = false;
    image->color = from->color;
    image->texture = from->texture;
  }
  m_DraggingIcon = &icon;
  m_DraggingPlane = dragOnSurfaces ? &gameObject() : canvas;
  SetDraggedPosition(data);
}

void DragIconSource::OnDrag(PointerEventData& data) {
  if (m_DraggingIcon) SetDraggedPosition(data);
}

void DragIconSource::SetDraggedPosition(const PointerEventData& data) {
  gameObject().SendMessage(kDraging);
  GameObject* under = data.pointerEnter.get();
  if (dragOnSurfaces && under && under->GetComponent<RectTransform>()) m_DraggingPlane = under;
  GameObject* icon = m_DraggingIcon.get();
  GameObject* canvas = canvas_.get();
  UiSystem* ui = world().findSystem<UiSystem>();
  if (!icon || !canvas || !ui || !m_DraggingPlane) return;
  // Every canvas lies in the screen plane, so the point on the plane under the pointer is
  // the pointer itself, expressed in the canvas's rectangle.
  const Rect c = ui->ScreenRect(*canvas);
  const RectTransform* crt = canvas->GetComponent<RectTransform>();
  const Vec2 s = crt ? crt->scale : Vec2{1, 1};
  if (auto* rt = icon->GetComponent<RectTransform>())
    rt->anchoredPosition = {(data.position.x - c.x) / (s.x != 0 ? s.x : 1), (data.position.y - c.y) / (s.y != 0 ? s.y : 1)};
}

void DragIconSource::OnEndDrag(PointerEventData&) { RemoveIcon(); }
void DragIconSource::OnDisable() { RemoveIcon(); }
void DragIconSource::OnDestroy() { RemoveIcon(); }

void DragIconSource::RemoveIcon() {
  GameObject* icon = m_DraggingIcon.get();
  if (icon && !world().tearingDown()) {
    icon->SetActive(false);
    world().Destroy(icon);
  }
  m_DraggingIcon.reset();
  m_DraggingPlane.reset();
  canvas_.reset();
}

}  // namespace gorrim
