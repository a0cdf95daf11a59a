#pragma once
namespace gorrim {
// Registers the menus and HUD component types, the inventory window's, and the engine UI
// types they build on (idempotent).
void RegisterGameUiTypes();
// The inventory window, drag icons and shortcut bar (called by RegisterGameUiTypes).
void RegisterInventoryWindowTypes();
// The tooltips, the fade, the background blur switch (called by RegisterGameUiTypes).
void RegisterOverlayTypes();
}  // namespace gorrim
