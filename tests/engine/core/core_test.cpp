/*
 * Exercises the world and its components from creation to destruction: hook order, weak
 * references, messages, routines, delayed calls, cloning and lookups by type. Most tests attach a
 * Probe, which writes its hooks to a list or counts calls, then drive time with Step or Advance
 * and compare the record. Destroy only marks its target, so a test has to step the world before it
 * can see the object gone. Type registrations go into one global registry that outlives each
 * test's world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace gorrim;

namespace {

// Records the hooks it receives in a list owned by the test. The list must outlive the probe or be
// detached first, because OnDestroy writes to it too; with no list set, the hooks do nothing.
struct Probe : Component {
  std::vector<std::string>* events = nullptr;
  int hits = 0;
  float lastDamage = 0;
  Ref<GameObject> target;
  Ref<Probe> buddy;
  void Log(const char* e) {
    if (events) events->push_back(e);
  }
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  void OnUpdate() override { Log("update"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void OnHit(const float& dmg) {
    hits++;
    lastDamage = dmg;
  }
  void Ping() { hits++; }

  // Counts before it waits, so the count is one ahead of the frames stepped since the routine
  // started.
  Routine Count(int* ticks) {
    for (;;) {
      ++*ticks;
      co_await NextFrame();
    }
  }
  // Notes the world time before and after the wait; the difference is how long the wait really
  // took.
  Routine Timed(std::vector<float>* at) {
    at->push_back(world().time());
    co_await WaitForSeconds(0.5f);
    at->push_back(world().time());
  }
};

constexpr MessageName kOnHit{"OnHit"};
constexpr MessageName kNoSuchMessage{"NoSuchMessage"};

// Runs before each CoreTest, so the registry has to accept the same registration many times. The
// names given here are what the tests reach the probe by: kOnHit for SendMessage and Ping for
// Invoke.
void RegisterProbe() {
  TypeRegistry::Global()
      .Register<Probe>("Probe")
      .Field("hits", &Probe::hits)
      .Field("target", &Probe::target)
      .Field("buddy", &Probe::buddy)
      .Message<&Probe::OnHit>(kOnHit)
      .Method<&Probe::Ping>("Ping");
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProbe(); }
  World world;
};

// OnStart and the first OnUpdate fall in the same step. The object is already inactive when it is
// destroyed, so the list holds a single disable and no third update.
TEST_F(CoreTest, LifecycleOrder) {
  std::vector<std::string> ev;
  GameObject& go = world.CreateObject("a");
  auto* p = go.AddComponent<Probe>();
  p->events = &ev;  // OnCreate and OnEnable ran inside AddComponent, before events was set
  world.Step();
  world.Step();
  go.SetActive(false);
  world.Destroy(&go);
  world.Step();
  EXPECT_EQ(ev, (std::vector<std::string>{"start", "update", "update", "disable", "destroy"}));
}

TEST_F(CoreTest, DeactivatingAParentDisablesTheActiveHierarchyBelowIt) {
  // root > mid > leaf, and root > off (inactive by its own flag): only the three that were
  // active are disabled, and a routine running below the root stops with them.
  std::vector<std::string> ev;
  GameObject& root = world.CreateObject("root");
  GameObject& mid = world.CreateObject("mid", &root.transform());
  GameObject& leaf = world.CreateObject("leaf", &mid.transform());
  GameObject& off = world.CreateObject("off", &root.transform());
  off.SetActive(false);
  // The probe on the inactive object gets the same list, so a wrong OnDisable there would show as
  // a fourth entry.
  for (GameObject* g : {&root, &mid, &leaf, &off}) g->AddComponent<Probe>()->events = &ev;
  int ticks = 0;
  leaf.GetComponent<Probe>()->StartRoutine(leaf.GetComponent<Probe>()->Count(&ticks));
  world.Step();
  ev.clear();
  root.SetActive(false);
  // No step lies between SetActive and this check: the disable hooks run inside the call.
  EXPECT_EQ(ev, (std::vector<std::string>{"disable", "disable", "disable"}));
  const int before = ticks;
  world.Step();
  EXPECT_EQ(ticks, before);
  ev.clear();
  // Deactivating the middle of an inactive hierarchy changes nothing.
  mid.SetActive(false);
  EXPECT_TRUE(ev.empty());
  world.Destroy(&root);  // while ev is alive: the probes log their OnDestroy
  world.Step();
}

// A Ref does not keep its object alive; it turns false once the object is really gone, which is at
// the end of the frame and not at the Destroy call.
TEST_F(CoreTest, RefReadsAbsentAfterDestruction) {
  GameObject& go = world.CreateObject("a");
  Ref<GameObject> r = &go;
  world.Destroy(&go);
  EXPECT_TRUE(r);  // still there until the end of the frame
  world.Step();
  EXPECT_FALSE(r);
}

TEST_F(CoreTest, MessageReachesHandlersOnly) {
  GameObject& go = world.CreateObject("a");
  auto* p = go.AddComponent<Probe>();
  go.SendMessage(kOnHit, 12.5f);
  // A message without a handler is passed over quietly, so hits stays at 1 and lastDamage keeps
  // 12.5.
  go.SendMessage(kNoSuchMessage, 1.0f);
  EXPECT_EQ(p->hits, 1);
  EXPECT_FLOAT_EQ(p->lastDamage, 12.5f);
}

// StartRoutine runs the body up to its first co_await before it returns, giving tick 1. The next
// step resumes it for tick 2, and after StopRoutine a further step adds nothing.
TEST_F(CoreTest, RoutineFirstStepRunsAtOnce) {
  GameObject& go = world.CreateObject("a");
  auto* p = go.AddComponent<Probe>();
  int ticks = 0;
  auto h = p->StartRoutine(p->Count(&ticks));
  EXPECT_EQ(ticks, 1);
  world.Step();
  EXPECT_EQ(ticks, 2);
  p->StopRoutine(h);
  world.Step();
  EXPECT_EQ(ticks, 2);
}

TEST_F(CoreTest, WaitForSecondsResumesAtTheFirstFrameAtOrAfter) {
  GameObject& go = world.CreateObject("a");
  auto* p = go.AddComponent<Probe>();
  std::vector<float> at;
  world.Step();
  p->StartRoutine(p->Timed(&at));
  world.Advance(1.0f);
  // Has to be an ASSERT, since the lines below index the second entry.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GE(at[1] - at[0], 0.5f - 1e-4f);
  // A wait ends on a frame, so it may run over by less than one frame of 1/60 s. The small
  // allowance on the lower bound covers float rounding.
  EXPECT_LT(at[1] - at[0], 0.5f + 1.0f / 60.0f);
}

// References to objects inside the cloned hierarchy must point at their counterparts in the copy,
// for both GameObject and component refs. A reference that leads out of the hierarchy keeps its
// old target, as the child's does here.
TEST_F(CoreTest, CloneRemapsInternalReferences) {
  GameObject& root = world.CreateTemplateObject("Box");
  GameObject& child = world.CreateTemplateObject("Lid", &root.transform());
  auto* rp = root.AddComponent<Probe>();
  auto* cp = child.AddComponent<Probe>();
  GameObject& outside = world.CreateObject("Outside");
  rp->target = &child;
  rp->buddy = cp;
  cp->target = &outside;
  GameObject& copy = world.Instantiate(root);
  EXPECT_EQ(copy.name, "Box(Clone)");
  auto* crp = copy.GetComponent<Probe>();
  ASSERT_TRUE(crp->target);
  EXPECT_EQ(crp->target.get(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(crp->buddy.get(), copy.transform().GetChild(0)->gameObject().GetComponent<Probe>());
  EXPECT_EQ(copy.transform().GetChild(0)->gameObject().GetComponent<Probe>()->target.get(), &outside);
}

// The delay is 0.1 s: nothing has run at 0.05 s, and at 0.15 s the method has run exactly once.
TEST_F(CoreTest, InvokeCallsMethodByName) {
  GameObject& go = world.CreateObject("a");
  auto* p = go.AddComponent<Probe>();
  p->Invoke("Ping", 0.1f);
  world.Advance(0.05f);
  EXPECT_EQ(p->hits, 0);
  world.Advance(0.1f);
  EXPECT_EQ(p->hits, 1);
}

// Angles are in degrees. The yaw of 200 must come back as 200 and not as the equal turn of -160,
// and a yaw of 90 turns forward towards +x.
TEST_F(CoreTest, EulerRoundTrip) {
  Vec3 e(30, 200, 10);
  Vec3 back = math::ToEuler(math::Euler(e));
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);
  Quat yaw = math::Euler(0, 90, 0);
  Vec3 f = yaw * math::kForward;
  EXPECT_NEAR(f.x, 1, 1e-5);
}

}  // namespace

namespace {
struct Latch : Component {
  void open() {}
};
struct Gate : Component {
  void open() {}
};
}  // namespace

// The wire name identifies a remote call across types, so Latch and Gate cannot share it under
// different rules. Repeating the same declaration for the same type passes.
TEST(RemoteCallDeclarations, OneWireNameDeclaredAgainWithOtherRulesIsRefusedAtRegistration) {
  constexpr RemoteCall kOpen{"openLatch", RpcFrom::Any};
  constexpr RemoteCall kOpenForHost{"openLatch", RpcFrom::Host, RpcDelivery::State()};
  TypeRegistry::Global().Register<Latch>("Latch").Rpc<&Latch::open>(kOpen);
  TypeRegistry::Global().Register<Latch>("Latch").Rpc<&Latch::open>(kOpen);  // registering again is harmless
  ASSERT_NE(TypeRegistry::Global().FindCall(kOpen.name.hash), nullptr);
  // The death test runs its statement in a child process, so the conflicting Gate registration
  // never enters this process's registry. The dots in the pattern match any character.
  EXPECT_DEATH(TypeRegistry::Global().Register<Gate>("Gate").Rpc<&Gate::open>(kOpenForHost),
               "remote call \"openLatch\" is declared with RpcFrom::Any, RpcDelivery::Event.. for Latch but with "
               "RpcFrom::Host, RpcDelivery::State.. for Gate; declare it once");
}

namespace {

// Adds nothing to Probe; it exists so that a lookup by the base type has a derived type to find.
struct LoudProbe : Probe {};

// Lookups by type are answered from lists the world keeps between changes; every kind of
// change is followed by a lookup, so a list left over from before the change shows.
TEST_F(CoreTest, LookupsByTypeFollowEveryChangeToTheScene) {
  TypeRegistry::Global().Register<LoudProbe>("LoudProbe");
  using List = std::vector<Probe*>;
  // A list kept from call to call and filled in place (as a per-frame caller does) must hold
  // what a new one does, not what the call before left in it.
  List kept;
  // Asks twice, once for a new list and once into the kept one, and requires the same probes in
  // the same order.
  auto found = [&] {
    List fresh = world.FindObjectsOfType<Probe>();
    world.FindObjectsOfType(kept);
    EXPECT_EQ(kept, fresh);
    return fresh;
  };
  EXPECT_EQ(found(), List{});
  EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);

  GameObject& a = world.CreateObject("a");
  Probe* pa = a.AddComponent<Probe>();
  EXPECT_EQ(found(), List{pa});
  Probe* loud = a.AddComponent<LoudProbe>();  // a derived type is found under its base
  EXPECT_EQ(found(), (List{pa, loud}));

  GameObject& box = world.CreateTemplateObject("Box");
  box.AddComponent<Probe>();
  EXPECT_EQ(found(), (List{pa, loud})) << "templates are never found";
  GameObject& copy = world.Instantiate(box);
  Probe* pc = copy.GetComponent<Probe>();
  EXPECT_EQ(found(), (List{pa, loud, pc}));

  // Takes both probes of the object out of the results at once, with no step between; activating
  // it again puts pa back ahead of pc.
  a.SetActive(false);
  EXPECT_EQ(found(), List{pc});
  EXPECT_EQ(world.FindObjectOfType<Probe>(), pc);
  a.SetActive(true);
  EXPECT_EQ(world.FindObjectOfType<Probe>(), pa);

  // Destroys one component only, so pa on the same object must still be found.
  world.Destroy(loud);
  world.Step();
  EXPECT_EQ(found(), (List{pa, pc}));
  world.Destroy(&a);
  world.Step();
  EXPECT_EQ(found(), List{pc});
  EXPECT_EQ(world.FindObjectsOfType<LoudProbe>(), std::vector<LoudProbe*>{});
}

}  // namespace
