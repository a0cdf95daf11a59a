#pragma once
// Small drawing helpers shared by the UI widgets.
#include "engine/gui/AssetRefs.h"
#include "engine/ui/Graphic.h"

namespace gorrim::ui {

// A filled circle of radius r at `centre`: the texture when set, else a plain circle shape.
void DrawCircle(const UiDrawContext& ctx, Vec2 centre, float r, Color color, const TextureRef& texture);

// A plain filled rectangle over `screen` (the touch area of an on-screen control).
void DrawArea(const UiDrawContext& ctx, const Rect& screen, Color color);

}  // namespace gorrim::ui
