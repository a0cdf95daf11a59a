#include "PhysicsTestWorld.h"

namespace gorrim::test {
namespace {

using RigidbodyTest = PhysicsTestWorld;

TEST_F(RigidbodyTest, FallsUnderGravityAndLandsOnTheFloor) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  auto& ball = Sphere("ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = Body(ball);
  Steps(25);  // half a second: about 1.2 m of free fall
  EXPECT_NEAR(ball.transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(rb.velocity().y, -4.0f);
  Steps(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesAndGravitySwitch) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of AddForce(10) on a 2 kg body
  };
  const Case cases[] = {
      {ForceMode::Force, 0.1f}, {ForceMode::Acceleration, 0.2f}, {ForceMode::Impulse, 5.0f}, {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    world = std::make_unique<World>();
    Rigidbody& rb = Body(Sphere("s", {0, 0, 0}));
    rb.mass = 2;
    rb.useGravity = false;
    rb.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
  }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndLiftsWithUpwardsModifier) {
  struct Case {
    Vec3 body;
    float upwards;
    bool pushed;
  };
  const Case cases[] = {{{3, 0, 0}, 0, true}, {{3, 0, 0}, 3, true}, {{0, 0, -2}, 1, true}, {{12, 0, 0}, 0, false}};
  for (const Case& c : cases) {
    world = std::make_unique<World>();
    Rigidbody& rb = Body(Sphere("s", c.body));
    rb.useGravity = false;
    rb.AddExplosionForce(100, {0, 0, 0}, 10, c.upwards, ForceMode::Impulse);
    const Vec3 v = rb.velocity();
    if (!c.pushed) {
      EXPECT_EQ(v, Vec3(0.0f));
      continue;
    }
    const Vec3 expectedDir = math::Normalized(c.body - Vec3(0, -c.upwards, 0));
    EXPECT_NEAR(glm::dot(math::Normalized(v), expectedDir), 1.0f, 1e-4f);
    // Linear fall-off with the distance from the explosion itself.
    EXPECT_NEAR(math::Magnitude(v), 100.0f * (1.0f - math::Magnitude(c.body) / 10.0f), 1e-3f);
    if (c.upwards > 0) {
      EXPECT_GT(v.y, 0.0f);
    }
  }
}

// Weightless bodies at rest that something else places every frame (as a crowd places its
// agents) are left out of the steps that would not move them; that must not change what
// happens to them.
TEST_F(RigidbodyTest, WeightlessBodiesAtRestStillMeetEachOtherAndFallAsleepOnTime) {
  auto& a = Sphere("a", {0, 1, 0});
  auto& b = Sphere("b", {5, 1, 0});
  Rigidbody& ra = Body(a);
  Rigidbody& rb = Body(b);
  ra.useGravity = rb.useGravity = false;
  for (int i = 0; i < 20; ++i) {
    b.transform().SetPosition({5.0f - 0.2f * static_cast<float>(i), 1, 0});
    Steps(1);
    EXPECT_FALSE(rb.IsSleeping()) << "step " << i;
  }
  // Put into each other from outside, both at rest: the steps push them apart.
  b.transform().SetPosition({0.6f, 1, 0});
  Steps(5);
  EXPECT_LT(a.transform().position().x, -0.01f);
  EXPECT_GT(b.transform().position().x, 0.61f);

  // Left alone without a push, a body falls asleep after Bullet's two seconds.
  world = std::make_unique<World>();
  Rigidbody& still = Body(Sphere("still", {0, 1, 0}));
  still.useGravity = false;
  Steps(90);
  EXPECT_FALSE(still.IsSleeping());
  Steps(60);
  EXPECT_TRUE(still.IsSleeping());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndConstraintsFreeze) {
  auto& door = Box("door", {0, 0, 0}, {1, 2, 0.2f});
  Rigidbody& rb = Body(door);
  rb.isKinematic = true;
  Steps(5);
  EXPECT_EQ(door.transform().position(), Vec3(0.0f));  // no gravity on kinematic bodies
  rb.MovePosition({0, 0, 3});
  Steps(1);
  EXPECT_EQ(door.transform().position(), Vec3(0, 0, 3));
  auto hit = physics().Raycast({0, 0, 0}, math::kForward, 10, {kAllLayers});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &rb);
  EXPECT_NEAR(hit->distance, 2.9f, 1e-3f);

  Rigidbody& slider = Body(Sphere("slider", {5, 5, 0}));
  slider.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  slider.SetVelocity({1, 0, 0});
  slider.SetAngularVelocity({0, 3, 0});
  Steps(20);
  EXPECT_NEAR(slider.transform().position().y, 5.0f, 1e-4f);
  EXPECT_GT(slider.transform().position().x, 5.3f);
  EXPECT_TRUE(math::NearlyEqual(slider.transform().rotation(), math::kIdentity));
}

TEST_F(RigidbodyTest, WheelsCarryAndDriveABody) {
  Box("ground", {0, -0.5f, 0}, {200, 1, 200});
  auto& car = Object("car", {0, 1.0f, 0});
  car.AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
  auto& rb = *car.AddComponent<Rigidbody>();
  rb.mass = 1000;
  std::vector<WheelCollider*> wheels;
  for (Vec3 at : {Vec3(-1, -0.3f, 1.5f), Vec3(1, -0.3f, 1.5f), Vec3(-1, -0.3f, -1.5f), Vec3(1, -0.3f, -1.5f)}) {
    auto& w = Object("wheel", car.transform().TransformPoint(at), &car.transform());
    auto* wc = w.AddComponent<WheelCollider>();
    wc->radius = 0.35f;
    wc->suspensionDistance = 0.3f;
    wheels.push_back(wc);
  }
  Steps(150);
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.force, 1000.0f);
  EXPECT_GT(car.transform().position().y, 0.4f);  // held up by the suspension, not lying on the ground
  const float z0 = car.transform().position().z;
  for (auto* w : wheels) w->motorTorque = 600;
  Steps(100);
  EXPECT_GT(car.transform().position().z, z0 + 1.0f);
  EXPECT_GT(wheels[0]->rpm(), 10.0f);
  Vec3 pos;
  Quat rot;
  wheels[0]->GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.35f, 0.1f);  // the wheel model sits on the ground

  // On its brakes the car comes to rest and stays there, neither creeping nor turning on the
  // spot (each wheel's correction once over-turned the body, and the brakes kept it spinning).
  for (auto* w : wheels) {
    w->motorTorque = 0;
    w->brakeTorque = 3000;
  }
  Steps(150);
  const Vec3 rest = car.transform().position();
  const Quat heading = car.transform().rotation();
  Steps(250);
  EXPECT_LT(glm::length(car.transform().position() - rest), 0.01f);
  EXPECT_GT(std::abs(glm::dot(car.transform().rotation(), heading)), 0.99999f) << "turned while braked";
}

}  // namespace
}  // namespace gorrim::test
