#pragma once
// How the GUI layers fit the screen. Layouts are written for a reference resolution
// (1280 x 720); on another screen everything is drawn larger or smaller by one factor so
// that a phone's large screen shows the same layout, not a tiny one, and a small window
// shows all of it instead of cutting it off. The code laying things out sees a virtual
// screen of the screen's size divided by the factor; at the reference size the factor is
// exactly 1 and nothing moves.
//
//   MatchHeight    factor = screen height / reference height: the virtual screen is always
//                  the reference height; a screen narrower than the reference's shape is
//                  narrower than the reference width (its sides may be cut off).
//   SmallerRatio   factor = the smaller of the width and height ratios: the whole reference
//                  rectangle always fits; the virtual screen is at least the reference size.
//                  On the wide screens of phones (16:9 and wider) this equals MatchHeight.
#include <span>
#include <string_view>

#include "engine/math/Math.h"

namespace gorrim {

enum class ScreenMatchMode : uint8_t { MatchHeight, SmallerRatio };
std::span<const std::string_view> GorrimEnumNames(ScreenMatchMode);

struct ScreenScaler {
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

  Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
  ScreenMatchMode matchMode = ScreenMatchMode::SmallerRatio;

  // The factor from virtual to screen pixels for a `width` x `height` screen; 1 when the
  // screen or the reference has no area.
  float Factor(int width, int height) const;
};

}  // namespace gorrim
