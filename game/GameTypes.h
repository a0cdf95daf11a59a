#pragma once
// Registers every component type of the engine services and the game (idempotent).
namespace gorrim {
void RegisterAllTypes();
}
