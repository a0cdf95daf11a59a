/*
 * Tests the health component in a single offline world: who can hurt it, when it dies and what it
 * leaves behind. Body builds the victim and Ragdoll the template that may replace it; a test sets
 * fields, calls for damage or writes HP, and then steps the world. Damage changes HP at once, but
 * clamping and death are decided in the step, so the order of hit, step and check matters. After a
 * death that removes the body, references to its components are dangling, and results are read
 * from outside counters, Ref handles or lookups by name.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/SpectreCamera.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "tests/game/characters/CharacterTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

using test::MessageProbe;

class DamageManagerTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterCharacterTestTypes();
    scope_.emplace(world());
    test::DefinePainClips(world());
  }
  // The scope refers to the fixture's world, so it is ended here while that world still exists.
  void TearDown() override { scope_.reset(); }

  // A body with a pain voice, a health component and a probe for its messages.
  DamageManager& Body(const std::string& name = "Soldier") {
    // No step is run here, so a test can still set HP, Team or DeadReplacement before the
    // component's first frame. Either of the two clips may answer a hit, which is why PainPlays
    // adds up both counts.
    GameObject& go = world().CreateObject(name);
    go.AddComponent<AudioSource>();
    auto* dm = go.AddComponent<DamageManager>();
    dm->SoundPain = {"pain_a", "pain_b"};
    go.AddComponent<MessageProbe>();
    return *dm;
  }
  // A ragdoll-like template: a rigid root, "Hips" with "Spine" under it, and a "Cape" the
  // body does not have.
  GameObject& Ragdoll() {
    // The local poses differ on purpose from those the pose test gives the body, for example hips
    // at 0.2 here and at 1 there, so a copied pose can be told from one kept from the template.
    GameObject& root = world().CreateTemplateObject("Ragdoll");
    root.AddComponent<SphereCollider>();
    root.AddComponent<Rigidbody>();
    GameObject& hips = world().CreateTemplateObject("Hips", &root.transform());
    hips.transform().SetLocalPosition({0, 0.2f, 0});
    GameObject& spine = world().CreateTemplateObject("Spine", &hips.transform());
    spine.transform().SetLocalPosition({0, 0.1f, 0});
    GameObject& cape = world().CreateTemplateObject("Cape", &root.transform());
    cape.transform().SetLocalPosition({0, 0, -0.3f});
    cape.transform().SetLocalEulerAngles({10, 0, 0});
    return root;
  }
  MessageProbe& Probe(DamageManager& dm) { return *dm.gameObject().GetComponent<MessageProbe>(); }

  std::optional<World::Scope> scope_;
};

TEST_F(DamageManagerTest, TeamsDecideWhetherAHitHurtsButEveryHitPlaysAPainSound) {
  struct Case {
    const char* own;
    const char* attacker;
    int damage;
    int hpAfter;
  };
  // A hit is harmless when both teams are equal and not empty. Red on red stays at 100, while two
  // empty teams count as no team at all and 30 damage leaves 70.
  const Case cases[] = {
      {"red", "red", 30, 100},                                                 // same team: no damage
      {"red", "blue", 30, 70}, {"", "", 30, 70},                               // no team hurts even a target without a team
      {"red", "", 30, 70},     {"", "blue", 30, 70}, {"red", "blue", 0, 100},  // nothing removed, still a pain sound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + " hit by " + c.attacker);
    DamageManager& dm = Body();
    dm.Team = c.own;
    Step();
    // Clears earlier plays so that the count of 1 below belongs to this case's hit alone.
    world().system<Audio>().ClearRecord();
    dm.ApplyDamage(c.damage, {0, 0, 1}, "attacker", c.attacker);
    EXPECT_EQ(dm.HP, c.hpAfter);
    EXPECT_EQ(dm.LastHitByID, "attacker");
    EXPECT_EQ(test::PainPlays(world()), 1);
    world().Destroy(&dm.gameObject());
    Step();
  }
}

TEST_F(DamageManagerTest, DirectDamageForwardsThePackage) {
  DamageManager& dm = Body();
  dm.Team = "red";
  Step();
  // The first package takes 15 of 100 and leaves 85. The second comes from the target's own team
  // and removes nothing, yet it still replaces LastHitByID with p8.
  dm.DirectDamage({{1, 2, 3}, {0, 0, 2}, {0, 1, 0}, 15, "p7", "blue"});
  dm.DirectDamage({{1, 2, 3}, {0, 0, 2}, {0, 1, 0}, 15, "p8", "red"});
  EXPECT_EQ(dm.HP, 85);
  EXPECT_EQ(dm.LastHitByID, "p8");
  EXPECT_EQ(dm.hitDirection(), Vec3(0, 0, 2));
}

TEST_F(DamageManagerTest, HitPointsAreCutToTheMaximumAndDeathComesAtZeroOrBelow) {
  struct Case {
    int hp;
    bool alive;
    int hpAfter;
  };
  for (const Case c : {Case{150, true, 100}, Case{1, true, 1}, Case{0, false, 0}, Case{-5, false, -5}}) {
    SCOPED_TRACE(c.hp);
    DamageManager& dm = Body();
    // The Ref turns null when the object is destroyed, so it can be tested after the step. The
    // plain reference dm may be read only in the cases where the body survived.
    Ref<GameObject> body = &dm.gameObject();
    dm.HP = c.hp;
    Step();
    EXPECT_EQ(body.get() != nullptr, c.alive);
    if (c.alive) {
      EXPECT_EQ(dm.HP, c.hpAfter);
      EXPECT_EQ(Probe(dm).deaths, 0);
    }
    if (body) world().Destroy(body.get());
    Step();
  }
}

// HP reaches 0 inside ApplyDamage, but isAlive stays true until the next step, which sends the
// death message and removes the object. The count is kept in a local variable because the probe
// goes with the body.
TEST_F(DamageManagerTest, DeathAnnouncesItselfOnceToTheObjectWhichIsThenRemoved) {
  DamageManager& dm = Body();
  int deaths = 0;
  Probe(dm).deathsOut = &deaths;
  Step();
  dm.ApplyDamage(100, {0, 0, 1}, "p1", "");
  EXPECT_TRUE(dm.isAlive);  // decided in the per-frame step
  Step();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Find("Soldier"), nullptr);
}

TEST_F(DamageManagerTest, PhysicsDieLeavesALooseDeadBodyOnLayerEightAndNoReplacement) {
  Ragdoll();
  DamageManager& dm = Body();
  dm.PhysicsDie = true;
  // A replacement is set as well, so its absence at the end shows that PhysicsDie takes precedence
  // over it.
  dm.DeadReplacement = world().Template("Ragdoll");
  dm.gameObject().AddComponent<SphereCollider>();
  Step();
  dm.ApplyDamage(120, {0, 0, 1}, "p1", "");
  // The body stays at -20 hit points through several steps, so a death announced per frame instead
  // of once would raise the count above 1.
  Step(5);
  ASSERT_EQ(Find("Soldier"), &dm.gameObject());
  EXPECT_FALSE(dm.isAlive);
  EXPECT_EQ(dm.gameObject().layer(), 8);
  EXPECT_NE(dm.gameObject().GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(Probe(dm).deaths, 1);
  EXPECT_EQ(Find("Ragdoll(Clone)"), nullptr);

  // The lingering body still takes hits and still cries out, and nothing is clamped.
  world().system<Audio>().ClearRecord();
  // A living body would be cut from 500 to the maximum of 100 in the step. Here 500 minus 10 stays
  // at 490.
  dm.HP = 500;
  dm.ApplyDamage(10, {0, 0, 1}, "p2", "");
  Step();
  EXPECT_EQ(dm.HP, 490);
  EXPECT_EQ(test::PainPlays(world()), 1);
  EXPECT_EQ(Probe(dm).deaths, 1);
}

TEST_F(DamageManagerTest, TheReplacementTakesTheBodysPoseBoneByBoneAndTheFatalPush) {
  Ragdoll();
  DamageManager& dm = Body();
  dm.DeadReplacement = world().Template("Ragdoll");
  Transform& body = dm.transform();
  body.SetPosition({5, 0, 3});
  body.SetEulerAngles({0, 90, 0});
  GameObject& hips = world().CreateObject("Hips", &body);
  hips.transform().SetLocalPosition({0, 1, 0});
  hips.transform().SetLocalEulerAngles({0, 0, 20});
  GameObject& spine = world().CreateObject("Spine", &hips.transform());
  spine.transform().SetLocalPosition({0, 0.5f, 0});
  spine.transform().SetLocalEulerAngles({30, 0, 0});
  world().CreateObject("Gun", &body);  // nothing of that name in the ragdoll
  Step();

  // A fatal fall: the falling velocity is the direction of the hit.
  dm.ApplyDamage(10000, {0, -12, 0}, "", "");
  Step();
  GameObject* copy = Find("Ragdoll(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(math::NearlyEqual(copy->transform().position(), {5, 0, 3}));
  EXPECT_TRUE(math::NearlyEqual(copy->transform().rotation(), math::Euler(0, 90, 0)));
  Transform* copyHips = copy->transform().Find("Hips");
  Transform* copySpine = copy->transform().Find("Hips/Spine");
  Transform* cape = copy->transform().Find("Cape");
  ASSERT_TRUE(copyHips && copySpine && cape);
  // Bones are matched by name: the hips move from the template's height of 0.2 to the body's 1,
  // and the spine from 0.1 to 0.5. The cape has no counterpart on the body and keeps its template
  // offset and tilt.
  EXPECT_TRUE(math::NearlyEqual(copyHips->localPosition(), {0, 1, 0}));
  EXPECT_TRUE(math::NearlyEqual(copySpine->localPosition(), {0, 0.5f, 0}));
  EXPECT_TRUE(math::NearlyEqual(copySpine->localRotation(), math::Euler(30, 0, 0)));
  EXPECT_TRUE(math::NearlyEqual(cape->localPosition(), {0, 0, -0.3f}));
  EXPECT_TRUE(math::NearlyEqual(cape->localRotation(), math::Euler(10, 0, 0)));
  const Vec3 v = copy->GetComponent<Rigidbody>()->velocity();
  EXPECT_TRUE(math::NearlyEqual(v, {0, -12, 0})) << v.x << " " << v.y << " " << v.z;
}

// The life time applies because time is set. With 1 second allowed, the copy is still there after
// 0.8 and gone after a total of 1.2.
TEST_F(DamageManagerTest, SpectatorFollowsTheReplacementWhichGoesAfterItsLifeTime) {
  Ragdoll();
  auto* camera = world().CreateObject("Spectator").AddComponent<SpectreCamera>();
  DamageManager& dm = Body();
  dm.DeadReplacement = world().Template("Ragdoll");
  dm.spectreThis = true;
  dm.time = true;
  dm.DeadReplaceLifeTime = 1.0f;
  dm.HP = 0;
  Step();
  GameObject* copy = Find("Ragdoll(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(camera->LookAtObject.get(), copy);
  Advance(0.8f);
  EXPECT_NE(Find("Ragdoll(Clone)"), nullptr);
  Advance(0.4f);
  EXPECT_EQ(Find("Ragdoll(Clone)"), nullptr);
}

TEST_F(DamageManagerTest, WithoutTimeTheReplacementStaysAndWithoutATemplateNothingIsLeft) {
  Ragdoll();
  DamageManager& kept = Body("Kept");
  kept.DeadReplacement = world().Template("Ragdoll");
  kept.HP = 0;
  DamageManager& bare = Body("Bare");
  bare.HP = 0;
  Step();
  Advance(200.0f);
  // The single Rigidbody is the root of the replacement left by Kept. Neither body had one, and
  // the template's own is not counted.
  EXPECT_EQ(world().FindObjectsOfType<Rigidbody>().size(), 1u);
  EXPECT_EQ(Find("Bare"), nullptr);
}

TEST_F(DamageManagerTest, RemovingOnlyTheComponentLeavesNoReplacement) {
  Ragdoll();
  DamageManager& dm = Body();
  dm.DeadReplacement = world().Template("Ragdoll");
  Step();
  // Destroys the component and leaves its object alive, so the removal must not be treated as the
  // death of the body.
  world().Destroy(&dm);
  Step();
  EXPECT_EQ(Find("Ragdoll(Clone)"), nullptr);
}

// IsMine is true while ID equals the PlayerID of the registered GameManager, and false when there
// is none. A step is run after each change before the flag is read.
TEST_F(DamageManagerTest, IsMineFollowsTheSessionsLocalPlayer) {
  DamageManager& dm = Body();
  dm.ID = "3";
  Step();
  EXPECT_FALSE(dm.IsMine);  // no session
  auto* gm = world().CreateObject("GameManager").AddComponent<GameManager>();
  Fendrel::gameManager().Set(gm);
  gm->PlayerID = "3";
  Step();
  EXPECT_TRUE(dm.IsMine);
  gm->PlayerID = "0";
  Step();
  EXPECT_FALSE(dm.IsMine);
}

TEST_F(DamageManagerTest, OfflineInitializeDataDoesNothing) {
  DamageManager& dm = Body();
  // The view is there but no session is, so what stops the call is being offline and not a missing
  // view.
  dm.gameObject().AddComponent<NetworkView>();
  Step();
  dm.InitializeData();
  EXPECT_FALSE(dm.isInitialized());
  EXPECT_FALSE(log().ContainsFragment("initialize character"));
}

// How the body leaves: quitting, loading a level at once, or requesting a load in the frame
// the body is removed.
enum class Leaving { Quit, LoadNow, LoadRequested };

// Requests a level load and removes its target in the same update.
struct LevelChanger : Component {
  // LoadScene merely requests the load, so the target is destroyed while that load is still
  // pending. Resetting the reference makes the request happen once.
  Ref<GameObject> target;
  void OnUpdate() override {
    if (!target) return;
    world().LoadScene("next");
    world().Destroy(target.get());
    target.reset();
  }
};

class DeadReplacementSuppressionTest : public DamageManagerTest, public ::testing::WithParamInterface<Leaving> {};

// In all three cases the body really disappears and has a template set, so only the way it leaves
// can explain the missing replacement.
TEST_P(DeadReplacementSuppressionTest, LeavesNoReplacement) {
  UseMemoryContent(R"({"scenes": ["next"]})");
  AddScene("next", R"({"objects": []})");
  Ragdoll();
  DamageManager& dm = Body();
  dm.DeadReplacement = world().Template("Ragdoll");
  Step();
  switch (GetParam()) {
    case Leaving::Quit:
      // Quit has to come before Destroy, so that the body is removed from a world that is already
      // quitting.
      world().Quit();
      world().Destroy(&dm.gameObject());
      world().Step();
      break;
    case Leaving::LoadNow: ASSERT_TRUE(world().LoadSceneNow("next")); break;
    case Leaving::LoadRequested: {
      GameObject& keeper = world().CreateObject("Keeper");
      // The keeper is marked to survive level loads, and the pending check after the step confirms
      // that the body went before the load took place.
      world().DontDestroyOnLoad(keeper);
      keeper.AddComponent<LevelChanger>()->target = &dm.gameObject();
      Step();
      EXPECT_TRUE(world().loadPending());
      break;
    }
  }
  EXPECT_EQ(Find("Soldier"), nullptr);
  EXPECT_EQ(Find("Ragdoll(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Leaving, DeadReplacementSuppressionTest,
                         ::testing::Values(Leaving::Quit, Leaving::LoadNow, Leaving::LoadRequested),
                         [](const ::testing::TestParamInfo<Leaving>& info) {
                           switch (info.param) {
                             case Leaving::Quit: return std::string("Quit");
                             case Leaving::LoadNow: return std::string("LoadNow");
                             // This case leaves the switch and uses the return after it, so the
                             // function returns a name on every path.
                             case Leaving::LoadRequested: break;
                           }
                           return std::string("LoadRequested");
                         });

}  // namespace
}  // namespace gorrim
