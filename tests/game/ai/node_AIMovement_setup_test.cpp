// Set-up of the agent: patrol modes, their fall-backs and log lines.
#include <set>

#include "game/ai/node_Node.h"
#include "game/ai/node_NodeManager.h"
#include "tests/game/ai/AiWorld.h"

namespace gorrim::test {
namespace {

// Checks what an agent settles on when it starts: its patrol mode, first goal, stop distance and
// the state of its rigid bodies. Settings are made between Agent and Go, and one step later the
// mode flags, the goal and the log are read. Modes that cannot work fall back: node wander goes
// straight to guard, while an empty route goes to wander first and to guard only if no spot can be
// reached. The use flags therefore tell the mode in force, which may differ from the type the
// agent was created with.
class AgentSetup : public AiWorld {};

TEST_F(AgentSetup, NodeWanderWithoutRegistryGuardsItsStartSpot) {
  Floor();
  BuildMesh();
  auto& a = Agent("Gorrim", {3, 0, 4}, AIType::nodeWander);
  // Turned before Go, so the guard spot has to copy a rotation that differs from the default.
  a.gameObject().transform().SetEulerAngles({0, 90, 0});
  Go(a);
  Step();
  EXPECT_TRUE(log().Contains("no node manager. using guard mode for Gorrim"));
  EXPECT_TRUE(a.useGuard);
  EXPECT_FALSE(a.useNodeWander);
  ASSERT_TRUE(a.guardSpot);
  EXPECT_EQ(a.guardSpot->name, "Gorrim guard Spot");
  EXPECT_NEAR(math::Distance(a.guardSpot->transform().position(), a.transform().position()), 0, 0.05f);
  EXPECT_TRUE(math::NearlyEqual(a.guardSpot->transform().rotation(), a.transform().rotation()));
  EXPECT_EQ(a.agent->speed, 0);
}

TEST_F(AgentSetup, NodeGroupThatNoNodeCarriesFallsBackToGuard) {
  Floor();
  BuildMesh();
  GameObject& gc = world().CreateObject("Nodes");
  // The node registry sits on an object with this tag, as in the other node tests, so the
  // fall-back here is due to the group name alone.
  gc.tag = "GameController";
  auto* reg = gc.AddComponent<node_NodeManager>();
  for (int i = 0; i < 2; ++i) {
    GameObject& n = world().CreateObject("Node" + std::to_string(i));
    n.AddComponent<node_Node>()->nodeGroup = "kitchen";
    reg->nodes.emplace_back(&n);
  }
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::nodeWander);
  a.nodeWanderSettings.useNodeGroup = true;
  a.nodeWanderSettings.nodeGroupName = "Kitchen";  // case matters
  Go(a);
  Step();
  EXPECT_TRUE(log().Contains("No suitable Nodes"));
  EXPECT_TRUE(a.useGuard);
  EXPECT_FALSE(a.useNodeWander);
  EXPECT_TRUE(a.myNodes.empty());
}

TEST_F(AgentSetup, RandomNodeIsNeverTheLastOfTheList) {
  Floor();
  BuildMesh();
  GameObject& gc = world().CreateObject("Nodes");
  gc.tag = "GameController";
  auto* reg = gc.AddComponent<node_NodeManager>();
  std::vector<GameObject*> nodes;
  for (int i = 0; i < 3; ++i) {
    GameObject& n = world().CreateObject("Node" + std::to_string(i));
    n.transform().SetPosition({static_cast<float>(i) * 5, 0, 10});
    reg->nodes.emplace_back(&n);
    nodes.push_back(&n);
  }
  std::set<GameObject*> drawn;
  // Each agent draws once. If the two nodes are equally likely, forty draws miss one of them with
  // a chance of about 2 in a million million, so the exact comparison below is stable.
  for (int i = 0; i < 40; ++i) {
    auto& a = Agent("Gorrim" + std::to_string(i), {0, 0, 0}, AIType::nodeWander);
    Go(a);
    Step();
    ASSERT_TRUE(a.moveToGoalNode);
    drawn.insert(a.goalNode.get());
  }
  // Equality checks both sides: the first two nodes are both drawn, and the third is not.
  EXPECT_EQ(drawn, (std::set<GameObject*>{nodes[0], nodes[1]}));
}

// The exception to leaving out the last node: when the list holds just one, that one is taken.
TEST_F(AgentSetup, SingleNodeIsTheGoal) {
  Floor();
  BuildMesh();
  GameObject& gc = world().CreateObject("Nodes");
  gc.tag = "GameController";
  gc.AddComponent<node_NodeManager>()->nodes.emplace_back(&world().CreateObject("Only"));
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::nodeWander);
  Go(a);
  Step();
  EXPECT_EQ(a.goalNode.get(), Find("Only"));
}

TEST_F(AgentSetup, CustomStopTimesOfTheWrongLengthAreSwitchedOff) {
  Floor();
  BuildMesh();
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::wayPoints);
  for (int i = 0; i < 3; ++i) a.wayPointSettings.wayPoints.emplace_back(&world().CreateObject("WP" + std::to_string(i)));
  a.wayPointSettings.useCustomWPTime = true;
  // Two times for three waypoints. The mismatch costs the agent only its custom times; it still
  // sets out for the first waypoint.
  a.wayPointSettings.wayPointStopTime = {3, 5};
  Go(a);
  Step();
  EXPECT_FALSE(a.wayPointSettings.useCustomWPTime);
  EXPECT_TRUE(a.moveToWayPoint);
  EXPECT_EQ(a.targetWayPoint.get(), Find("WP0"));
}

// The whole chain: no route -> wander; no reachable spot -> guard.
TEST_F(AgentSetup, EmptyRouteWandersAndUnreachableWanderGuards) {
  // Without floor or mesh no wander spot can be reached, so the search runs until its counter
  // stands at 1000 and then gives way to guard mode.
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::wayPoints);  // no mesh at all
  Go(a);
  Step();
  EXPECT_TRUE(log().Contains("no way points found. Agent set to wander mode."));
  EXPECT_TRUE(log().Contains("valid wander spot could not be found. Agent using guard mode."));
  EXPECT_EQ(a.timeOutClock, 1000);
  EXPECT_TRUE(a.useGuard);
  EXPECT_FALSE(a.useWander || a.useWayPoints || a.moveToWayPoint);
  // The wander target is made before the search fails and stays in the world beside the guard
  // spot.
  EXPECT_TRUE(Find("Gorrim wander target"));
  EXPECT_TRUE(Find("Gorrim guard Spot"));
}

TEST_F(AgentSetup, WanderFindsAReachableSpot) {
  Floor();
  BuildMesh();
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::wander);
  Go(a);
  Step();
  EXPECT_TRUE(a.useWander);
  EXPECT_TRUE(a.wanderSpotFound);
  EXPECT_TRUE(a.moveToWanderSpot);
  EXPECT_LE(math::Distance(a.wanderSpot->transform().position(), a.transform().position()), 26.0f);
  EXPECT_EQ(a.agent->speed, a.speedSettings.walkSpeed);
  // The agent turns its own transform in Move, so the navigation agent must not rotate it too.
  EXPECT_FALSE(a.agent->updateRotation);
}

TEST_F(AgentSetup, ChildBodiesTurnKinematicAndTheRootStaysPhysical) {
  auto& a = Agent("Gorrim", {0, 0, 0});
  // The arm hangs under the agent before Go, so its body is there when the agent sets up its
  // bodies.
  GameObject& arm = world().CreateObjectHeld("Arm", &a.transform());
  arm.AddComponent<Rigidbody>();
  Go(a);
  Step();
  EXPECT_TRUE(arm.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(a.gameObject().GetComponent<Rigidbody>()->isKinematic);
  // The root body still moves physically, and frozen rotation keeps contacts from tipping it over.
  EXPECT_EQ(a.m_Rigidbody->constraints, RigidbodyConstraints::FreezeRotation);
}

TEST_F(AgentSetup, StopDistanceIsDrawnPerAgentInItsRange) {
  Floor();
  BuildMesh();
  std::set<float> seen;
  for (int i = 0; i < 5; ++i) {
    auto& a = Agent("G" + std::to_string(i), {0, 0, 0});
    Go(a);
    Step();
    EXPECT_GE(a.stoppingDistance, 2.5f);
    EXPECT_LE(a.stoppingDistance, 7.0f);
    seen.insert(a.stoppingDistance);
  }
  // Five agents sharing one stop distance would leave a single value in the set.
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace gorrim::test
