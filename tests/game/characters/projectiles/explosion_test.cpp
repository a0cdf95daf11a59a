/*
 * Sets off blasts among small recording bodies and checks who is hit, how hard and how often. A
 * target is placed and stepped once before the blast is created, so its collider is known to
 * physics when the blast looks for it; the blast then acts within the next two steps. Gravity is
 * off, so any velocity a target shows comes from the blast.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "game/characters/DamagePackage.h"
#include "game/characters/Explosion.h"
#include "game/characters/FPSRayActive.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

struct HitLog : Component {
  std::vector<DamagePackage> hits;
  void OnHit(const DamagePackage& p) { hits.push_back(p); }
};

class ExplosionTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterInteractTestTypes();
    // OnHit is bound to the hit message by name; without this registration the blast's message
    // would not reach the log and every target would look unharmed.
    TypeRegistry::Global().Register<HitLog>("HitLog").Message<&HitLog::OnHit>(FPSRayActive::kOnHit);
    world().system<Physics>().SetGravity({0, 0, 0});
  }
  // A small body at `position` that records its hits.
  HitLog& Target(const std::string& name, Vec3 position, bool body = true) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition(position);
    if (body) go.AddComponent<Rigidbody>();
    go.AddComponent<SphereCollider>()->SetRadius(0.25f);
    return *go.AddComponent<HitLog>();
  }
  Explosion& Blast(Vec3 position = {0, 0, 0}) {
    GameObject& go = world().CreateObject("Blast");
    go.transform().SetPosition(position);
    auto* e = go.AddComponent<Explosion>();
    // With these values damage is 100 * (1 - distance / 10), measured to the target's centre: 5
    // units away gives 50, and 2 units away gives 80.
    e->Radius = 10;
    e->Damage = 100;
    e->Force = 50;
    e->OwnerID = "3";
    e->OwnerTeam = "blue";
    return *e;
  }
};

TEST_F(ExplosionTest, DamageFallsOffLinearlyToNothingAtTheRadius) {
  HitLog& centre = Target("Centre", {0, 0, 0});
  HitLog& half = Target("Half", {5, 0, 0});
  // The nearest point of the sphere is 10.1 - 0.25 = 9.85 away, inside the radius, but its centre
  // is outside, so the hit arrives with damage held at 0 instead of -1. The next target's nearest
  // point is at 10.75, so it gets no hit.
  HitLog& edge = Target("Edge", {0, 0, 10.1f});  // its sphere still reaches into the blast
  HitLog& beyond = Target("Beyond", {0, 0, 11});
  Step();
  Blast();
  Step(2);

  ASSERT_EQ(centre.hits.size(), 1u);
  EXPECT_EQ(centre.hits[0].Damage, 100);
  ASSERT_EQ(half.hits.size(), 1u);
  EXPECT_EQ(half.hits[0].Damage, 50);
  EXPECT_EQ(half.hits[0].Direction, Vec3(50, 0, 0));
  EXPECT_EQ(half.hits[0].Position, Vec3(5, 0, 0));
  EXPECT_EQ(half.hits[0].ID, "3");
  EXPECT_EQ(half.hits[0].Team, "blue");
  ASSERT_EQ(edge.hits.size(), 1u);
  EXPECT_EQ(edge.hits[0].Damage, 0);
  EXPECT_TRUE(beyond.hits.empty());

  // Bodies inside the radius are pushed away from the centre.
  EXPECT_GT(half.gameObject().GetComponent<Rigidbody>()->velocity().x, 0.0f);
}

TEST_F(ExplosionTest, AWallTaggedSceneShieldsWhatLiesBehindIt) {
  HitLog& hidden = Target("Hidden", {6, 0, 0});
  HitLog& open = Target("Open", {-5, 0, 0});
  GameObject& wall = world().CreateObject("Wall");
  wall.tag = "Scene";
  wall.transform().SetPosition({3, 0, 0});
  wall.AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
  GameObject& crate = world().CreateObject("Crate");  // untagged: does not shield
  crate.transform().SetPosition({-3, 0, 0});
  crate.AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
  Step();
  Blast();
  Step(2);

  EXPECT_TRUE(hidden.hits.empty());
  // The wall stops the push as well as the damage.
  EXPECT_EQ(hidden.gameObject().GetComponent<Rigidbody>()->velocity(), Vec3(0, 0, 0));
  ASSERT_EQ(open.hits.size(), 1u);
  EXPECT_EQ(open.hits[0].Damage, 50);
}

TEST_F(ExplosionTest, EachColliderInRangeIsOneHitAndTheBlastGoesAfterItsDuration) {
  HitLog& twice = Target("TwoShapes", {2, 0, 0});
  // A second collider on the same object makes a second hit of the full 80, so the object takes
  // 160 in all.
  twice.gameObject().AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  Step();
  Explosion& blast = Blast();
  blast.Duration = 1.0f;
  // The Ref turns false once the object is destroyed, so it can be tested after the plain
  // reference has gone stale.
  Ref<GameObject> blastRef = &blast.gameObject();
  Step(2);
  ASSERT_EQ(twice.hits.size(), 2u);
  EXPECT_EQ(twice.hits[0].Damage, 80);
  EXPECT_EQ(twice.hits[1].Damage, 80);

  Advance(0.5f);
  EXPECT_TRUE(blastRef);
  EXPECT_EQ(twice.hits.size(), 2u);  // the blast acts once
  Advance(0.6f);
  EXPECT_FALSE(blastRef);
}

}  // namespace
}  // namespace gorrim
