#pragma once
namespace gorrim {
// Registers the retained UI's component types (idempotent).
void RegisterUiTypes();
}  // namespace gorrim
