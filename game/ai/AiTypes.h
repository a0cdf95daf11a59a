#pragma once
// Registers every AI component (the agent, its companions, nodes and waypoints, the state
// log and the scripted walker) and the engine services they need. Idempotent.
namespace gorrim {
void RegisterAiTypes();
}  // namespace gorrim
