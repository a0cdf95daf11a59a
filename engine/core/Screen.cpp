/*
 * Forwards static screen queries and cursor setters to the ScreenState of the current world. Reads
 * use a lookup that may yield null and then answer with a default. Writes ask the world for the
 * system itself and do nothing when no world is current.
 */
#include "engine/core/Screen.h"

#include "engine/core/ScreenState.h"
#include "engine/core/World.h"

namespace gorrim {

namespace {
ScreenState* Find() {
  World* w = World::Current();
  return w ? w->findSystem<ScreenState>() : nullptr;
}
ScreenState* Get() {
  World* w = World::Current();
  return w ? &w->system<ScreenState>() : nullptr;
}
}  // namespace

int Screen::width() {
  auto* s = Find();
  return s ? s->width() : ScreenState::kDefaultWidth;
}
int Screen::height() {
  auto* s = Find();
  return s ? s->height() : ScreenState::kDefaultHeight;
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
  // A missing state counts as visible, matching ScreenState's initial value.
  return !s || s->cursorVisible;
}
void Screen::SetCursorVisible(bool on) {
  if (auto* s = Get()) s->cursorVisible = on;
}

}  // namespace gorrim
