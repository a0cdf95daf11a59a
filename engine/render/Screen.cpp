/*
 * Static access to the current world's screen size and cursor flags. Without a world, reads give
 * defaults and writes do nothing.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

namespace {
// The getters use this one and must handle null, which also covers a world where the RenderSystem
// is not found.
RenderSystem* Find() {
  World* w = World::Current();
  return w ? w->findSystem<RenderSystem>() : nullptr;
}
RenderSystem* Get() {
  World* w = World::Current();
  return w ? &w->system<RenderSystem>() : nullptr;
}
}  // namespace

int Screen::width() {
  auto* s = Find();
  return s ? s->screenWidth() : RenderSystem::kDefaultWidth;
}
int Screen::height() {
  auto* s = Find();
  return s ? s->screenHeight() : RenderSystem::kDefaultHeight;
}
bool Screen::lockCursor() {
  auto* s = Find();
  return s && s->lockCursor;
}
void Screen::SetLockCursor(bool on) {
  if (auto* s = Get()) s->lockCursor = on;
}
bool Screen::cursorVisible() {
  auto* s = Find();
  // With no system the cursor counts as visible, while lockCursor() reports unlocked.
  return !s || s->cursorVisible;
}
void Screen::SetCursorVisible(bool on) {
  if (auto* s = Get()) s->cursorVisible = on;
}

}  // namespace gorrim
