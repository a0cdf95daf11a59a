// Sight, reaction, chase, lost trail, camp, alarms and noise.
#include "engine/physics/SphereCollider.h"
#include "game/scenario/Bang.h"
#include "tests/game/ai/AiWorld.h"

namespace gorrim::test {
namespace {

// Drives guard agents from first sighting through reaction delay, chase, search and camp, and
// wakes them by alarm, message and noise. A test sets up floor, mesh, player and agent, calls Go,
// steps the world and then reads the agent's own fields, often planting a value first so that the
// next step has to change it. StepUntil gives the world time at which its condition held, or a
// negative number if the limit in seconds ran out, so differences between its results are
// durations. GuardFacing runs its configure callback before Go and the first step, so those
// settings already hold when the agent first looks around.
class Perception : public AiWorld {
 protected:
  // A guard agent at the origin looking along +Z, with the player `d` metres in front.
  template <class F = void (*)(node_AIMovement&)>
  node_AIMovement& GuardFacing(
      float d, F configure = [](node_AIMovement&) {}) {
    Floor();
    BuildMesh();
    Player({0, 0, d});
    auto& a = Agent("Gorrim", {0, 0, 0});
    configure(a);
    Go(a);
    Step();
    return a;
  }
};

// Both routes to a wake-up, the direct call and the message, are tried, because neither may start
// a chase when there is no target to pursue.
TEST_F(Perception, WithoutTargetTurnsCautiousAtOnceButNeverChases) {
  Floor();
  BuildMesh();
  auto& a = Agent("Gorrim", {0, 0, 0});
  Go(a);
  Step(2);
  EXPECT_FALSE(a.target);
  EXPECT_TRUE(a.cautious);
  EXPECT_EQ(Mark(a), a.markerSettings.markerCautionColor);
  a.wakeUp();
  a.gameObject().SendMessage(kWakeUp);
  Advance(2);
  EXPECT_FALSE(a.chase);
}

// Distance is in metres, expected in seconds of standing still before the chase.
struct ReactionCase {
  float distance;
  float expected;
};
class ReactionTime : public Perception, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(ReactionTime, AgentStopsForItsReactionTimeThenChases) {
  // Awareness shrunk so that 2 m is a sighting, not a bump.
  auto& a = GuardFacing(GetParam().distance, [](node_AIMovement& x) { x.distanceSettings.personalAwarenessDistance = 1; });
  float start = StepUntil([&] { return a.checkingForPlayer; }, 1);
  ASSERT_GE(start, 0) << "no sighting";
  EXPECT_NEAR(a.tempReactionTime, GetParam().expected, 1e-4f);
  EXPECT_EQ(a.agent->speed, 0);
  // The 6 s limit leaves room for the longest expected delay, 5 s.
  float chased = StepUntil([&] { return a.chase; }, 6);
  ASSERT_GE(chased, 0);
  EXPECT_NEAR(chased - start, GetParam().expected, 1.5f / 60);
  EXPECT_TRUE(a.canSeePlayer);
  EXPECT_EQ(Mark(a), a.markerSettings.markerAttackColor);
}
// The delay grows with distance but not in proportion: at the rate of the 10 m case, 0.15 s per
// metre, 2 m would give 0.3 s instead of 0.5, and 39 m would give 5.85 s instead of 5.
INSTANTIATE_TEST_SUITE_P(Distances, ReactionTime,
                         ::testing::Values(ReactionCase{10, 1.5f}, ReactionCase{2, 0.5f}, ReactionCase{39, 5.0f}));

TEST_F(Perception, PlayerHiddenWhenTheCheckEndsMeansNoChase) {
  auto& a = GuardFacing(10);
  // A walk speed chosen here lets the later comparison show that the agent went back to this
  // setting once the check ended.
  a.speedSettings.walkSpeed = 0.7f;
  ASSERT_GE(StepUntil([&] { return a.checkingForPlayer; }, 1), 0);
  Advance(0.5f);
  EXPECT_NE(Mark(a), a.markerSettings.markerCautionColor);  // blending toward attack
  // The wall goes up between agent and player half a second into the check, so the sighting that
  // began it no longer holds when it ends.
  Box("Wall", {0, 1.5f, 5}, {6, 3, 0.3f});
  world().system<Physics>().SyncTransforms();
  ASSERT_GE(StepUntil([&] { return !a.checkingForPlayer; }, 2), 0);
  EXPECT_FALSE(a.chase);
  EXPECT_EQ(a.agent->speed, 0.7f);
  EXPECT_EQ(Mark(a), a.markerSettings.markerCautionColor);
}

TEST_F(Perception, BoundaryDistances) {
  auto& a = GuardFacing(-12);  // behind the agent: no sighting, only the distance tests
  // Vision: exactly at visionDistance neither turns cautious nor calms down.
  a.detectionSettings.visionDistance = a.distance;
  // Starting once from false and once from true covers both switches: at equality neither the one
  // to cautious nor the one back may fire, and a single start would miss one of them.
  a.cautious = false;
  Step(3);
  EXPECT_FALSE(a.cautious);
  a.cautious = true;
  Step(3);
  EXPECT_TRUE(a.cautious);
  EXPECT_FALSE(a.checkingForPlayer || a.chase);
}

TEST_F(Perception, PersonalAwarenessIncludesItsEdge) {
  auto& a = GuardFacing(3);
  a.transform().SetEulerAngles({0, 180, 0});  // looking away: no sighting, only awareness
  // With a radius of zero there must be no chase, which ties the chase below to the radius and not
  // to sight.
  a.distanceSettings.personalAwarenessDistance = 0;
  Step();
  ASSERT_FALSE(a.chase);
  // Copying the measured distance makes the two values equal, so a strict comparison in the agent
  // would fail here.
  a.distanceSettings.personalAwarenessDistance = a.distance;
  Step();
  EXPECT_TRUE(a.chase);
  EXPECT_TRUE(a.canSeePlayer);
}

TEST_F(Perception, ChaseStopsAtExactlyTheStopDistanceAndResumesBeyond) {
  auto& a = GuardFacing(5);
  a.pursuePlayer(true);
  Step();
  a.stoppingDistance = a.distance;
  // A speed planted by hand means the zero below has to come from this step's distance test.
  a.agent->speed = 1;
  Step();
  EXPECT_EQ(a.agent->speed, 0);
  a.stoppingDistance = a.distance - 0.01f;
  Step();
  EXPECT_EQ(a.agent->speed, a.speedSettings.chaseSpeed);
}

TEST_F(Perception, HoldGroundStopsWhereTheChaseBegan) {
  Floor();
  BuildMesh();
  Player({0, 0, 20});
  auto& a = Agent("Gorrim", {0, 0, 0});
  a.advancedSettings.holdGround = true;
  Go(a);
  Step();
  a.pursuePlayer(true);
  // The stop distance becomes the gap at the moment the chase begins, 20 m here, so the agent
  // already stands at its limit and its speed drops to 0.
  EXPECT_NEAR(a.stoppingDistance, 20, 0.05f);
  Step();
  EXPECT_EQ(a.agent->speed, 0);
}

TEST_F(Perception, ChaseRetargetsEveryTenthOfASecond) {
  auto& a = GuardFacing(8);
  a.pursuePlayer(true);
  Step();
  std::vector<float> changes;
  Vec3 last = a.agent->destination();
  for (int i = 0; i < 40; ++i) {
    // The player slides 5 cm a frame, so each retarget yields a new destination. Forty frames last
    // about 0.67 s, enough for at least five changes at 0.1 s apart.
    MovePlayer({static_cast<float>(i) * 0.05f, 0, 8});
    Step();
    if (!math::NearlyEqual(a.agent->destination(), last)) {
      changes.push_back(world().time());
      last = a.agent->destination();
    }
  }
  ASSERT_GE(changes.size(), 5u);
  // The tolerance is just over one frame, since a tenth of a second is only noticed at the end of
  // a step.
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 0.1f, 1.01f / 60);
}

TEST_F(Perception, AlarmWakesAgentsWithinSevenMetres) {
  Floor();
  BuildMesh();
  Player({0, 0, 30});
  auto& a = Agent("Gorrim", {0, 0, 0});
  auto& near = Agent("Near", {6, 0, 0});
  auto& far = Agent("Far", {-7.6f, 0, 0});  // its capsule (radius 0.5) ends beyond 7 m
  for (auto* x : {&a, &near, &far}) {
    // With sight cut to 20 m and the player 30 m off, a chase by the near agent comes from the
    // alarm and not from a sighting.
    x->detectionSettings.visionDistance = x->detectionSettings.normalVisionDistance = 20;
    Go(*x);
  }
  Step();
  float start = world().time();
  a.pursuePlayer(true);
  float woken = StepUntil([&] { return near.chase; }, 1);
  ASSERT_GE(woken, 0);
  EXPECT_NEAR(woken - start, 0.1f, 1.01f / 60);
  EXPECT_FALSE(near.canSeePlayer);  // 30 m away, beyond its sight: it starts searching
  // Three more seconds pass so that a late wake-up of the far agent would show as well.
  Advance(3);
  EXPECT_FALSE(far.chase);
}

TEST_F(Perception, WakeUpsAreIgnoredForSixtySecondsAfterTheFirst) {
  Floor();
  BuildMesh();
  Player({0, 0, 30});
  Box("Wall", {0, 1.5f, 10}, {20, 3, 0.3f});
  auto& a = Agent("Gorrim", {0, 0, 0});
  a.detectionSettings.alertOtherAgents = false;
  Go(a);
  Step();
  a.gameObject().SendMessage(kWakeUp);
  ASSERT_TRUE(a.chase);
  EXPECT_TRUE(a.wokenUp);
  // Lost from the start: 10 s search, 2 s camp, back on guard.
  ASSERT_GE(StepUntil([&] { return !a.chase && !a.campLastKnownSpot; }, 14), 0);
  a.gameObject().SendMessage(kWakeUp);
  EXPECT_FALSE(a.chase);
  // This moves the clock to 60.1 s. The first wake-up came within the opening steps, so its sixty
  // seconds have just run out.
  Advance(60 - world().time() + 0.1f);
  EXPECT_FALSE(a.wokenUp);
  a.gameObject().SendMessage(kWakeUp);
  EXPECT_TRUE(a.chase);
}

TEST_F(Perception, ChaseDuringTheCampStopsTheEscape) {
  Floor();
  BuildMesh();
  Player({0, 0, 30});
  Box("Wall", {0, 1.5f, 10}, {20, 3, 0.3f});
  auto& a = Agent("Gorrim", {0, 0, 0});
  a.detectionSettings.alertOtherAgents = false;
  Go(a);
  Step();
  // A one-second search brings the camp on quickly; it is raised to 10 s before the second chase
  // so that this chase outlasts the checks below.
  a.detectionSettings.searchTime = 1;
  a.pursuePlayer(false);
  ASSERT_GE(StepUntil([&] { return a.campLastKnownSpot; }, 2), 0);
  Advance(1);
  a.detectionSettings.searchTime = 10;
  a.pursuePlayer(false);
  Advance(3);  // past the end of the camp
  EXPECT_TRUE(a.chase);
  // The flag staying set shows that the camp's own ending, which would have cleared it, no longer
  // ran.
  EXPECT_TRUE(a.campLastKnownSpot);
}

TEST_F(Perception, NoiseBehindAWallStartsASearchThatEndsInACamp) {
  Floor();
  Box("Wall", {0, 1.5f, 8}, {30, 3, 0.3f});
  BuildMesh();
  Player({0, 0, 30});
  auto& a = Agent("Gorrim", {0, 0, 0});
  a.detectionSettings.alertOtherAgents = false;
  Go(a);
  Step(3);
  ASSERT_FALSE(a.chase);
  GameObject& bang = world().CreateObject("bang");
  bang.transform().SetPosition({0, 1, 0});
  bang.AddComponent<SphereCollider>()->SetTrigger(true);
  bang.AddComponent<Bang>();
  float start = StepUntil([&] { return a.chase; }, 0.5f);
  ASSERT_GE(start, 0);
  EXPECT_FALSE(a.canSeePlayer);
  EXPECT_TRUE(a.lostTrailCheck);
  Advance(1.1f);
  EXPECT_FALSE(Find("bang")) << "a noise removes itself after a second";
  Step(2);
  EXPECT_FALSE(a.detectionSettings.omniVision || a.signal) << "the noise ends at the first fixed step without contact";
  float camp = StepUntil([&] { return a.campLastKnownSpot; }, 12);
  ASSERT_GE(camp, 0);
  // The ten seconds count from the start of the chase, so the time during which the noise still
  // sounded is part of them.
  EXPECT_NEAR(camp - start, 10, 0.1f);
  EXPECT_FALSE(a.chase);
  EXPECT_EQ(a.agent->speed, 0);
}

TEST_F(Perception, GuardTurnsInPlaceUntilItFacesItsSpot) {
  auto& a = GuardFacing(50);
  a.transform().SetEulerAngles({0, 90, 0});
  // These two fields put the agent in the state of one that is walking back to its spot, already
  // there but facing 90 degrees away.
  a.returnToGuardSpot = true;
  a.agent->speed = 1;
  Step();
  EXPECT_TRUE(a.adjustRotation);
  int frames = 0;
  // The cap of 120 frames, 2 s, ends the loop if the turn never finishes.
  while (a.adjustRotation && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(a.adjustRotation);
  EXPECT_TRUE(math::NearlyEqual(a.transform().rotation(), a.guardSpot->transform().rotation()));
  // A quarter turn at 7 rad/s takes about 0.22 s.
  EXPECT_NEAR(frames / 60.0f, (math::kPi / 2) / 7, 3.0f / 60);
}

TEST_F(Perception, MovingStraightBackTurnsAtTheStationaryRate) {
  auto& a = GuardFacing(50);
  Quat before = a.transform().rotation();
  a.Move(-a.transform().forward() * 0.5f, false, false);
  // Straight back is half a turn, which may come out as plus or minus pi, hence the absolute
  // value.
  EXPECT_NEAR(std::fabs(a.m_TurnAmount), math::kPi, 1e-4f);
  EXPECT_LT(a.m_ForwardAmount, 0);
  // The turn amount multiplies the rate, so one frame turns the body by pi times the stationary
  // rate times the frame time.
  float expectedDeg = math::kPi * a.speedSettings.m_StationaryTurnSpeed * world().deltaTime();
  EXPECT_NEAR(math::Angle(before, a.transform().rotation()), expectedDeg, 0.05f);
}

}  // namespace
}  // namespace gorrim::test
