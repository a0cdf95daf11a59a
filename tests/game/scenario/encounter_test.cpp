/*
 * Drives the house's contact-triggered pieces in a headless world and checks what a visiting body
 * does to them. Tests place kinematic bodies in a trigger box at the origin, let fixed steps of
 * 0.02 s deliver the contacts, then look at renderers, timers, health or whether an object still
 * exists. The two fixtures at the top also share an alert marker, whose colour is the input that
 * decides between idle and attack. Waiting times are counted in steps, so moving a body or
 * changing a colour has no effect until the world is stepped.
 */
#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/items/OpenDraw.h"
#include "game/scenario/AiDoorKill.h"
#include "game/scenario/DeletedGorrim.h"
#include "game/scenario/GorrimHp.h"
#include "game/scenario/GorrimKil.h"
#include "game/scenario/Gorrimswitch.h"
#include "game/scenario/RespawnUpdate.h"
#include "game/scenario/SleepUp.h"
#include "game/scenario/TvZoneFixed.h"
#include "game/scenario/attacNe.h"
#include "game/scenario/attacpl.h"
#include "tests/game/scenario/ScenarioWorld.h"

namespace gorrim {
namespace {

// The zones are told about the idle colour alone, through their Active field. Red is simply a
// colour far enough from it to count as not idle.
constexpr Color kIdle = Color::Green();
constexpr Color kAttack = Color::Red();

// Counts how often its object is switched on.
struct EnableProbe : Component {
  // Counted in the hook, so a rise is recorded even if the object is switched off again before the
  // step ends.
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// Starts with the marker in attack colour, the normal model on and the alternative off, so a
// matching body swaps the models without further setup.
class SwapZone : public test::ScenarioWorld {
 protected:
  void SetUp() override {
    ScenarioWorld::SetUp();
    marker = &Marker(kAttack);
    normal = Skin("Normal", true);
    alternative = Skin("Ghost", false);
    // The fields are filled in before the zone is activated, because it looks up its alternative
    // models by name at creation. For the same reason the "Ghost" object has to exist by now.
    zone = &Zone<Gorrimswitch>("Zone", {0, 0, 0}, [&](Gorrimswitch& z) {
      z.Marker = marker;
      z.Active = kIdle;
      z.zonaname = "GorrimBody(Clone)";
      z.skin1 = normal;
      z.activeskin = "Ghost";
      z.activeskin3 = "Nothing";
    });
  }
  SkinnedMeshRenderer* Skin(const std::string& name, bool on) {
    auto* r = world().CreateObject(name).AddComponent<SkinnedMeshRenderer>();
    r->SetEnabled(on);
    return r;
  }
  // Both renderers are checked here and in NormalLook, so with both on or both off the two are
  // false together. That is why a case that must not swap also expects NormalLook.
  bool Swapped() const { return !normal->enabled() && alternative->enabled(); }
  bool NormalLook() const { return normal->enabled() && !alternative->enabled(); }

  Renderer* marker = nullptr;
  Gorrimswitch* zone = nullptr;
  SkinnedMeshRenderer* normal = nullptr;
  SkinnedMeshRenderer* alternative = nullptr;
};

TEST_F(SwapZone, FindsItsAlternativeModelsWhenCreated) {
  EXPECT_EQ(zone->modelactive2.get(), alternative);
  EXPECT_FALSE(zone->modelactive4) << "a name that finds no object leaves its slot empty";
  EXPECT_FALSE(zone->modelactive3) << "so does an empty name";
}

// The near-green cases differ from idle in the red channel alone: 5e-6 squared is 2.5e-11, under
// the 1e-10 limit, while 1e-3 squared is 1e-6, well over it. The name cases show that the match is
// on the whole name, "(Clone)" included.
TEST_F(SwapZone, SwapsOnlyForTheNamedColliderWhileTheMarkerIsNotIdle) {
  struct Case {
    const char* mover;
    Color marker;
    bool swaps;
  } cases[] = {
      {"GorrimBody(Clone)", kAttack, true},
      {"GorrimBody(Clone)", kIdle, false},
      // Within the 1e-10 squared distance the colour counts as idle.
      {"GorrimBody(Clone)", Color(5e-6f, 1, 0, 1), false},
      {"GorrimBody(Clone)", Color(1e-3f, 1, 0, 1), true},
      {"GorrimBody", kAttack, false},
      {"Character_Salary(Clone)", kAttack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mover) + (c.swaps ? " swaps" : " stays"));
    marker->material().color = c.marker;
    GameObject& body = Mover(c.mover, "Enemy", {0, 0, 0});
    Step(5);
    EXPECT_EQ(Swapped(), c.swaps);
    if (!c.swaps) {
      EXPECT_TRUE(NormalLook());
    }
    // The body is destroyed inside the zone instead of walking out. The normal look must still
    // return, which also gives the next case its starting state.
    world().Destroy(&body);
    Step(3);
    EXPECT_TRUE(NormalLook());
  }
}

TEST_F(SwapZone, AlternativeLookOutlivesTheLastContactByOneFixedStep) {
  GameObject& body = Mover("GorrimBody(Clone)", "Enemy", {0, 0, 0});
  Step(3);
  ASSERT_TRUE(Swapped());
  Put(body, kAway);
  Step();  // the fixed step after the last contact only clears the signal
  EXPECT_TRUE(Swapped());
  EXPECT_FALSE(zone->signal);
  // The signal was already down when this step began, so now the normal model comes back.
  Step();
  EXPECT_TRUE(NormalLook());
  // Whatever else switches the models, the normal look is reasserted every fixed step.
  alternative->SetEnabled(true);
  Step();
  EXPECT_TRUE(NormalLook());
}

class TvZone : public test::ScenarioWorld {
 protected:
  void SetUp() override {
    ScenarioWorld::SetUp();
    marker = &Marker(kAttack);
    GameObject& wall = world().CreateObject("Blocker");
    probe = wall.AddComponent<EnableProbe>();
    wall.SetActive(false);
    // The probe was added while the wall was still active, so its creation may already have been
    // counted. Clearing the count after switching the wall off makes 1 mean the first rise caused
    // by the zone.
    probe->enables = 0;
    drawer = world().CreateObject("Drawer").AddComponent<OpenDraw>();
    tv = &Zone<TvZoneFixed>("TV");
    tv->blocker = &wall;
    tv->Active = kIdle;
    tv->driver = drawer;
    body = &Mover("GorrimBody(Clone)", "Enemy");
  }
  // Steps until the blocker has been switched on `times` times in all; false after 10 s.
  bool StepUntilRaised(int times) {
    // Watches the counter and not the blocker's active state, since with maxsec 0 the blocker is
    // down again by the end of the step that raised it.
    for (int i = 0; i < 500 && probe->enables < times; ++i) Step();
    return probe->enables >= times;
  }
  GameObject& Blocker() { return probe->gameObject(); }

  Renderer* marker = nullptr;
  EnableProbe* probe = nullptr;
  OpenDraw* drawer = nullptr;
  TvZoneFixed* tv = nullptr;
  GameObject* body = nullptr;
};

TEST_F(TvZone, FindsTheMarkerByNameAndIgnoresEveryoneButTheGorrimsBody) {
  GameObject& player = Mover("Character_Salary(Clone)", "Player", {0, 0, 0});
  // 200 steps are 4 s, longer than the 2.5 s of presence that raises the blocker, so a presec of 0
  // shows the player was not timed at all.
  Step(200);
  EXPECT_EQ(tv->pointer.get(), marker) << "the marker is taken from the object named \"Cone\"";
  EXPECT_EQ(tv->presec, 0);
  EXPECT_FALSE(log().Contains("triger"));
  world().Destroy(&player);
  Step();
}

TEST_F(TvZone, WithZeroMaxsecTheBlockerRisesAndDropsInOneStepAndTheDrawerTogglesOnce) {
  tv->maxsec = 0;
  Put(*body, {0, 0, 0});
  ASSERT_TRUE(StepUntilRaised(1));
  EXPECT_TRUE(log().Contains("triger"));
  // Raised and dropped inside the same contact step: 2.5 s of presence at 0.02 s a step.
  EXPECT_FALSE(Blocker().activeSelf());
  EXPECT_EQ(tv->sec, 0);
  EXPECT_EQ(tv->presec, 0);
  EXPECT_NEAR(world().time(), 2.5f, 3 * kStep);
  EXPECT_EQ(drawer->isOpen, 1);
  // The probe's count is cumulative, so waiting for 2 means one further rise after the first.
  ASSERT_TRUE(StepUntilRaised(2)) << "the cycle starts again from 0";
  EXPECT_EQ(drawer->isOpen, 1) << "the drawer is toggled once in the zone's life";
  EXPECT_TRUE(tv->driverToggled());
}

TEST_F(TvZone, IdleMarkerLowersTheBlockerOnContactAndOnEveryFixedStep) {
  // A limit of 100 s keeps the blocker up for the whole test, so whatever lowers it is the idle
  // colour and not the timer.
  tv->maxsec = 100;
  Put(*body, {0, 0, 0});
  ASSERT_TRUE(StepUntilRaised(1));
  Step(10);
  ASSERT_TRUE(Blocker().activeSelf());
  // Ten more steps, 0.2 s, have let sec grow above 0. Without that, kept timers and reset timers
  // would look the same below.
  float sec = tv->sec, presec = tv->presec;
  ASSERT_GT(sec, 0);

  // The Gorrim leaves and calms down: the next fixed step lowers the blocker, timers kept.
  Put(*body, kAway);
  marker->material().color = kIdle;
  Step();
  EXPECT_FALSE(Blocker().activeSelf());
  EXPECT_TRUE(log().Contains("fixedup"));
  EXPECT_FLOAT_EQ(tv->sec, sec);
  EXPECT_FLOAT_EQ(tv->presec, presec);

  // Back in the zone while idle: the contact resets the timers.
  Put(*body, {0, 0, 0});
  Step(3);
  EXPECT_TRUE(log().Contains("realtime"));
  EXPECT_EQ(tv->sec, 0);
  EXPECT_EQ(tv->presec, 0);
}

class Encounter : public test::ScenarioWorld {};

// Wraps AddComponent in a plain function, so that the table below can hold different component
// types behind one pointer type.
template <class T>
void Add(GameObject& go) {
  go.AddComponent<T>();
}

// An entry costs 40: the Gorrim and the helper bring 100 down to 20, and the Gorrim's second entry
// takes it to -20, which is below 0.
TEST_F(Encounter, TwoEnemyEntriesTakeEightyAndTheThirdKills) {
  auto& chair = Zone<GorrimHp>("Chair");
  chair.HP = 100;
  Ref<GameObject> chairObject = &chair.gameObject();
  GameObject& gorrim = Mover("GorrimBody(Clone)", "Enemy", {0, 0, 0});
  Mover("Helper", "Enemy", {0.2f, 0, 0});
  Mover("Character_Salary(Clone)", "Player", {-0.2f, 0, 0});
  Step(3);
  EXPECT_EQ(chair.HP, 20) << "each entry counts once; other tags do nothing";
  EXPECT_TRUE(chair.isAlive);
  Put(gorrim, kAway);
  // One step outside the box is needed for the contact to end; without it the return would not be
  // a new entry.
  Step();
  Put(gorrim, {0, 0, 0});
  Step(2);
  EXPECT_FALSE(chairObject) << "below 0 the health component's death removes the object";
}

TEST_F(Encounter, ContactRemoversTakeOnlyTheirOwnParty) {
  struct Case {
    void (*add)(GameObject&);
    const char* name;
    const char* tag;
    bool removed;
  };
  auto* catcher = &Add<attacpl>;
  auto* enemyRemover = &Add<attacNe>;
  auto* doorBreaker = &Add<AiDoorKill>;
  auto* respawn = &Add<RespawnUpdate>;
  const Case cases[] = {
      {catcher, "Character_Salary(Clone)", "Player", true},
      {catcher, "Character_Salary(Clone)1", "Player", false},
      {catcher, "Character_Salary", "Player", false},
      {catcher, "GorrimBody(Clone)", "Enemy", false},
      {enemyRemover, "GorrimBody(Clone)", "Enemy", true},
      {enemyRemover, "Character_Salary(Clone)", "Player", false},
      {doorBreaker, "Door3", "Door", true},
      {doorBreaker, "GorrimBody(Clone)", "Enemy", false},
      {respawn, "Respawn", "Untagged", true},
      {respawn, "Respawn(Clone)", "Untagged", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " tagged " + c.tag);
    // Zone needs a component type to build its trigger box, so the harmless probe fills that place
    // and the component under test is added to the finished object.
    c.add(Zone<EnableProbe>().gameObject());
    Ref<GameObject> visitor = &Mover(c.name, c.tag, {0, 0, 0});
    Step(3);
    // The Ref compares equal to null once its object is destroyed, so it can be tested after the
    // removal.
    EXPECT_EQ(visitor == nullptr, c.removed);
    // Clears the world between cases, as the next zone stands at the same origin and must meet its
    // own visitor alone.
    for (GameObject* o : world().AllObjects()) world().Destroy(o);
    Step();
  }
}

TEST_F(Encounter, SpawnerGoesOnlyOnceTheDeadBodyLiesInTheScene) {
  world().CreateObject("Watcher").AddComponent<GorrimKil>();
  Step(2);  // no spawner, no body: nothing to do
  Ref<GameObject> spawner = &world().CreateObject("Gorrim Spawn");
  // A spawner without a body must survive, so the removal below can be put down to the body's
  // appearance.
  Step(2);
  EXPECT_TRUE(spawner);
  world().CreateObject("GorrimBodyRorivivEd_die(Clone)");
  Step();
  EXPECT_FALSE(spawner);
}

TEST_F(Encounter, SleepHandOverRemovesThePlayerAndOpensThePicture) {
  Ref<GameObject> player = &world().CreateObject("Character_Salary(Clone)");
  GameObject& picture = world().CreateObject("PictureClose");
  auto* lid = picture.AddComponent<BoxCollider>();
  // The collider starts disabled, so finding it enabled later proves the hand-over did it.
  lid->SetEnabled(false);
  Ref<GameObject> sleep = &world().CreateObject("Sleep");
  sleep->AddComponent<SleepUp>();
  Step();
  EXPECT_FALSE(player);
  EXPECT_TRUE(lid->enabled());
  EXPECT_FALSE(sleep);
  // Without a player or picture it only removes itself.
  Ref<GameObject> again = &world().CreateObject("Sleep2");
  again->AddComponent<SleepUp>();
  Step();
  EXPECT_FALSE(again);
}

TEST_F(Encounter, DeletedGorrimLivesTwelveSeconds) {
  Ref<GameObject> copy = &world().CreateObject("GorrimBody(Clone)");
  copy->AddComponent<DeletedGorrim>();
  // Stops at 11.9 s and then at 12.1 s, to bracket the 12 s limit without depending on the exact
  // step it falls on.
  Advance(11.9f);
  EXPECT_TRUE(copy);
  Advance(0.2f);
  EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace gorrim
