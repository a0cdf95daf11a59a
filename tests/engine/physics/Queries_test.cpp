#include <algorithm>
#include <set>
#include <vector>

#include "PhysicsTestWorld.h"

namespace gorrim::test {
namespace {

using QueriesTest = PhysicsTestWorld;

// A row of boxes along +x: a wall on layer 8, a trigger, an "Ignore Raycast" box, a far wall.
struct Row {
  BoxCollider *near, *trigger, *ignored, *far;
};
Row BuildRow(PhysicsTestWorld& w) {
  Row r;
  r.near = &w.Box("near", {5, 0, 0}, Vec3(1.0f), 8);
  r.trigger = &w.Box("trigger", {10, 0, 0});
  r.trigger->SetTrigger(true);
  r.ignored = &w.Box("ignored", {15, 0, 0}, Vec3(1.0f), 2);
  r.far = &w.Box("far", {20, 0, 0});
  return r;
}

TEST_F(QueriesTest, RaycastFiltersByLayerAndTriggers) {
  Row r = BuildRow(*this);
  Physics& p = physics();
  struct Case {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    bool hitTriggersGlobally;
    Collider* expected;
    float distance;
  };
  const Case cases[] = {
      {"everything", kAllLayers, QueryTriggers::UseGlobal, true, r.near, 4.5f},
      {"layer 8 masked out", ~LayerMask::Bit(8), QueryTriggers::UseGlobal, true, r.trigger, 9.5f},
      {"triggers ignored", ~LayerMask::Bit(8), QueryTriggers::Ignore, true, r.ignored, 14.5f},
      {"triggers off globally", ~LayerMask::Bit(8), QueryTriggers::UseGlobal, false, r.ignored, 14.5f},
      {"triggers forced on", ~LayerMask::Bit(8), QueryTriggers::Collide, false, r.trigger, 9.5f},
      {"default layers skip Ignore Raycast", kDefaultRaycastLayers & ~LayerMask::Bit(8), QueryTriggers::Ignore, true, r.far,
       19.5f},
      {"nothing on the mask", LayerMask::Bit(30), QueryTriggers::Collide, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.queriesHitTriggers = c.hitTriggersGlobally;
    const QueryFilter filter{c.mask, c.triggers};
    auto hit = p.Raycast({0, 0, 0}, {2, 0, 0}, 100.0f, filter);
    // The any-hit ray sees through the same filter: some collider the all-hits ray finds.
    auto any = p.RaycastAny({0, 0, 0}, {2, 0, 0}, 100.0f, filter);
    ASSERT_EQ(any.has_value(), c.expected != nullptr);
    if (any) {
      std::vector<Collider*> all;
      for (const RaycastHit& h : p.RaycastAll({0, 0, 0}, {2, 0, 0}, 100.0f, filter)) all.push_back(h.collider);
      EXPECT_NE(std::find(all.begin(), all.end(), any->collider), all.end());
    }
    ASSERT_EQ(hit.has_value(), c.expected != nullptr);
    if (!hit) continue;
    EXPECT_EQ(hit->collider, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit->gameObject, &c.expected->gameObject());
    EXPECT_EQ(hit->transform, &c.expected->transform());
  }
}

TEST_F(QueriesTest, RaycastRespectsLengthAndRefusesDegenerateRays) {
  BuildRow(*this);
  Physics& p = physics();
  EXPECT_FALSE(p.Raycast({0, 0, 0}, {1, 0, 0}, 4.4f, {kAllLayers}));
  EXPECT_TRUE(p.Raycast({0, 0, 0}, {1, 0, 0}, 4.6f, {kAllLayers}));
  EXPECT_TRUE(p.Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, {kAllLayers}));
  EXPECT_FALSE(p.Raycast({0, 0, 0}, {0, 0, 0}, 100, {kAllLayers}));
  EXPECT_FALSE(p.Raycast({NAN, 0, 0}, {1, 0, 0}, 100, {kAllLayers}));
  EXPECT_FALSE(p.Raycast({0, 0, 0}, {1, 0, 0}, -1, {kAllLayers}));
  EXPECT_FALSE(p.Raycast({0, 0, 0}, {-1, 0, 0}, 100, {kAllLayers}));
  // Long rays go out in legs: hits on a leg's end and far beyond the first leg are found.
  Box("on a leg end", {0, 0, -8.5f});
  Box("far away", {0, 100.5f, 0});
  for (auto [dir, distance] : {std::pair{Vec3(0, 0, -1), 8.0f}, std::pair{Vec3(0, 1, 0), 100.0f}}) {
    auto h = p.Raycast({0, 0, 0}, dir, kInfinity, {kAllLayers});
    ASSERT_TRUE(h) << ToString(dir);
    EXPECT_NEAR(h->distance, distance, 1e-3f);
  }
  // A line cast stops at its end point.
  EXPECT_FALSE(p.Linecast({0, 0, 0}, {4.4f, 0, 0}, {kAllLayers}));
  auto l = p.Linecast({0, 0, 0}, {30, 0, 0}, {kAllLayers});
  ASSERT_TRUE(l);
  EXPECT_EQ(l->gameObject->name, "near");
}

// Counts what a ray cast shows it and answers with a fixed rule.
struct CountingVisitor final : RayHitVisitor {
  enum class Rule { Stop, GoOn, Nearer } rule;
  explicit CountingVisitor(Rule r) : rule(r) {}
  float OnHit(const RaycastHit& h) override {
    seen.push_back(h);
    switch (rule) {
      case Rule::Stop: return 0;
      case Rule::GoOn: return kInfinity;
      case Rule::Nearer: return h.distance;
    }
    return 0;
  }
  std::vector<RaycastHit> seen;
};

TEST_F(QueriesTest, CastRayReachesAsFarAsTheVisitorAsks) {
  // Boxes on both sides of the first leg's end, and one beyond the ray's reach.
  for (float x : {3.0f, 6.0f, 12.0f, 20.0f, 40.0f}) Box("box " + std::to_string(x), {x, 0, 0});
  Physics& p = physics();
  using Rule = CountingVisitor::Rule;
  CountingVisitor stop(Rule::Stop), goOn(Rule::GoOn), nearer(Rule::Nearer);
  for (CountingVisitor* v : {&stop, &goOn, &nearer}) p.CastRay({0, 0, 0}, {1, 0, 0}, 30, {kAllLayers}, *v);

  ASSERT_EQ(stop.seen.size(), 1u);  // the cast ends at the first hit
  std::set<Collider*> every;
  for (const RaycastHit& h : goOn.seen) {
    every.insert(h.collider);
    EXPECT_NEAR(h.distance, h.transform->position().x - 0.5f, 1e-3f);
    EXPECT_NEAR(h.point.x, h.distance, 1e-3f);
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
  }
  EXPECT_EQ(every.size(), 4u);  // not the box at 40 m
  ASSERT_FALSE(nearer.seen.empty());
  for (size_t i = 1; i < nearer.seen.size(); ++i) EXPECT_LT(nearer.seen[i].distance, nearer.seen[i - 1].distance);
  EXPECT_NEAR(nearer.seen.back().distance, 2.5f, 1e-3f);
}

TEST_F(QueriesTest, RaycastAllReportsEachColliderOnceWithinLength) {
  Row r = BuildRow(*this);
  // A mesh the ray crosses twice (in and out of the cube) still reports once, at its entry.
  auto& m = Object("mesh", {25, 0, 0});
  m.AddComponent<MeshCollider>()->SetMeshName("Cube");
  Physics& p = physics();
  auto hits = p.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, {kAllLayers, QueryTriggers::Collide});
  ASSERT_EQ(hits.size(), 5u);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) {
    names.push_back(h.gameObject->name);
    EXPECT_NEAR(h.distance, h.transform->position().x - 0.5f, 1e-3f) << h.gameObject->name;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"far", "ignored", "mesh", "near", "trigger"}));
  EXPECT_EQ(p.RaycastAll({0, 0, 0}, {1, 0, 0}, 12, {kDefaultRaycastLayers, QueryTriggers::Ignore}).size(), 1u);
  (void)r;
}

// A character's probes leave from inside its own capsule and name it as the collider to pass
// over: every query then finds the rest exactly as before, without it.
TEST_F(QueriesTest, TheIgnoredColliderIsPassedOverByRaysAndOverlaps) {
  Row r = BuildRow(*this);
  Physics& p = physics();
  SphereCollider& self = Sphere("self", {0, 0, 0}, 0.5f);
  const QueryFilter past{kAllLayers, QueryTriggers::Ignore, &self};

  auto nearest = p.Raycast({0, 0, 0}, {1, 0, 0}, 100, past);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->collider, r.near);
  auto any = p.RaycastAny({-3, 0, 0}, {1, 0, 0}, 100, past);
  ASSERT_TRUE(any);
  EXPECT_NE(any->collider, &self);
  // From outside, the sphere is in the way unless it is the one passed over.
  EXPECT_EQ(p.Raycast({-3, 0, 0}, {1, 0, 0}, 100, {kAllLayers, QueryTriggers::Ignore})->collider, &self);
  EXPECT_EQ(p.Raycast({-3, 0, 0}, {1, 0, 0}, 100, past)->collider, r.near);

  std::vector<RaycastHit> all = p.RaycastAll({-3, 0, 0}, {1, 0, 0}, 100, past);
  std::set<const Collider*> seen;
  for (const RaycastHit& h : all) seen.insert(h.collider);
  EXPECT_EQ(seen, (std::set<const Collider*>{r.near, r.ignored, r.far}));

  std::vector<Collider*> around = p.OverlapSphere({0, 0, 0}, 5.0f, past);
  EXPECT_EQ(std::count(around.begin(), around.end(), &self), 0);
  EXPECT_EQ(std::count(around.begin(), around.end(), r.near), 1);
}

// A query for the level's geometry alone passes over every character controller's capsule
// (the bodies walking about), on whatever layer, and still meets the other colliders, a
// capsule collider of the same shape among them.
TEST_F(QueriesTest, AQueryWithoutControllersPassesOverCharacterBodies) {
  Row r = BuildRow(*this);
  Physics& p = physics();
  auto& body = *Object("walker", {2, -0.9f, 0}).AddComponent<CharacterController>();
  body.height = 1.8f;
  body.SetCenter({0, 0.9f, 0});
  const QueryFilter geometry{.layerMask = kAllLayers, .triggers = QueryTriggers::Ignore, .controllers = false};
  EXPECT_EQ(p.Raycast({0, 0, 0}, {1, 0, 0}, 100, {kAllLayers, QueryTriggers::Ignore})->collider, &body);
  EXPECT_EQ(p.Raycast({0, 0, 0}, {1, 0, 0}, 100, geometry)->collider, r.near);
  EXPECT_EQ(p.RaycastAny({0, 0, 0}, {1, 0, 0}, 4, geometry), std::nullopt);
  for (const RaycastHit& h : p.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, geometry)) EXPECT_NE(h.collider, &body);
  std::vector<Collider*> around = p.OverlapSphere({2, 0, 0}, 1.0f, geometry);
  EXPECT_EQ(std::count(around.begin(), around.end(), &body), 0);

  auto& pillar = *Object("pillar", {2, 0, 0}).AddComponent<CapsuleCollider>();
  pillar.SetHeight(1.8f);
  body.SetEnabled(false);
  EXPECT_EQ(p.Raycast({0, 0, 0}, {1, 0, 0}, 100, geometry)->collider, &pillar);
}

TEST_F(QueriesTest, OverlapSphereUsesExactShapes) {
  auto& rotated = Box("rotated", {0, 0, 0}, {4, 0.2f, 0.2f});
  rotated.transform().SetEulerAngles({0, 45, 0});
  Sphere("ball", {0, 0, 3}, 0.5f);
  auto* cap = Object("capsule", {-3, 0, 0}).AddComponent<CapsuleCollider>();
  cap->SetHeight(4);
  Box("trigger", {3, 0, 3}).SetTrigger(true);
  auto& floor = Object("floor", {0, -1, 0});
  floor.AddComponent<MeshCollider>()->SetMeshName("Plane");
  floor.SetLayer(8);
  Physics& p = physics();
  auto names = [&](const Vec3& c, float r, uint32_t mask = kAllLayers, QueryTriggers t = QueryTriggers::UseGlobal) {
    std::vector<std::string> out;
    for (Collider* col : p.OverlapSphere(c, r, {mask, t})) out.push_back(col->gameObject().name);
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  // Inside the rotated box's bounds but off its diagonal bar.
  // Yaw turns +x toward -z.
  EXPECT_EQ(names({1.2f, 0, 1.2f}, 0.3f), V{});
  EXPECT_EQ(names({1.2f, 0, -1.2f}, 0.3f), V{"rotated"});
  EXPECT_EQ(names({0, 0, 2.2f}, 0.31f), V{"ball"});
  EXPECT_EQ(names({0, 0, 2.2f}, 0.29f), V{});
  EXPECT_EQ(names({-3, 1.8f, 0.6f}, 0.25f), V{"capsule"});  // by the top cap
  EXPECT_EQ(names({-3, 1.8f, 0.6f}, 0.15f), V{});
  EXPECT_EQ(names({3, 0, 3}, 0.1f), V{"trigger"});
  EXPECT_EQ(names({3, 0, 3}, 0.1f, kAllLayers, QueryTriggers::Ignore), V{});
  EXPECT_EQ(names({4, -0.6f, 4}, 0.5f), V{"floor"});
  EXPECT_EQ(names({4, -0.6f, 4}, 0.5f, ~LayerMask::Bit(8)), V{});
  EXPECT_TRUE(p.OverlapSphere({0, 0, 0}, NAN).empty());
}

TEST_F(QueriesTest, QueriesSeeNewCollidersAndCurrentLayersBeforeTheNextStep) {
  Physics& p = physics();
  auto& wall = Box("wall", {0, 0, 5});
  EXPECT_TRUE(p.Raycast({0, 0, 0}, math::kForward, 10, {kAllLayers}));
  wall.gameObject().SetLayer(8);
  EXPECT_FALSE(p.Raycast({0, 0, 0}, math::kForward, 10, {~LayerMask::Bit(8)}));
  wall.SetEnabled(false);
  EXPECT_FALSE(p.Raycast({0, 0, 0}, math::kForward, 10, {kAllLayers}));
  // A moved object is seen after SyncTransforms (or the next step).
  wall.SetEnabled(true);
  wall.transform().SetPosition({0, 0, 8});
  p.SyncTransforms();
  auto hit = p.Raycast({0, 0, 0}, math::kForward, 10, {kAllLayers});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

TEST_F(QueriesTest, FacadeUsesTheCurrentWorld) {
  Box("wall", {0, 0, 5});
  EXPECT_FALSE(physics::Raycast({0, 0, 0}, math::kForward));  // no current world
  World::Scope scope(*world);
  EXPECT_TRUE(physics::Raycast({0, 0, 0}, math::kForward));
  EXPECT_EQ(physics::OverlapSphere({0, 0, 5}, 1).size(), 1u);
  EXPECT_TRUE(physics::Linecast({0, 0, 0}, {0, 0, 9}));
  EXPECT_TRUE(physics::LinecastAny({0, 0, 0}, {0, 0, 9}));
  EXPECT_FALSE(physics::LinecastAny({0, 0, 0}, {0, 0, 4}));
  EXPECT_TRUE(physics::RaycastAny({0, 0, 0}, math::kForward));
  EXPECT_EQ(physics::RaycastAll({0, 0, 0}, math::kForward).size(), 1u);
}

}  // namespace
}  // namespace gorrim::test

namespace gorrim::test {

// Resting scenery is skipped by the per-step sync until something about it changes: a move of
// an ancestor, an edited size, a new parent with a rigid body, a new layer.
TEST_F(QueriesTest, RestingStaticCollidersFollowEveryLaterChange) {
  Physics& p = physics();
  GameObject& room = Object("room", {0, 0, 0});
  GameObject& wallObject = Object("wall", {0, 0, 5}, &room.transform());
  auto* wall = wallObject.AddComponent<BoxCollider>();
  Steps(5);
  auto distance = [&] {
    auto hit = p.Raycast({0, 0, 0}, math::kForward, 20, {kAllLayers});
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);
  room.transform().SetPosition({0, 0, 2});  // the parent moves, not the wall
  Steps(1);
  EXPECT_NEAR(distance(), 6.5f, 1e-3f);
  wall->SetSize({1, 1, 3});
  Steps(1);
  EXPECT_NEAR(distance(), 5.5f, 1e-3f);
  wallObject.SetLayer(8);
  Steps(1);
  EXPECT_FALSE(p.Raycast({0, 0, 0}, math::kForward, 20, {~LayerMask::Bit(8)}));
  // Re-parented under a kinematic body, it becomes a part of that body.
  GameObject& cart = Object("cart", {0, 0, 2});
  cart.AddComponent<Rigidbody>()->isKinematic = true;
  Steps(2);
  wallObject.transform().SetParent(&cart.transform());
  Steps(1);
  auto hit = p.Raycast({0, 0, 0}, math::kForward, 20, {kAllLayers});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, cart.GetComponent<Rigidbody>());
}

}  // namespace gorrim::test

namespace gorrim::test {

// Closest-hit rays walk one tree per layer: a ray passes bodies on layers it does not take
// without meeting them, and sees bodies where they are now, on the layer they have now.
TEST_F(QueriesTest, ClosestRaysFollowLayersAndMovingBodies) {
  Physics& p = physics();
  Box("wall", {0, 0, 5});
  GameObject& agent = Object("agent", {0, 0, 3});
  agent.SetLayer(11);
  agent.AddComponent<CapsuleCollider>();
  agent.AddComponent<Rigidbody>()->useGravity = false;
  Steps(1);
  auto hitAt = [&](uint32_t mask) {
    auto h = p.Raycast({0, 0, 0}, math::kForward, 20, {mask});
    return h ? h->distance : -1.0f;
  };
  EXPECT_NEAR(hitAt(kAllLayers), 2.5f, 2e-3f);
  EXPECT_NEAR(hitAt(~LayerMask::Bit(11)), 4.5f, 1e-4f) << "the agent's layer is left out";
  auto wall = p.Raycast({0, 0, 0}, math::kForward, 20, {~LayerMask::Bit(11)});
  ASSERT_TRUE(wall);
  EXPECT_NEAR(glm::distance(wall->normal, Vec3(0, 0, -1)), 0.0f, 1e-4f);
  agent.SetLayer(12);
  Steps(1);
  EXPECT_NEAR(hitAt(~LayerMask::Bit(11)), 2.5f, 2e-3f) << "its new layer is taken";
  agent.transform().SetPosition({0, 0, 10});
  Steps(1);
  EXPECT_NEAR(hitAt(kAllLayers), 4.5f, 1e-4f) << "moved out of the way";
  // A ray that starts inside a box passes out of it, as Bullet's own ray test does.
  EXPECT_NEAR(p.Raycast({0, 0, 5}, math::kForward, 20, {kAllLayers})->distance, 4.5f, 2e-3f);
}

}  // namespace gorrim::test
