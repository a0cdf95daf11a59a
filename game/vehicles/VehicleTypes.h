#pragma once
// Registers the vehicle and camera components with the type registry. Idempotent.
namespace gorrim {
void RegisterVehicleTypes();
}  // namespace gorrim
