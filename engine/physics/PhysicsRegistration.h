#pragma once
// Registers the physics components with the type registry and the "physics" settings block.
// Idempotent; call it once at start-up before loading content.
namespace gorrim {

void RegisterPhysicsTypes();

}  // namespace gorrim
