#pragma once
// Registers the scenario components with the type registry. Idempotent.
namespace gorrim {
void RegisterScenarioTypes();
}  // namespace gorrim
