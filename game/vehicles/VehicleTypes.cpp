#include "game/vehicles/VehicleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/vehicles/followCam.h"

namespace gorrim {

void RegisterVehicleTypes() {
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
