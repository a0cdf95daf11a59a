/*
 * Drives a character controller through small box scenes and checks where it ends up, whether it
 * stands on ground and what it touches. Scenes are built with the shared physics fixture, then
 * Walk alternates world steps with SimpleMove for a stretch of frame time. Each test first walks
 * at zero speed, so that the character settles before the real move.
 */
#include "PhysicsTestWorld.h"

namespace gorrim::test {
namespace {

class ControllerTest : public PhysicsTestWorld {
 public:
  ControllerTest() { Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
  // Puts the object one unit above the wanted foot height, and Feet takes the same unit off again.
  // Both rely on the controller's default capsule reaching one unit below its object, so they must
  // change together.
  CharacterController& Character(const Vec3& feet) {
    auto* c = Object("player", feet + Vec3(0, 1, 0)).AddComponent<CharacterController>();
    return *c;
  }
  // Walks at `speed` for `seconds`, one SimpleMove per frame as a character script would.
  void Walk(CharacterController& c, const Vec3& speed, float seconds) {
    const double end = world->clock().frameTime + seconds;
    while (world->clock().frameTime < end) {
      world->Step();
      c.SimpleMove(speed);
    }
  }
  float Feet(const CharacterController& c) { return c.transform().position().y - 1.0f; }
};

TEST_F(ControllerTest, StepsOntoLowLedgesAndStopsAtHighOnes) {
  struct Case {
    float ledge;
    bool climbs;
  };
  for (const Case& c : {Case{0.25f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.ledge);
    // A fresh world drops the previous case's boxes and the constructor's floor with them, so the
    // floor is added again.
    world = std::make_unique<World>();
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    Box("ledge", {0, c.ledge / 2, 4}, {6, c.ledge, 4});  // front face at z = 2
    CharacterController& cc = Character({0, 0, 0});
    Walk(cc, {0, 0, 0}, 0.3f);
    ASSERT_TRUE(cc.isGrounded());
    // Two units per second for two seconds would reach about z = 4, well past the face at z = 2,
    // so only the ledge can hold the character back.
    Walk(cc, {0, 0, 2}, 2.0f);
    const Vec3 p = cc.transform().position();
    if (c.climbs) {
      EXPECT_GT(p.z, 2.5f);
      EXPECT_NEAR(Feet(cc), c.ledge, 0.03f);
      EXPECT_TRUE(cc.isGrounded());
    } else {
      EXPECT_NEAR(p.z, 2.0f - cc.radius, 0.05f);
      EXPECT_NEAR(Feet(cc), 0.0f, 0.03f);
      EXPECT_TRUE(Any(cc.collisionFlags() & CollisionFlags::Sides));
    }
  }
}

TEST_F(ControllerTest, SlidesAlongWalls) {
  Box("wall", {2, 1.5f, 0}, {1, 3, 40});  // face at x = 1.5
  CharacterController& cc = Character({0, 0, 0});
  Walk(cc, {0, 0, 0}, 0.2f);
  Walk(cc, {3, 0, 3}, 1.0f);
  const Vec3 p = cc.transform().position();
  EXPECT_NEAR(p.x, 1.5f - cc.radius, 0.05f);
  EXPECT_GT(p.z, 2.5f);  // kept moving along the wall
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_TRUE(Any(cc.collisionFlags() & CollisionFlags::Sides));
  // The reported velocity is what the move achieved, not the 3 asked for along x.
  EXPECT_NEAR(cc.velocity().x, 0.0f, 0.1f);
  EXPECT_NEAR(cc.velocity().z, 3.0f, 0.2f);
}

TEST_F(ControllerTest, WalksUpGentleSlopesAndSlidesOffSteepOnes) {
  struct Case {
    float degrees;
    bool walkable;
  };
  for (const Case& c : {Case{20, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    world = std::make_unique<World>();
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    // A ramp rising toward +z.
    auto& ramp = Box("ramp", {0, 0, 6}, {6, 0.2f, 12});
    ramp.transform().SetEulerAngles({-c.degrees, 0, 0});
    // Finds the ramp's surface at z = 6 by casting down, so that the character starts just above
    // it at either angle.
    auto ground = physics().Raycast({0, 20, 6}, -math::kUp, 40, {kAllLayers});
    ASSERT_TRUE(ground);
    CharacterController& cc = Character({0, ground->point.y + 0.05f, 6});
    const float start = Feet(cc);
    Walk(cc, {0, 0, 0}, 0.5f);
    if (c.walkable) {
      EXPECT_NEAR(Feet(cc), start, 0.1f);  // stands still on it
      EXPECT_TRUE(cc.isGrounded());
      Walk(cc, {0, 0, 2}, 1.0f);
      // Two units forward on a 20 degree ramp climb about 0.7.
      EXPECT_GT(Feet(cc), start + 0.4f);
    } else {
      EXPECT_LT(Feet(cc), start - 0.2f);  // slid down to the floor
      Walk(cc, {0, 0, 3}, 1.0f);          // and cannot walk back up
      EXPECT_LT(Feet(cc), start);
      // Being grounded on the floor is fine; being grounded above 0.5 would mean that it stands on
      // the ramp.
      EXPECT_FALSE(cc.isGrounded() && Feet(cc) > 0.5f);
    }
  }
}

TEST_F(ControllerTest, TakesPartInTriggersAndIsSkippedWhenDisabled) {
  struct Zone : Component {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
  };
  auto& zone = Box("zone", {0, 1, 3}, {2, 2, 2});
  zone.SetTrigger(true);
  auto* z = zone.gameObject().AddComponent<Zone>();
  CharacterController& cc = Character({0, 0, 0});
  Walk(cc, {0, 0, 0}, 0.1f);
  Walk(cc, {0, 0, 3}, 1.0f);
  EXPECT_EQ(z->enters, 1);
  // Rays hit an enabled controller, and a disabled one neither blocks nor moves.
  auto hit = physics().Raycast({0, 1, 10}, -math::kForward, 20, {kAllLayers, QueryTriggers::Ignore});
  // Triggers are left out of this ray because the zone reaches to z = 4 and would otherwise be hit
  // before the controller, which stopped near z = 3 inside it.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &cc);
  cc.SetEnabled(false);
  EXPECT_FALSE(physics().Raycast({0, 1, 10}, -math::kForward, 20, {kAllLayers, QueryTriggers::Ignore}));
  const Vec3 before = cc.transform().position();
  EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(cc.transform().position(), before);
}

}  // namespace
}  // namespace gorrim::test
