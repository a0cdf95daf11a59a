#pragma once
namespace gorrim {
// Registers the menus and HUD component types, and the engine UI types they build on
// (idempotent).
void RegisterGameUiTypes();
}  // namespace gorrim
