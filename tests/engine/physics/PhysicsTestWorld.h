/*
 * Each test gets its own world, with the physics types registered before it is created. The
 * builders add objects to the current world and return references into it, and Steps then advances
 * that world by fixed steps.
 */
#pragma once
// Small fixture for physics tests: a headless world and one-line builders for objects with
// colliders and bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim::test {

class PhysicsTestWorld : public ::testing::Test {
 public:
  PhysicsTestWorld() {
    RegisterPhysicsTypes();
    world = std::make_unique<World>();
  }

  GameObject& Object(const std::string& name, const Vec3& pos, Transform* parent = nullptr) {
    // The position is set after parenting and is a world position, so a child given its parent's
    // coordinates sits exactly on the parent.
    GameObject& go = world->CreateObject(name, parent);
    go.transform().SetPosition(pos);
    return go;
  }
  BoxCollider& Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1.0f), int layer = 0) {
    GameObject& go = Object(name, pos);
    go.SetLayer(layer);
    auto* b = go.AddComponent<BoxCollider>();
    b->SetSize(size);
    return *b;
  }
  SphereCollider& Sphere(const std::string& name, const Vec3& pos, float radius = 0.5f) {
    auto* s = Object(name, pos).AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return *s;
  }
  Rigidbody& Body(Collider& c) { return *c.gameObject().AddComponent<Rigidbody>(); }
  Physics& physics() { return world->system<Physics>(); }
  // Steps whole frames until `fixedSteps` more fixed steps have run.
  void Steps(int fixedSteps) {
    // The small margin absorbs rounding in the summed times. Without it, a fixedTime just short of
    // the exact sum would cost one more frame and so an extra fixed step.
    const double target = world->clock().fixedTime + fixedSteps * world->clock().fixedDeltaTime - 1e-6;
    while (world->clock().fixedTime < target) world->Step();
  }

  // Tests may replace or reset it to start over; references from the builders end with the old
  // world.
  std::unique_ptr<World> world;
};

}  // namespace gorrim::test
