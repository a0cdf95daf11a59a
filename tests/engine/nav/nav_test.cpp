#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "tests/engine/nav/NavTestGeometry.h"

namespace gorrim {
namespace {

using navtest::Soup;

// A 20 x 20 m floor around the origin, a 4 x 4 m island at x 20..24 that nothing connects
// to, and a wall along x = 30 with a `gap` metres wide opening between two floor halves.
Soup TestLevel(float gap = 0.5f) {
  Soup s;
  s.Floor(-10, -10, 10, 10);
  s.Floor(20, -2, 24, 2);
  s.Floor(26, -6, 34, 6);
  float half = gap * 0.5f;
  s.Box({29.9f, 0, -6}, {30.1f, 2.5f, -half});
  s.Box({29.9f, 0, half}, {30.1f, 2.5f, 6});
  return s;
}

class NavFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    RegisterNavTypes();
  }

  Navigation& nav() { return world.system<Navigation>(); }
  void Build(const Soup& s, NavMeshBuildSettings settings = {}) {
    ASSERT_TRUE(nav().BuildFromGeometry(s.vertices, s.indices, settings)) << LastLog();
  }
  std::string LastLog() { return world.log().Lines().empty() ? "" : world.log().Lines().back().text; }
  NavMeshAgent& Agent(const std::string& name, Vec3 at) {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(at);
    return *go.AddComponent<NavMeshAgent>();
  }
  // Steps until `done` holds or `seconds` pass; returns whether it held.
  template <class F>
  bool StepUntil(float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world.Step();
      if (done()) return true;
    }
    return false;
  }

  World world;
};

// ---- building ------------------------------------------------------------------------

TEST_F(NavFixture, BuildRefusesBadInputWithAReason) {
  Soup ok = TestLevel();
  Soup wallOnly;
  wallOnly.Box({0, 0, 0}, {0.1f, 3, 5});
  NavMeshBuildSettings badCell;
  badCell.cellSize = 0;
  NavMeshBuildSettings tinyCells;
  tinyCells.cellSize = 0.01f;
  tinyCells.tileSize = 0;
  Soup huge;
  huge.Floor(-500, -500, 500, 500);
  struct Case {
    const char* name;
    std::vector<Vec3> v;
    std::vector<int32_t> i;
    NavMeshBuildSettings s;
    const char* fragment;
  } cases[] = {
      {"empty", {}, {}, {}, "no geometry"},
      {"partial triangle", ok.vertices, {0, 1}, {}, "whole triangles"},
      {"index out of range", ok.vertices, {0, 1, 100000}, {}, "uses vertex"},
      {"non-finite vertex", {{0, 0, 0}, {0, 0, 1}, {1, NAN, 0}}, {0, 1, 2}, {}, "not finite"},
      {"bad setting", ok.vertices, ok.indices, badCell, "cellSize"},
      {"too many cells", huge.vertices, huge.indices, tinyCells, "cells in one tile"},
      {"nothing walkable", wallOnly.vertices, wallOnly.indices, {}, "nothing walkable"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(NavMeshBuilder::Build(c.v, c.i, c.s, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
  }
}

class NavTiling : public NavFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NavTiling, SoloAndTiledMeshesGiveTheSameStraightPath) {
  NavMeshBuildSettings s;
  s.tileSize = GetParam();
  Build(navtest::FieldWithPillars(40, 6), s);
  EXPECT_EQ(nav().mesh()->tileCount() > 1, GetParam() != 0);
  NavMeshPath path;
  // Along a clear lane between pillar rows, across tile borders.
  ASSERT_TRUE(nav().CalculatePath({-18, 0, -16.5f}, {18, 0, -16.5f}, navmesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  EXPECT_NEAR(path.Length(), 36.0f, 0.3f);
  EXPECT_NEAR(path.corners.front().x, -18, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 18, 0.05f);
}
INSTANTIATE_TEST_SUITE_P(Tiles, NavTiling, ::testing::Values(0, 32, 64));

// ---- queries ---------------------------------------------------------------------------

TEST_F(NavFixture, SamplePositionFindsTheNearestPointWithinTheRadiusOnly) {
  EXPECT_FALSE(navmesh::SamplePosition({0, 0, 0}, 1.0f).has_value()) << "no world current";
  World::Scope scope(world);
  EXPECT_FALSE(navmesh::SamplePosition({0, 0, 0}, 1.0f).has_value()) << "no mesh yet";
  Build(TestLevel());
  struct Case {
    Vec3 query;
    bool found;
    Vec3 expected;
  } cases[] = {
      {{2, 0.9f, 3}, true, {2, 0.1f, 3}},      // above the floor (the mesh lies one cell height up)
      {{2, 1.2f, 3}, false, {}},               // too high
      {{10.2f, 0, 0}, true, {9.5f, 0.1f, 0}},  // beside the edge (the mesh keeps the agent radius from it)
      {{10.8f, 0, 0}, false, {}},              // more than 1 m from the edge
      {{15, 0, 0}, false, {}},                 // between floors
  };
  for (const Case& c : cases) {
    auto hit = navmesh::SamplePosition(c.query, 1.0f, navmesh::kAllAreas);
    ASSERT_EQ(hit.has_value(), c.found) << ToString(c.query);
    if (!hit) continue;
    EXPECT_NEAR(hit->position.x, c.expected.x, 0.15f) << ToString(c.query);
    EXPECT_NEAR(hit->position.y, c.expected.y, 0.05f) << ToString(c.query);
    EXPECT_NEAR(hit->position.z, c.expected.z, 0.15f) << ToString(c.query);
    EXPECT_NEAR(hit->distance, math::Distance(c.query, hit->position), 1e-4f);
    EXPECT_LE(hit->distance, 1.0f);
  }
  EXPECT_FALSE(navmesh::SamplePosition({2, 0, 3}, 1.0f, 0).has_value()) << "empty area mask";
}

TEST_F(NavFixture, PathStatusCompletePartialInvalid) {
  Build(TestLevel(0.5f));
  struct Case {
    const char* name;
    Vec3 from, to;
    NavMeshPathStatus status;
  } cases[] = {
      {"same floor", {-8, 0, -8}, {8, 0, 8}, NavMeshPathStatus::Complete},
      {"island", {0, 0, 0}, {22, 0, 0}, NavMeshPathStatus::Partial},
      {"behind a gap narrower than the agent", {28, 0, 0}, {32, 0, 0}, NavMeshPathStatus::Partial},
      {"start off the mesh", {0, 10, 0}, {5, 0, 5}, NavMeshPathStatus::Invalid},
      {"target off the mesh", {0, 0, 0}, {15, 0, 0}, NavMeshPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    NavMeshPath path;
    bool ok = nav().CalculatePath(c.from, c.to, navmesh::kAllAreas, path);
    EXPECT_EQ(path.status, c.status) << c.name;
    EXPECT_EQ(ok, c.status != NavMeshPathStatus::Invalid) << c.name;
    EXPECT_EQ(path.corners.empty(), c.status == NavMeshPathStatus::Invalid) << c.name;
  }
  // The partial path to the island ends at the floor's edge nearest to it.
  NavMeshPath toIsland;
  nav().CalculatePath({0, 0, 0}, {22, 0, 0}, navmesh::kAllAreas, toIsland);
  EXPECT_NEAR(toIsland.corners.back().x, 9.5f, 0.2f);

  // A door wide enough for the agent joins the two halves.
  Build(TestLevel(2.0f));
  NavMeshPath through;
  ASSERT_TRUE(nav().CalculatePath({28, 0, 3}, {32, 0, 3}, navmesh::kAllAreas, through));
  EXPECT_EQ(through.status, NavMeshPathStatus::Complete);
  EXPECT_GT(through.Length(), 4.5f) << "goes round through the door";
}

// ---- agents ----------------------------------------------------------------------------

TEST_F(NavFixture, AgentWalksToItsDestinationAndStopsAtTheStoppingDistance) {
  Build(TestLevel());
  NavMeshAgent& a = Agent("Walker", {-6, 0, -6});
  a.stoppingDistance = 1.5f;
  EXPECT_TRUE(a.isOnNavMesh());
  ASSERT_TRUE(a.SetDestination({6, 0, -6}));
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_NEAR(a.remainingDistance(), 12.0f, 0.1f);
  EXPECT_NEAR(a.destination().x, 6, 0.05f);

  float last = a.remainingDistance();
  int increases = 0;
  bool moving = StepUntil(1, [&] { return math::Magnitude(a.velocity()) > 1; });
  EXPECT_TRUE(moving);
  EXPECT_GT(a.desiredVelocity().x, 0.0f);
  StepUntil(10, [&] {
    float r = a.remainingDistance();
    increases += r > last + 1e-3f;
    last = r;
    return math::Magnitude(a.velocity()) < 1e-3f;
  });
  EXPECT_EQ(increases, 0);
  // Turned from +Z toward its movement (+X).
  EXPECT_GT(glm::dot(a.transform().forward(), math::kRight), 0.99f);
  float gap = math::Distance(a.transform().position(), {6, 0, -6});
  EXPECT_LE(gap, 1.5f + 0.05f);
  EXPECT_GE(gap, 1.2f);
  EXPECT_LE(a.remainingDistance(), a.stoppingDistance + 0.05f);
  // It stays stopped.
  Vec3 at = a.transform().position();
  world.StepFrames(30);
  EXPECT_LT(math::Distance(at, a.transform().position()), 0.02f);
}

// A long walk through a field of pillars crosses many small polygons and several tiles;
// the crowd only ever holds the next stretch of it.
TEST_F(NavFixture, LongWalkAcrossManyPolygonsKeepsItsWholePath) {
  Build(navtest::FieldWithPillars(60, 5));
  const Vec3 from(-27, 0, -27), to(27, 0, 27);
  NavMeshPath full;
  ASSERT_TRUE(nav().CalculatePath(from, to, navmesh::kAllAreas, full));
  NavMeshAgent& a = Agent("Walker", from);
  ASSERT_TRUE(a.SetDestination(to));
  EXPECT_NEAR(a.remainingDistance(), full.Length(), 0.5f);
  float last = a.remainingDistance();
  float worstRise = 0;
  bool arrived = StepUntil(40, [&] {
    float r = a.remainingDistance();
    worstRise = std::max(worstRise, r - last);
    last = r;
    return math::Distance(a.transform().position(), to + Vec3(0, 0.1f, 0)) < 0.15f;
  });
  EXPECT_TRUE(arrived) << ToString(a.transform().position()) << " remaining " << a.remainingDistance();
  EXPECT_LT(worstRise, 0.05f);
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
}

// Far out on open ground the crowd holds only the next stretch of a long path; where the way
// bends round a wall beyond that stretch, the agent still walks the shortest way to the
// bend and round it, never cutting toward the destination behind the wall.
TEST_F(NavFixture, AgentRoundsAWallFarBeyondItsWindowOnTheShortestWay) {
  Soup s;
  s.Floor(-60, -60, 60, 60);
  s.Box({-60, 0, -0.5f}, {20, 2, 0.5f});
  Build(s);
  const Vec3 from(-40, 0, -40), to(-40, 0, 40);
  NavMeshPath full;
  ASSERT_TRUE(nav().CalculatePath(from, to, navmesh::kAllAreas, full));
  ASSERT_GE(full.corners.size(), 3u);
  // How far a point strays from the shortest way's straight legs, across the ground.
  auto offWay = [&](const Vec3& p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < full.corners.size(); ++i) {
      Vec2 a(full.corners[i].x, full.corners[i].z), b(full.corners[i + 1].x, full.corners[i + 1].z), q(p.x, p.z);
      Vec2 ab = b - a;
      float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
  };
  NavMeshAgent& a = Agent("Walker", from);
  a.speed = 6;
  a.acceleration = 20;
  ASSERT_TRUE(a.SetDestination(to));
  float worstOnLegs = 0, worstAtBend = 0;
  bool arrived = StepUntil(40, [&] {
    const Vec3 p = a.transform().position();
    // Near the bend the crowd's steering rounds it in a curve; elsewhere the agent keeps to
    // the straight legs.
    float fromBend = 1e9f;
    for (size_t i = 1; i + 1 < full.corners.size(); ++i) fromBend = std::min(fromBend, math::Distance(p, full.corners[i]));
    (fromBend > 12 ? worstOnLegs : worstAtBend) = std::max(fromBend > 12 ? worstOnLegs : worstAtBend, offWay(p));
    return math::Distance(a.transform().position(), to + Vec3(0, 0.1f, 0)) < 0.15f;
  });
  EXPECT_TRUE(arrived) << ToString(a.transform().position());
  EXPECT_LT(worstOnLegs, 0.3f);
  EXPECT_LT(worstAtBend, 1.5f);
}

// A chase asks for the same destination several times a second; the agent keeps the path it
// walks, and only a request the current path cannot answer plans again.
TEST_F(NavFixture, AskingAgainForTheSameDestinationKeepsThePathUnlessTheAreasChanged) {
  Build(navtest::FieldWithPillars(60, 5));
  const Vec3 from(-27, 0, -27), to(27, 0, 27);
  NavMeshAgent& a = Agent("Chaser", from);
  ASSERT_TRUE(a.SetDestination(to));
  float last = a.remainingDistance();
  float worstRise = 0;
  int frame = 0;
  bool arrived = StepUntil(40, [&] {
    if (++frame % 6 == 0) {
      EXPECT_TRUE(a.SetDestination(to));
    }
    float r = a.remainingDistance();
    worstRise = std::max(worstRise, r - last);
    last = r;
    return math::Distance(a.transform().position(), to + Vec3(0, 0.1f, 0)) < 0.15f;
  });
  EXPECT_TRUE(arrived) << ToString(a.transform().position());
  EXPECT_LT(worstRise, 0.05f);

  // Every polygon is area 0: with that area masked off the same destination has no path.
  ASSERT_TRUE(a.SetDestination(from));
  world.StepFrames(10);
  a.areaMask = ~1;
  EXPECT_FALSE(a.SetDestination(from));
  EXPECT_FALSE(a.hasPath());
}

// A chased quarry walks on: asked for a destination a step further within the polygon the
// path ends on, the agent keeps its path and only moves the end; a step onto another
// polygon (across a wall, here) is searched again, and the agent goes round by the gap.
TEST_F(NavFixture, DestinationThatWalksOnMovesThePathEndOrIsSearchedAgain) {
  Build(TestLevel(2.0f));
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  NavMeshAgent& a = Agent("Chaser", {-8, 0, 0});
  Vec3 quarry(8, 0, -8);
  ASSERT_TRUE(a.SetDestination(quarry));
  int frame = 0;
  bool caught = StepUntil(20, [&] {
    if (++frame % 6 == 0 && quarry.z < 8) {
      quarry.z = std::min(8.0f, quarry.z + 0.15f);
      EXPECT_TRUE(a.SetDestination(quarry));
      EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
      EXPECT_LT(math::Distance(flat(a.destination()), quarry), 0.05f) << "the path's end follows the quarry";
    }
    return quarry.z >= 8 && math::Distance(flat(a.transform().position()), quarry) < 0.15f;
  });
  EXPECT_TRUE(caught) << ToString(a.transform().position());

  // 0.9 m on, but behind the wall at x = 30: the way leads through the gap at z = 0.
  NavMeshAgent& b = Agent("Walker", {28, 0, 4});
  ASSERT_TRUE(b.SetDestination({29.6f, 0, 4}));
  world.StepFrames(2);
  ASSERT_TRUE(b.SetDestination({30.5f, 0, 4}));
  EXPECT_GT(b.remainingDistance(), 6.0f);
  EXPECT_TRUE(StepUntil(10, [&] { return math::Distance(flat(b.transform().position()), Vec3(30.5f, 0, 4)) < 0.15f; }))
      << ToString(b.transform().position());
}

TEST_F(NavFixture, AgentTowardAnUnreachableTargetWalksAPartialPath) {
  Build(TestLevel());
  NavMeshAgent& a = Agent("Walker", {5, 0, 0});
  ASSERT_TRUE(a.SetDestination({22, 0, 0}));
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
  StepUntil(5, [&] { return a.remainingDistance() < 0.05f; });
  EXPECT_NEAR(a.transform().position().x, 9.5f, 0.25f);

  // Walking again, then a destination far from any floor: the agent halts and has no path.
  ASSERT_TRUE(a.SetDestination({-8, 0, 0}));
  world.StepFrames(30);
  ASSERT_GT(math::Magnitude(a.velocity()), 1.0f);

  EXPECT_FALSE(a.SetDestination({15, 0, 0})) << "nothing near the target";
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Invalid);
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  world.StepFrames(60);
  EXPECT_LT(math::Magnitude(a.velocity()), 0.01f);
}

TEST_F(NavFixture, AgentOffTheMeshIsReportedByNameAndStaysPut) {
  Build(TestLevel());
  NavMeshAgent& a = Agent("Floater", {0, 8, 0});
  world.StepFrames(3);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(a.transform().position(), Vec3(0, 8, 0));
  EXPECT_TRUE(world.log().ContainsFragment("NavMeshAgent on 'Floater' is not on the navigation mesh"));
  EXPECT_FALSE(a.SetDestination({5, 0, 5}));
  EXPECT_EQ(a.transform().position(), Vec3(0, 8, 0));
  // Moved onto the floor, it joins the mesh by itself.
  a.transform().SetPosition({0, 0, 0});
  world.Step();
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.SetDestination({5, 0, 5}));
}

TEST_F(NavFixture, AgentsWalkingHeadOnAvoidEachOther) {
  Build(TestLevel());
  NavMeshAgent& a = Agent("A", {-7, 0, 0});
  NavMeshAgent& b = Agent("B", {7, 0, 0});
  ASSERT_TRUE(a.SetDestination({7, 0, 0}));
  ASSERT_TRUE(b.SetDestination({-7, 0, 0}));
  float closest = 100;
  StepUntil(12, [&] {
    closest = std::min(closest, math::Distance(a.transform().position(), b.transform().position()));
    return a.remainingDistance() < 0.1f && b.remainingDistance() < 0.1f;
  });
  EXPECT_GT(closest, 0.8f) << "radii 0.5 each";
  EXPECT_LT(math::Distance(a.transform().position(), {7, 0, 0}), 0.3f);
  EXPECT_LT(math::Distance(b.transform().position(), {-7, 0, 0}), 0.3f);
}

TEST_F(NavFixture, SwitchedOffUpdatesLeaveTheTransformAlone) {
  Build(TestLevel());
  NavMeshAgent& a = Agent("Puppet", {-5, 0, 2});
  a.updatePosition = false;
  a.updateRotation = false;
  Quat turned = math::Euler(0, 200, 0);
  a.transform().SetRotation(turned);
  ASSERT_TRUE(a.SetDestination({5, 0, 2}));
  Vec3 placed = a.transform().position();  // placing snaps it onto the mesh once
  EXPECT_NEAR(placed.y, 0.1f, 0.05f);
  world.StepFrames(60);
  EXPECT_EQ(a.transform().position(), placed);
  EXPECT_TRUE(math::NearlyEqual(a.transform().rotation(), turned));
  EXPECT_GT(a.nextPosition().x, -3.0f) << "the simulation still advanced";
  EXPECT_LT(a.remainingDistance(), 8.0f);
}

TEST_F(NavFixture, BaseOffsetStopAndWarp) {
  Build(TestLevel());
  NavMeshAgent& a = Agent("Tall", {0, 1, 0});
  a.baseOffset = 1;
  ASSERT_TRUE(a.SetDestination({8, 0, 0}));
  a.isStopped = true;
  world.StepFrames(30);
  EXPECT_NEAR(a.transform().position().x, 0, 0.01f) << "stopped agents keep still";
  EXPECT_TRUE(a.hasPath());
  a.isStopped = false;
  world.StepFrames(30);
  EXPECT_GT(a.transform().position().x, 0.5f);
  EXPECT_NEAR(a.transform().position().y, 1.1f, 0.05f) << "origin held baseOffset above the floor";

  ASSERT_TRUE(a.Warp({-8, 1, 8}));
  EXPECT_NEAR(a.transform().position().x, -8, 0.01f);
  EXPECT_TRUE(a.hasPath()) << "keeps its destination";
  EXPECT_NEAR(a.remainingDistance(), math::Distance(Vec3(-8, 0, 8), Vec3(8, 0, 0)), 0.1f);
  EXPECT_FALSE(a.Warp({15, 0, 0})) << "no mesh there";

  // A teleport of the Transform from outside counts as a warp.
  a.transform().SetPosition({-8, 1, -8});
  world.Step();
  EXPECT_LT(math::Distance(a.transform().position(), {-8, 1, -8}), 0.2f);
  EXPECT_NEAR(a.destination().x, 8, 0.05f);
  // Teleported where there is no mesh, it leaves the crowd and stays there.
  a.transform().SetPosition({15, 1, 0});
  world.StepFrames(3);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(a.transform().position(), Vec3(15, 1, 0));
  EXPECT_TRUE(world.log().ContainsFragment("NavMeshAgent on 'Tall' is not on the navigation mesh"));
  a.transform().SetPosition({-8, 1, -8});
  world.Step();
  ASSERT_TRUE(a.isOnNavMesh());

  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  world.StepFrames(60);
  EXPECT_LT(math::Magnitude(a.velocity()), 0.01f);
}

TEST_F(NavFixture, RebuildKeepsAgentsAndTheirDestinations) {
  Soup open;
  open.Floor(-10, -10, 10, 10);
  Build(open);
  NavMeshAgent& a = Agent("Walker", {-8, 0, 0});
  ASSERT_TRUE(a.SetDestination({8, 0, 0}));
  world.StepFrames(30);
  float before = a.remainingDistance();
  // A wall appears across the way with a door at one end.
  Soup walled = open;
  walled.Box({-0.1f, 0, -10}, {0.1f, 2.5f, 6});
  uint64_t version = nav().meshVersion();
  Build(walled);
  EXPECT_NE(nav().meshVersion(), version);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_GT(a.remainingDistance(), before + 5) << "detours through the door";
  EXPECT_TRUE(StepUntil(20, [&] { return math::Distance(a.transform().position(), {8, 0, 0}) < 0.2f; }));
}

TEST_F(NavFixture, CrowdGrowsPastItsFirstCapacityWithoutLosingPaths) {
  Build(navtest::FieldWithPillars(60, 6));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    float x = -26.5f + static_cast<float>(i % 20) * 2.8f, z = -26.5f + static_cast<float>(i / 20) * 5.5f;
    agents.push_back(&Agent("A" + std::to_string(i), {x, 0, z}));
    agents.back()->radius = 0.4f;  // as wide as the mesh was built for
    ASSERT_TRUE(agents.back()->SetDestination({x, 0, z + 3})) << i;
  }
  EXPECT_GE(nav().crowdCapacity(), 200);
  world.StepFrames(240);
  int arrived = 0;
  for (NavMeshAgent* a : agents) {
    EXPECT_TRUE(a->hasPath());
    arrived += a->remainingDistance() < 0.3f;
  }
  EXPECT_EQ(arrived, 200);
}

// ---- settings and scenes ---------------------------------------------------------------

TEST(NavSettings, BlockIsValidatedWhole) {
  Layers::Reset();
  NavigationSettings base, out;
  std::string error;
  ASSERT_TRUE(NavigationSettings::FromJson(
      nlohmann::json::parse(R"({"build": true, "walkableLayers": ["Default", "Water"], "agentRadius": 0.3,
                                "agentHeight": 1.8, "maxClimb": 0.3, "maxSlope": 40, "cellSize": 0.25, "tileSize": 32,
                                "boundsMin": [-5, -1, -5], "boundsMax": [5, 3, 5]})"),
      base, out, error))
      << error;
  EXPECT_TRUE(out.build);
  EXPECT_EQ(out.walkableLayers, (1u << 0) | (1u << 4));
  EXPECT_FLOAT_EQ(out.mesh.agentRadius, 0.3f);
  EXPECT_EQ(out.mesh.tileSize, 32);
  ASSERT_TRUE(out.mesh.boundsMax.has_value());

  struct Case {
    const char* json;
    const char* fragment;
  } cases[] = {
      {R"({"bild": true})", "unknown setting \"bild\""},
      {R"({"build": 1})", "\"build\""},
      {R"({"walkableLayers": ["Nowhere"]})", "unknown layer \"Nowhere\""},
      {R"({"agentRadius": "wide"})", "\"agentRadius\""},
      {R"({"maxSlope": 95})", "maxSlope"},
      {R"({"cellSize": 0.2, "agentHeight": -1})", "agentHeight"},
      {R"({"boundsMin": [0, 0]})", "boundsMin"},
      {R"({"boundsMin": [0, 0, 0]})", "both"},
      {R"([1, 2])", "object"},
  };
  for (const Case& c : cases) {
    NavigationSettings keep;
    keep.mesh.cellSize = 0.5f;
    EXPECT_FALSE(NavigationSettings::FromJson(nlohmann::json::parse(c.json), base, keep, error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << ": " << error;
    EXPECT_FLOAT_EQ(keep.mesh.cellSize, 0.5f) << "left untouched";
  }
}

// Stands in for the content loader: builds one object per scene and hands the scene's
// "navigation" block to the settings handler, as the loader does.
class FakeScenes : public SceneProvider {
 public:
  explicit FakeScenes(std::map<std::string, nlohmann::json> blocks) : blocks_(std::move(blocks)) {}
  bool BuildScene(World& world, std::string_view name, std::vector<GameObject*>& roots, std::string& error) override {
    auto it = blocks_.find(std::string(name));
    if (it == blocks_.end()) return error = "no scene", false;
    if (!it->second.is_null()) {
      const SettingsHandler* h = SettingsRegistry::Global().Find("navigation");
      if (!h || !(*h)(world, it->second, SettingsScope::Scene, error)) return false;
    }
    GameObject& go = world.CreateObjectHeld("Gorrim");
    go.transform().SetPosition({-5, 0, 0});
    go.AddComponent<NavMeshAgent>();
    go.AddComponent<NavMeshSurface>();
    roots.push_back(&go);
    return true;
  }
  int BuildIndexOf(std::string_view) const override { return -1; }
  std::string SceneAt(int) const override { return {}; }
  int SceneCount() const override { return 0; }
  GameObject* Template(World&, std::string_view, std::string& error) override { return error = "none", nullptr; }

 private:
  std::map<std::string, nlohmann::json> blocks_;
};

TEST_F(NavFixture, SceneWithABuildBlockGetsAMeshBeforeItsFirstUpdate) {
  Soup level = TestLevel();
  bool wide = false;
  uint32_t askedMask = 0;
  nav().SetGeometrySource([&](World&, uint32_t mask, std::vector<Vec3>& v, std::vector<int32_t>& i) {
    askedMask = mask;
    Soup s = wide ? TestLevel(2.0f) : level;
    v = s.vertices;
    i = s.indices;
  });
  world.SetSceneProvider(std::make_unique<FakeScenes>(std::map<std::string, nlohmann::json>{
      {"house", nlohmann::json::parse(R"({"build": true, "walkableLayers": ["Default"], "cellSize": 0.25})")},
      {"plain", nlohmann::json()},
      {"broken", nlohmann::json::parse(R"({"build": true, "agentHeight": 50, "cellSize": 0.2})")},
  }));

  ASSERT_TRUE(world.LoadSceneNow("house"));
  ASSERT_NE(nav().mesh(), nullptr);
  EXPECT_EQ(askedMask, 1u);
  EXPECT_FLOAT_EQ(nav().mesh()->settings().cellSize, 0.25f);
  auto* agent = world.Find("Gorrim")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({28, 0, 0}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);

  // Rebuilding through the surface sees the new geometry; the agent keeps its destination.
  wide = true;
  EXPECT_TRUE(world.Find("Gorrim")->GetComponent<NavMeshSurface>()->BuildNavMesh());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial) << "still no way from the first floor";
  world.Find("Gorrim")->GetComponent<NavMeshSurface>()->walkableLayers = {"NoSuchLayer"};
  EXPECT_FALSE(world.Find("Gorrim")->GetComponent<NavMeshSurface>()->BuildNavMesh());
  EXPECT_TRUE(world.log().ContainsFragment("unknown layer \"NoSuchLayer\""));
  EXPECT_NE(nav().mesh(), nullptr) << "a failed rebuild keeps the old mesh";

  // A scene without a block uses the project's settings (no build): the old mesh goes with its scene.
  ASSERT_TRUE(world.LoadSceneNow("plain"));
  EXPECT_EQ(nav().mesh(), nullptr);
  EXPECT_FALSE(world.Find("Gorrim")->GetComponent<NavMeshAgent>()->isOnNavMesh());

  // A mesh that cannot be built is reported and the world goes on.
  ASSERT_TRUE(world.LoadSceneNow("broken"));
  EXPECT_EQ(nav().mesh(), nullptr);
  EXPECT_TRUE(world.log().ContainsFragment("Navigation mesh for scene 'broken' couldn't be built"));
  world.StepFrames(2);
}

// A scene built the way content builds it: static box colliders on layers, an agent, and a
// "navigation" block asking for a mesh.
class ColliderScene : public FakeScenes {
 public:
  ColliderScene() : FakeScenes({}) {}
  bool BuildScene(World& world, std::string_view, std::vector<GameObject*>& roots, std::string& error) override {
    const SettingsHandler* h = SettingsRegistry::Global().Find("navigation");
    if (!h ||
        !(*h)(world, nlohmann::json::parse(R"({"build": true, "walkableLayers": ["Default"]})"), SettingsScope::Scene, error))
      return false;
    auto box = [&](const char* name, Vec3 at, Vec3 size, int layer) {
      GameObject& go = world.CreateObjectHeld(name);
      go.transform().SetPosition(at);
      go.SetLayer(layer);
      go.AddComponent<BoxCollider>()->SetSize(size);
      roots.push_back(&go);
    };
    box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}, 0);
    box("Crate", {0, 1, 3}, {2, 2, 2}, 0);
    box("Pool", {30, -0.1f, 0}, {6, 0.2f, 6}, 4);  // Water: not walkable here
    GameObject& gorrim = world.CreateObjectHeld("Gorrim");
    gorrim.transform().SetPosition({0, 0, -5});
    gorrim.AddComponent<NavMeshAgent>();
    roots.push_back(&gorrim);
    return true;
  }
};

TEST_F(NavFixture, SceneMeshComesFromStaticCollidersOnTheWalkableLayers) {
  Layers::Reset();
  world.SetSceneProvider(std::make_unique<ColliderScene>());
  ASSERT_TRUE(world.LoadSceneNow("level")) << LastLog();
  ASSERT_NE(nav().mesh(), nullptr) << LastLog();
  World::Scope scope(world);
  EXPECT_TRUE(navmesh::SamplePosition({-8, 0, 8}, 0.5f).has_value());
  EXPECT_FALSE(navmesh::SamplePosition({30, 0, 0}, 0.5f).has_value()) << "the pool is on a layer left out";
  EXPECT_FALSE(navmesh::SamplePosition({0, 0, 3}, 0.5f).has_value()) << "under the crate";
  auto* agent = world.Find("Gorrim")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  // Round the crate to the far side.
  ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_GT(agent->remainingDistance(), 11.5f);
  EXPECT_TRUE(StepUntil(8, [&] { return math::Distance(agent->transform().position(), {0, 0.1f, 6}) < 0.2f; }));
}

}  // namespace
}  // namespace gorrim
