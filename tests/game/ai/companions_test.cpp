// Health, shooting and the demonstration spawner.
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/LineRenderer.h"
#include "game/ai/node_AIHealth.h"
#include "game/ai/node_AIShooting.h"
#include "game/ai/node_DemoSpawner.h"
#include "game/vehicles/followCam.h"
#include "tests/game/ai/AiWorld.h"

namespace gorrim::test {
namespace {

// Counts the "Damage" messages that reach the player.
class DamageProbe : public Component {
 public:
  // Kept beside the hit count, so that two shots of 1 can be told from a single shot of 2.
  float total = 0;
  int hits = 0;
  void Damage(float d) {
    total += d;
    ++hits;
  }
};

// Registers DamageProbe under kDamage on top of the AI set-up, so that a damage message sent to an
// object carrying the probe lands in its counters.
class Companions : public AiWorld {
 protected:
  void SetUp() override {
    AiWorld::SetUp();
    TypeRegistry::Global().Register<DamageProbe>("DamageProbe").Message<&DamageProbe::Damage>(kDamage);
  }
};

TEST_F(Companions, EightHitsKillAndLeaveRemains) {
  Floor();
  BuildMesh();
  GameObject& remains = world().CreateTemplateObject("Remains");
  auto& a = Agent("Gorrim", {0, 0, 0});
  auto* hp = a.gameObject().AddComponent<node_AIHealth>();
  hp->spawnOnDeath = &remains;
  Go(a);
  Step();
  // One damage each: health starts at 8, so seven hits leave 1 and the agent must still stand
  // after a full frame.
  for (int i = 0; i < 7; ++i) a.gameObject().SendMessage(kDamage, 1.0f);
  Step();
  ASSERT_TRUE(Find("Gorrim"));
  EXPECT_FALSE(Find("Remains(Clone)"));
  a.gameObject().SendMessage(kDamage, 1.0f);
  Step();
  EXPECT_FALSE(Find("Gorrim"));
  EXPECT_TRUE(Find("Remains(Clone)"));
}

// The agent faces +Z with a vision range of 20, and the player stands 30 behind it, so sight
// cannot start the chase; only the damage message can. No step runs between the message and the
// checks, so the reaction has to happen inside the message call itself.
TEST_F(Companions, HitWhilePatrollingStartsAChaseEvenUnseen) {
  Floor();
  BuildMesh();
  Player({0, 0, -30});  // behind the agent
  auto& a = Agent("Gorrim", {0, 0, 0});
  a.detectionSettings.visionDistance = a.detectionSettings.normalVisionDistance = 20;
  a.gameObject().AddComponent<node_AIHealth>();
  Go(a);
  Step();
  a.gameObject().SendMessage(kDamage, 1.0f);
  EXPECT_TRUE(a.chase);
  EXPECT_FALSE(a.canSeePlayer);
  // Taken after the first hit has started the chase, so the comparison below shows that a second
  // hit does not alter the stopping distance again. Two hits of 1 bring health from 8 to 6.
  float stop = a.stoppingDistance;
  a.gameObject().SendMessage(kDamage, 1.0f);  // during the chase: only HP changes
  EXPECT_EQ(a.gameObject().GetComponent<node_AIHealth>()->HP, 6);
  EXPECT_EQ(a.stoppingDistance, stop);
}

class Shooting : public Companions {
 protected:
  // An agent with no target of its own (so attackOk is ours to set) and a gun.
  node_AIShooting& Gunner(bool wall) {
    Floor();
    // Spans z 3.85 to 4.15 and is 3 high, across the straight line from the agent at z 0 to the
    // player at z 8. It must exist before BuildMesh, which takes in the boxes made so far.
    if (wall) Box("Wall", {0, 1.5f, 4}, {6, 3, 0.3f});
    BuildMesh();
    Player({0, 0, 8}).AddComponent<DamageProbe>();
    auto& a = Agent("Gorrim", {0, 0, 0});
    // Shots start at the agent's origin: keep it off the floor's surface.
    a.gameObject().GetComponent<NavMeshAgent>()->baseOffset = 0.1f;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Fire", AnimatorParameterType::Bool);
    ctrl->AddState("Idle");
    std::string error;
    EXPECT_TRUE(ctrl->Finalize(error)) << error;
    a.gameObject().AddComponent<Animator>()->SetController(ctrl);
    GameObject& line = world().CreateObjectHeld("Laser", &a.transform());
    auto* gun = a.gameObject().AddComponent<node_AIShooting>();
    gun->laserShotLine = line.AddComponent<LineRenderer>();
    gun->interactLayers = LayerMask::Bit(kSceneLayer) | LayerMask::Bit(kPlayerLayer);
    world().system<Audio>().clips().Add(AudioClip::FromTone("shot", ToneSpec{}));
    gun->shotClip = "shot";
    agent_ = &a;
    Go(a);
    Step();
    // Comes after the step, because the agent sets itself up in the frame after Go; a reset before
    // that could be undone by the set-up.
    a.target.reset();
    return *gun;
  }
  int Hits() { return player_->GetComponent<DamageProbe>()->hits; }
  size_t Sounds() { return world().system<Audio>().played().size(); }
  node_AIMovement* agent_ = nullptr;
};

TEST_F(Shooting, AttackShorterThanTheFireRateFiresNothing) {
  auto& gun = Gunner(false);
  auto* anim = agent_->gameObject().GetComponent<Animator>();
  agent_->attackOk = true;
  Step();
  EXPECT_TRUE(anim->GetBool("Fire"));
  // With the step before it, the attack lasts just over 0.5 s, short of the 0.75 s between shots.
  Advance(0.5f);
  agent_->attackOk = false;
  Step();
  EXPECT_FALSE(anim->GetBool("Fire"));
  EXPECT_FALSE(gun.attacking);
  // Long enough for two shots, so a timer that kept running after the attack ended would show up
  // as a hit or a sound.
  Advance(2);
  EXPECT_EQ(Hits(), 0);
  EXPECT_EQ(Sounds(), 0u);
}

struct ShotCase {
  bool wall;
  int hits;
};
class ShotLine : public Shooting, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotLine, OnlyAConfirmedHitShowsSoundsAndDamages) {
  auto& gun = Gunner(GetParam().wall);
  agent_->attackOk = true;
  bool lineSeen = false;
  // The shots fall at about 0.75 s and 1.5 s; a third would need 2.25 s, beyond the loop.
  for (int i = 0; i < 60 * 2; ++i) {  // 2 s at 0.75 s: two shots
    Step();
    // Gathered over every frame, since the line may be off again by the time the loop ends.
    lineSeen = lineSeen || gun.laserShotLine->enabled();
  }
  EXPECT_EQ(Hits(), GetParam().hits);
  EXPECT_EQ(Sounds(), static_cast<size_t>(GetParam().hits));
  EXPECT_EQ(lineSeen, GetParam().hits > 0);
  EXPECT_EQ(player_->GetComponent<DamageProbe>()->total, static_cast<float>(GetParam().hits) * gun.baseDamage);
}
INSTANTIATE_TEST_SUITE_P(Walls, ShotLine, ::testing::Values(ShotCase{false, 2}, ShotCase{true, 0}));

TEST_F(Companions, SpawnerTurnsPiecesByAllFourQuarterTurnsAndFollowsTheAgent) {
  Floor();
  GameObject& piece = world().CreateTemplateObject("Piece");
  GameObject& body = world().CreateTemplateObject("Body");
  GameObject& cam = world().CreateObject("Cam");
  cam.tag = "MainCamera";
  auto* follow = cam.AddComponent<followCam>();
  GameObject& spawner = world().CreateObjectHeld("Spawner");
  auto* s = spawner.AddComponent<node_DemoSpawner>();
  s->pieces = {&piece};
  // Forty pieces make a missing angle very unlikely: with four equally likely turns, the chance is
  // about 4 x 0.75^40, or 4 in 100,000.
  for (int i = 0; i < 40; ++i) {
    GameObject& at = world().CreateObject("Spot" + std::to_string(i));
    at.transform().SetPosition({static_cast<float>(i), 0, 0});
    s->spawnLocations.emplace_back(&at);
  }
  s->randomYRotation = true;
  s->agent = &body;
  s->agentSpawnLocation = Find("Spot3");
  s->myNavMeshSurface = spawner.AddComponent<NavMeshSurface>();
  world().Activate(spawner);
  Step();
  std::set<int> angles;
  // Rounding absorbs float error in the angles, and the remainder folds 360 into 0, so a turn read
  // back as 359.9999 still counts as 0.
  for (GameObject* go : world().AllObjects())
    if (go->name == "Piece(Clone)") angles.insert(static_cast<int>(std::lround(go->transform().eulerAngles().y)) % 360);
  EXPECT_EQ(angles, (std::set<int>{0, 90, 180, 270}));
  ASSERT_TRUE(follow->target);
  EXPECT_EQ(follow->target->name, "Body(Clone)");
  // This test never calls BuildMesh, so a mesh found here came from the spawner's start.
  EXPECT_TRUE(world().system<Navigation>().mesh());
}

TEST_F(Companions, FollowCameraSitsBehindAndAboveItsTarget) {
  GameObject& t = world().CreateObject("T");
  t.transform().SetPosition({3, 0, 7});
  GameObject& cam = world().CreateObject("Cam");
  auto* f = cam.AddComponent<followCam>();
  f->followTarget = true;
  f->target = &t;
  // Already at the target's x and 5 above it, so only z is left to settle: it must equal 7 minus
  // the follow distance after a single step.
  cam.transform().SetPosition({3, 5, -3});
  Step();
  Vec3 p = cam.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-4f);
  EXPECT_NEAR(p.z, 7 - f->distance, 1e-4f);
  EXPECT_NEAR(p.y, 5, 1e-3f);  // already at target height + 5
  // A dot product above 0.999 means the camera looks within about 2.6 degrees of the target.
  EXPECT_GT(glm::dot(cam.transform().forward(), math::Normalized(t.transform().position() - p)), 0.999f);
}

}  // namespace
}  // namespace gorrim::test
