/*
 * Describes the UI component classes to the global type registry, so that code holding only a name
 * such as "Slider" or "fillAmount" can reach the matching class and member. Each chain starts with
 * Register, which takes the class and, where there is one, its base as second template argument,
 * and then pairs field names with member pointers. Bases come before the types that name them:
 * UiBehaviour, then Graphic, then Image, Text and the touch controls. The compiler checks the
 * member pointers but not the strings, so renaming a member leaves its registered name unchanged.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/BackdropBlur.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlideShow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/TouchOnly.h"

namespace gorrim {

// All chains write to one process-wide registry, so the order of the statements here is the order
// in which the types enter it.
void RegisterUiTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("scale", &RectTransform::scale);
  r.Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("depth", &Canvas::depth)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode);
  // CanvasGroup has no header of its own among the includes; it arrives through one of the others,
  // as do Toggle, UiBehaviour and Graphic.
  r.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.Register<UiBehaviour>("UiBehaviour");
  // color and raycastTarget are listed once here, on the shared base, and not again in the chains
  // of the types that name Graphic.
  r.Register<Graphic, UiBehaviour>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  // Adds no fields of its own, but needs the entry so that the name and its link to Graphic exist.
  r.Register<BackdropBlur, Graphic>("BackdropBlur");
  r.Register<Image, Graphic>("Image").Field("texture", &Image::texture).Field("fillAmount", &Image::fillAmount);
  r.Register<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("wordWrap", &Text::wordWrap);
  r.Register<Button, UiBehaviour>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("highlightedColor", &Button::highlightedColor)
      .Field("pressedColor", &Button::pressedColor);
  // Field names belong to their chain: "interactable" also appears under CanvasGroup, Button and
  // Slider, each time bound to that class's own member.
  r.Register<Toggle, UiBehaviour>("Toggle")
      .Field("interactable", &Toggle::interactable)
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged);
  r.Register<SlideShow>("SlideShow")
      .Field("slides", &SlideShow::slides)
      .Field("secondsPerSlide", &SlideShow::secondsPerSlide)
      .Field("advanceOnInput", &SlideShow::advanceOnInput)
      .Field("onFinished", &SlideShow::onFinished);
  r.Register<Slider, UiBehaviour>("Slider")
      .Field("interactable", &Slider::interactable)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fill", &Slider::fill)
      .Field("onValueChanged", &Slider::onValueChanged);
  r.Register<TouchJoystick, Graphic>("TouchJoystick")
      .Field("horizontalAxis", &TouchJoystick::horizontalAxis)
      .Field("verticalAxis", &TouchJoystick::verticalAxis)
      .Field("radius", &TouchJoystick::radius)
      .Field("areaColor", &TouchJoystick::areaColor)
      .Field("baseColor", &TouchJoystick::baseColor)
      .Field("knobColor", &TouchJoystick::knobColor)
      .Field("baseTexture", &TouchJoystick::baseTexture)
      .Field("knobTexture", &TouchJoystick::knobTexture);
  // The base is Graphic, not Button, so pressedColor has to be listed again and there is no
  // onClick or highlightedColor under this name.
  r.Register<TouchButton, Graphic>("TouchButton")
      .Field("buttonName", &TouchButton::buttonName)
      .Field("label", &TouchButton::label)
      .Field("pressedColor", &TouchButton::pressedColor)
      .Field("texture", &TouchButton::texture);
  r.Register<TouchLookPad, Graphic>("TouchLookPad")
      .Field("horizontalAxis", &TouchLookPad::horizontalAxis)
      .Field("verticalAxis", &TouchLookPad::verticalAxis)
      .Field("sensitivity", &TouchLookPad::sensitivity)
      .Field("areaColor", &TouchLookPad::areaColor);
  // Registered by name alone, with neither base nor fields, so the registry holds nothing to set
  // on it.
  r.Register<TouchOnly>("TouchOnly");
}

}  // namespace gorrim
