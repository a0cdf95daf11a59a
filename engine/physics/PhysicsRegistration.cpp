/*
 * Publishes the physics components to the global type registry, tying field names to members, and
 * hooks the "physics" settings block to the Physics system of the world being configured.
 * Constraint flags get their own codec, which accepts names, lists of names or a number on reading
 * and produces a number on writing. RegisterPhysicsTypes does all the registering in one call and
 * works entirely on global registries.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim {

namespace {

struct ConstraintName {
  const char* name;
  RigidbodyConstraints value;
};
// Reading looks names up here by exact, case-sensitive match. A new flag needs a row to be
// readable by name, and must lie within FreezeAll to be accepted as a number.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

}  // namespace

// Constraints are a name ("FreezeRotation"), a list of names, or the flag number.
template <>
struct FieldCodec<RigidbodyConstraints> {
  // Flags gather in a local and reach out only once the whole value has parsed, so a failed read
  // leaves out as it was and puts the reason in error.
  static bool Read(RigidbodyConstraints& out, const Json& v, ReadContext&, std::string& error) {
    // Parses one name or number and ORs it into bits, so repeated or overlapping entries do no
    // harm. The comma expressions do the assignment first and then return the bool.
    auto one = [&](const Json& x, uint32_t& bits) {
      if (x.is_string()) {
        for (const auto& n : kConstraintNames)
          if (x.get<std::string>() == n.name) return bits |= static_cast<uint32_t>(n.value), true;
        return error = "unknown constraint \"" + x.get<std::string>() + "\"", false;
      }
      if (x.is_number_integer()) {
        const auto n = x.get<int64_t>();
        // The mask is widened to 64 bits before it is inverted, so a number such as 4294967296
        // (2^32) is rejected here instead of being cut to 0 by the cast below.
        if (n < 0 || (n & ~static_cast<int64_t>(RigidbodyConstraints::FreezeAll)) != 0)
          return error = "constraint flags " + std::to_string(n) + " are out of range", false;
        return bits |= static_cast<uint32_t>(n), true;
      }
      // Floats end up here too: 2.0 is not an integer to the JSON library. So do nested lists,
      // since only the outermost value may be an array.
      return error = std::string("expected a constraint name or number, got ") + JsonTypeName(x), false;
    };
    uint32_t bits = 0;
    if (v.is_array()) {
      // ["FreezePositionX", "FreezeRotationY"] yields both flags. An empty list leaves bits at 0,
      // and the first bad element ends the read.
      for (const auto& x : v)
        if (!one(x, bits)) return false;
    } else if (!one(v, bits)) {
      return false;
    }
    out = static_cast<RigidbodyConstraints>(bits);
    return true;
  }
  // The value is plain bits and holds no references, so there is nothing to remap.
  static void Remap(RigidbodyConstraints&, const RemapTable&) {}
  // Names are not kept: a value read from "FreezeRotation" is written as its flag number, which
  // Read accepts again.
  static Json Write(const RigidbodyConstraints& v) { return static_cast<uint32_t>(v); }
  static std::string Name() { return "constraints"; }
};

void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Global();
  // Fields common to the colliders are declared once here; the types below name Collider as their
  // base.
  r.Register<Collider>("Collider").Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
  r.Register<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size_);
  r.Register<SphereCollider, Collider>("SphereCollider").Field("radius", &SphereCollider::radius_);
  r.Register<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
  r.Register<MeshCollider, Collider>("MeshCollider")
      .Field("vertices", &MeshCollider::vertices_)
      .Field("indices", &MeshCollider::indices_)
      .Field("mesh", &MeshCollider::mesh_);
  r.Register<CharacterController, Collider>("CharacterController")
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("minMoveDistance", &CharacterController::minMoveDistance);
  // Only the tuning and control inputs are listed. The wheel's running state, such as rpm_ and
  // compression_, is recomputed by UpdateWheels and is not registered.
  r.Register<WheelCollider, Collider>("WheelCollider")
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("suspensionDamper", &WheelCollider::suspensionDamper)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("steerAngle", &WheelCollider::steerAngle)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque);
  // The FieldCodec specialization for constraints has to stay above this use, because C++ requires
  // it to be declared before it would be instantiated.
  r.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints);
  SettingsRegistry::Global().Register("physics",
                                      [](World& world, const nlohmann::json& block, SettingsScope scope, std::string& error) {
                                        // The lambda captures nothing and finds Physics through
                                        // the world it is handed, so one registration serves any
                                        // number of worlds.
                                        return world.system<Physics>().ApplySettings(block, scope, error);
                                      });
}

}  // namespace gorrim
