#pragma once
// Registers the navigation components ("NavMeshAgent", "NavMeshSurface") with the type
// registry and the "navigation" settings block. Idempotent; call once at start-up.
namespace gorrim {

void RegisterNavTypes();

}  // namespace gorrim
