/*
 * Lists the fields of the wheel, vehicle and camera components in the global type registry under
 * string names, and binds WheelVehicle's two remote calls to their handlers. The physics and
 * network types are registered first, in the same call.
 */
#include "game/vehicles/VehicleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/WheelAlignment.h"
#include "game/vehicles/WheelVehicle.h"
#include "game/vehicles/followCam.h"

namespace gorrim {

void RegisterVehicleTypes() {
  RegisterPhysicsTypes();
  RegisterNetTypes();
  // vehicleDrive is paired with CheckDrive, which refuses a call by returning a text and accepts
  // it with null; vehicleTransform has no such check and drops bad values in its handler.
  TypeRegistry::Global()
      .Register<WheelVehicle>("WheelVehicle")
      .Field("MotorTorque", &WheelVehicle::MotorTorque)
      .Field("BrakeTorque", &WheelVehicle::BrakeTorque)
      .Field("IdleBrake", &WheelVehicle::IdleBrake)
      .Field("MaxSteerAngle", &WheelVehicle::MaxSteerAngle)
      .Field("MaxSpeed", &WheelVehicle::MaxSpeed)
      // Only the peer that drives may send its controls; the pose comes from the host, which
      // owns every vehicle a level places.
      .Rpc<&WheelVehicle::vehicleDrive, &WheelVehicle::CheckDrive>(WheelVehicle::kVehicleDriveRpc)
      .Rpc<&WheelVehicle::vehicleTransform>(WheelVehicle::kVehicleTransformRpc);
  // The spin angle and the last wheel centre are running state and stay unregistered.
  TypeRegistry::Global()
      .Register<WheelAlignment>("WheelAlignment")
      .Field("CorrespondingCollider", &WheelAlignment::CorrespondingCollider)
      .Field("SlipTemplate", &WheelAlignment::SlipTemplate);
  TypeRegistry::Global()
      .Register<followCam>("followCam")
      .Field("followTarget", &followCam::followTarget)
      .Field("target", &followCam::target)
      .Field("distance", &followCam::distance)
      .Field("height", &followCam::height)
      .Field("heightDamping", &followCam::heightDamping)
      .Field("rotationDamping", &followCam::rotationDamping)
      .Field("speed", &followCam::speed)
      .Field("movement", &followCam::movement);
}

}  // namespace gorrim
