#pragma once
// Registers the character components (health and damage, characters, rays, hit marks,
// crosshair, spectator camera) with the type registry. Idempotent; call it at start-up
// after the engine's types and before loading content.
namespace gorrim {

void RegisterCharacterTypes();

}  // namespace gorrim
