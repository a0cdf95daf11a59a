#pragma once
// The floating icon shared by the inventory's drag sources (DragItem on grid slots,
// DragShortcut on shortcut slots).
//   begin drag  an object "icon" is created as the last child of the nearest canvas above
//               the source (drawn above everything else; no canvas: no icon), with an image
//               showing the colour and picture of the source's image (SourceImage) at the
//               size of the source's rectangle, and a CanvasGroup that lets the pointer
//               through to the slot under it; then it is placed
//   every drag  "Draging" is sent to the source's object (no receiver needed); with
//               dragOnSurfaces the UI element under the pointer becomes the dragging plane
//               (else the plane stays the canvas); the icon moves to the pointer on that
//               plane (screen-space canvases: the pointer's position)
//   end drag    the icon is removed (also when the source is disabled or removed mid-drag)
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Image;

class DragIconSource : public UiBehaviour {
 public:
  bool dragOnSurfaces = true;

  uint32_t HandledEvents() const override { return kUiBeginDrag | kUiDrag | kUiEndDrag; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnDisable() override;
  void OnDestroy() override;

  GameObject* draggingIcon() const { return m_DraggingIcon.get(); }
  GameObject* draggingPlane() const { return m_DraggingPlane.get(); }

 protected:
  // The image whose colour and picture the icon copies; may be null.
  virtual const Image* SourceImage() const = 0;
  // The shown picture of the dragged item, drawn over the icon; null for none.
  virtual const Image* ItemPicture() const { return nullptr; }

 private:
  void SetDraggedPosition(const PointerEventData& data);
  void RemoveIcon();

  Ref<GameObject> m_DraggingIcon;
  Ref<GameObject> m_DraggingPlane;
  Ref<GameObject> canvas_;
};

}  // namespace gorrim
