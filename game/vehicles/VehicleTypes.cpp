#include "game/vehicles/VehicleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/WheelAlignment.h"
#include "game/vehicles/followCam.h"

namespace gorrim {

void RegisterVehicleTypes() {
  RegisterPhysicsTypes();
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
