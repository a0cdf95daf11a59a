/*
 * Checks the trigger and collision reports of the physics step, and the layer rules and collider
 * checks that decide which pairs can meet. Watched objects carry a component that writes each hook
 * into one journal owned by the fixture, so tests compare both the content and the order of
 * reports across objects. A test builds its objects, moves or changes them, runs fixed steps and
 * then reads the journal, the positions or the world's log.
 */
#include "PhysicsTestWorld.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim::test {
namespace {

// Writes every hook it receives into a shared journal, tagged with the owner's name.
struct ContactLog : Component {
  // Not owned. Watch sets it right after adding the component, before a step can run a hook that
  // writes through it.
  std::vector<std::string>* journal = nullptr;
  // Builds "owner what other", for example "zone trigger-enter ball". Tests compare these strings
  // exactly, so the wording and the order of the names matter.
  std::string Tag(const char* what, const Collider& other) const {
    return gameObject().name + " " + what + " " + other.gameObject().name;
  }
  void OnFixedUpdate() override { journal->push_back(gameObject().name + " fixed"); }
  void OnTriggerEnter(Collider& o) override { journal->push_back(Tag("trigger-enter", o)); }
  void OnTriggerStay(Collider& o) override { journal->push_back(Tag("trigger-stay", o)); }
  void OnTriggerExit(Collider& o) override { journal->push_back(Tag("trigger-exit", o)); }
  void OnCollisionEnter(const Collision& c) override {
    journal->push_back(Tag("collision-enter", *c.collider));
    // Kept so that a test can look at the impact after many more steps; a later enter replaces it.
    lastEnter = c;
  }
  void OnCollisionStay(const Collision& c) override { journal->push_back(Tag("collision-stay", *c.collider)); }
  void OnCollisionExit(const Collision& c) override { journal->push_back(Tag("collision-exit", *c.collider)); }
  Collision lastEnter;
};

class ContactsTest : public PhysicsTestWorld {
 public:
  ContactsTest() { TypeRegistry::Global().Register<ContactLog>("ContactLogForTests"); }
  // The world goes first: tearing it down still reports exits into the journal.
  ~ContactsTest() override { world.reset(); }
  ContactLog& Watch(GameObject& go) {
    auto* l = go.AddComponent<ContactLog>();
    l->journal = &journal;
    return *l;
  }
  // Entries of the journal that mention `fragment`.
  std::vector<std::string> Lines(const std::string& fragment) const {
    std::vector<std::string> out;
    // A plain substring match in journal order: "trigger" finds enter, stay and exit lines alike,
    // while "trigger-exit" narrows it to one kind.
    for (const auto& l : journal)
      if (l.find(fragment) != std::string::npos) out.push_back(l);
    return out;
  }
  // One fixed step, with the journal cleared first.
  void OneStep() {
    journal.clear();
    Steps(1);
  }
  // Belongs to the derived class, so it would be destroyed before the base's world if the
  // destructor did not reset the world first.
  std::vector<std::string> journal;
};

// A kinematic sphere on a rail through a static trigger box.
struct Rail {
  BoxCollider* zone;
  SphereCollider* ball;
  Rigidbody* body;
};
// The zone spans -1 to 1 on each axis and the ball starts at x = -5 with radius 0.5, so they begin
// apart. The zone is built and watched before the ball, and the expected journals list its lines
// first.
Rail BuildRail(ContactsTest& t) {
  Rail r;
  r.zone = &t.Box("zone", {0, 0, 0}, Vec3(2.0f));
  r.zone->SetTrigger(true);
  r.ball = &t.Sphere("ball", {-5, 0, 0}, 0.5f);
  // The body is what lets the pair report at all: without it both colliders are static, and static
  // colliders do not pair with each other.
  r.body = &t.Body(*r.ball);
  // Kinematic, so gravity leaves the ball where the test puts it.
  r.body->isKinematic = true;
  t.Watch(r.zone->gameObject());
  t.Watch(r.ball->gameObject());
  return r;
}

TEST_F(ContactsTest, TriggerEnterStayExitReachBothSidesAfterTheFixedHooks) {
  Rail r = BuildRail(*this);
  OneStep();
  EXPECT_TRUE(Lines("trigger").empty());

  r.ball->transform().SetPosition({0, 0, 0});
  OneStep();
  // Fixed hooks run, then the step, then the reports, all inside this fixed step.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"zone fixed", "ball fixed", "zone trigger-enter ball", "ball trigger-enter zone"}));

  OneStep();
  EXPECT_EQ(Lines("trigger"), (std::vector<std::string>{"zone trigger-stay ball", "ball trigger-stay zone"}));

  // The ball now spans 4.5 to 5.5, clear of the zone's edge at 1.
  r.ball->transform().SetPosition({5, 0, 0});
  OneStep();
  EXPECT_EQ(Lines("trigger"), (std::vector<std::string>{"zone trigger-exit ball", "ball trigger-exit zone"}));
  OneStep();
  EXPECT_TRUE(Lines("trigger").empty());
}

TEST_F(ContactsTest, LeavingTheWorldEndsContactsOnce) {
  struct Case {
    const char* name;
    std::function<void(ContactsTest&, Rail&)> leave;
    std::vector<std::string> exits;
  };
  // The ways of leaving differ in who hears of it. While the ball's object stays active both sides
  // get an exit; once it is deactivated or destroyed, only the zone does.
  const Case cases[] = {
      {"collider disabled",
       [](ContactsTest&, Rail& r) { r.ball->SetEnabled(false); },
       {"zone trigger-exit ball", "ball trigger-exit zone"}},
      {"object deactivated", [](ContactsTest&, Rail& r) { r.ball->gameObject().SetActive(false); }, {"zone trigger-exit ball"}},
      {"object destroyed", [](ContactsTest& t, Rail& r) { t.world->Destroy(&r.ball->gameObject()); }, {"zone trigger-exit ball"}},
      {"rigid body removed, static ball no longer pairs with the static zone",
       [](ContactsTest& t, Rail& r) { t.world->Destroy(r.body); },
       {"zone trigger-exit ball", "ball trigger-exit zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replacing the world tears down the previous case's objects, which may still write exits to
    // the journal. OneStep clears those before this case's own enters are counted.
    world = std::make_unique<World>();
    Rail r = BuildRail(*this);
    r.ball->transform().SetPosition({0, 0, 0});
    OneStep();
    ASSERT_EQ(Lines("trigger-enter").size(), 2u);
    journal.clear();
    c.leave(*this, r);
    Steps(4);  // a destroyed object keeps its contacts until the end of the frame
    EXPECT_EQ(Lines("trigger-exit"), c.exits);
    const auto all = Lines("trigger");
    // Finds where the exits begin, so that the distance to the end can be compared with their
    // number. With stay, stay, exit, exit that distance is 2; a stay reported after the exits
    // would make it 3 and fail.
    const auto firstExit =
        std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.find("exit") != std::string::npos; });
    EXPECT_EQ(all.end() - firstExit, static_cast<long>(c.exits.size()));  // nothing after the exits
  }
}

TEST_F(ContactsTest, FallingBodyCollidesWithTheFloorAndReportsImpact) {
  auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  Watch(floor.gameObject());
  // The body's collider sits on a child: both the child and the body's object hear of it.
  auto& crate = Object("crate", {0, 3, 0});
  auto& part = Object("part", {0, 3, 0}, &crate.transform());
  part.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  Watch(crate);
  ContactLog& partLog = Watch(part);
  Steps(100);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on the floor
  // One contact gives three reports: the floor hears once, and the other side is heard by the
  // collider's own object first and then by the object holding the body. The floor names the part,
  // not the crate, as the other collider.
  EXPECT_EQ(Lines("collision-enter"), (std::vector<std::string>{"floor collision-enter part", "part collision-enter floor",
                                                                "crate collision-enter floor"}));
  const Collision& c = partLog.lastEnter;
  EXPECT_EQ(c.gameObject, &floor.gameObject());
  EXPECT_EQ(c.rigidbody, nullptr);
  // Velocity and normal are seen from the part that received the report: the floor approaches it
  // upwards, so y is positive although the crate is the one moving.
  EXPECT_GT(c.relativeVelocity.y, 3.0f);  // the floor comes up at the falling crate
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // toward the crate
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_FALSE(Lines("collision-stay").empty());
  EXPECT_TRUE(Lines("collision-exit").empty());
}

TEST_F(ContactsTest, LayerMatrixIgnoresAPair) {
  // The floor is on layer 8 and the ghost on 9, the pair ignored below. The solid sphere stays on
  // layer 0 as a control that still lands.
  Box("floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
  auto& ghost = Sphere("ghost", {0, 2, 0});
  ghost.gameObject().SetLayer(9);
  Body(ghost);
  auto& solid = Sphere("solid", {3, 2, 0});
  Body(solid);
  physics().IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, since ignoring a pair holds in both directions.
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));
  Steps(60);
  EXPECT_LT(ghost.transform().position().y, -3.0f);  // fell through
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
  // Moving the landed sphere onto the ignored layer drops it from the next step on.
  solid.gameObject().SetLayer(9);
  Steps(30);
  EXPECT_LT(solid.transform().position().y, 0.0f);
}

TEST_F(ContactsTest, SettingsBlockNamesLayersAndIgnoresPairsOrRefusesWhole) {
  Physics& p = physics();
  std::string error;
  // The ignore list uses names that the same block defines, so the layers have to be known before
  // the pairs are resolved.
  const auto good = nlohmann::json::parse(R"({"layers": {"8": "Dead", "9": "Player"}, "ignore": [["Dead", "Player"]],
                                              "gravity": [0, -5, 0]})");
  ASSERT_TRUE(p.ApplySettings(good, SettingsScope::Project, error)) << error;
  EXPECT_EQ(LayerMask::NameToLayer("Dead"), 8);
  // Names that match no layer, such as "Nope", add nothing to the mask.
  EXPECT_EQ(LayerMask::GetMask({"Dead", "Default", "Nope"}), LayerMask::Bit(8) | LayerMask::Bit(0));
  EXPECT_TRUE(p.GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(p.gravity().y, -5.0f);

  // Each block has one defect: a layer number out of range or not a number, an unknown name, a
  // pair with one member, a gravity entry of the wrong type, a misspelt key. The last has a valid
  // layer before a gravity with two numbers, so applying it piece by piece would leave "Ten"
  // behind.
  const char* bad[] = {
      R"({"layers": {"32": "Over"}})",
      R"({"layers": {"x": "Over"}})",
      R"({"ignore": [["Dead", "Missing"]]})",
      R"({"ignore": [["Dead"]]})",
      R"({"gravity": [0, "down", 0]})",
      R"({"gravty": [0, -1, 0]})",
      R"({"layers": {"10": "Ten"}, "gravity": [0, 1]})",
  };
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    error.clear();
    EXPECT_FALSE(p.ApplySettings(nlohmann::json::parse(b), SettingsScope::Scene, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(LayerMask::NameToLayer("Ten"), -1);  // nothing of a refused block is applied
  EXPECT_EQ(p.gravity().y, -5.0f);

  // A scene block applies over the project's until the scene unloads.
  ASSERT_TRUE(
      p.ApplySettings(nlohmann::json::parse(R"({"ignore": [[0, 1]], "gravity": [0, -1, 0]})"), SettingsScope::Scene, error));
  EXPECT_TRUE(p.GetIgnoreLayerCollision(0, 1));
  // The scene's pair is added to the project's pairs, while its gravity takes the place of the
  // project's. Unloading removes the pair and brings back -5.
  EXPECT_TRUE(p.GetIgnoreLayerCollision(8, 9));
  p.OnSceneUnloading();
  EXPECT_FALSE(p.GetIgnoreLayerCollision(0, 1));
  EXPECT_EQ(p.gravity().y, -5.0f);
  // Layer names are looked up through static calls rather than through this world, so they are
  // reset here to keep them out of later tests.
  Layers::Reset();
}

TEST_F(ContactsTest, BadCollidersAreLoggedOnceAndLeftOut) {
  struct Case {
    const char* name;
    std::function<Collider&(ContactsTest&)> make;
    const char* fragment;
  };
  // Each case builds one unusable collider on an object named "Crate" and gives a piece of the
  // error text expected for it. In the mesh case, index 7 points past the three vertices, whose
  // valid indices are 0 to 2.
  const Case cases[] = {
      {"negative box",
       [](ContactsTest& t) -> Collider& {
         return t.Box("Crate", {0, 0, 5}, {1, -2, 1});
       },
       "box size"},
      {"zero sphere",
       [](ContactsTest& t) -> Collider& {
         return t.Sphere("Crate", {0, 0, 5}, 0.0f);
       },
       "sphere radius"},
      {"zero capsule",
       [](ContactsTest& t) -> Collider& {
         auto* c = t.Object("Crate", {0, 0, 5}).AddComponent<CapsuleCollider>();
         c->SetRadius(0);
         return *c;
       },
       "capsule radius"},
      {"NaN position",
       [](ContactsTest& t) -> Collider& {
         return t.Box("Crate", {0, NAN, 5});
       },
       "not finite"},
      {"bad mesh indices",
       [](ContactsTest& t) -> Collider& {
         auto* m = t.Object("Crate", {0, 0, 5}).AddComponent<MeshCollider>();
         m->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7});
         return *m;
       },
       "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<World>();
    // Placed at z = 10, behind the bad collider's z = 5 as seen from the origin. The ray below
    // reaches it only if nothing was put in its way.
    Box("Good", {0, 0, 10});
    Collider& bad = c.make(*this);
    // Several steps, so that an error logged again on each step would be counted more than once.
    Steps(3);
    EXPECT_FALSE(bad.inPhysicsWorld());
    int lines = 0;
    for (const auto& l : world->log().Lines())
      if (l.level == LogLevel::Error && l.text.find("\"Crate\"") != std::string::npos &&
          l.text.find(c.fragment) != std::string::npos)
        ++lines;
    EXPECT_EQ(lines, 1);
    auto hit = physics().Raycast({0, 0, 0}, math::kForward, 20, {kAllLayers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Good");
  }
  // Fixing the value brings the collider in.
  auto& box = Box("Crate", {0, 0, 3}, {1, -1, 1});
  // This step meets the negative size and leaves the box out; the next one has to notice the
  // corrected size and take it in.
  Steps(1);
  box.SetSize(Vec3(1.0f));
  Steps(1);
  EXPECT_TRUE(box.inPhysicsWorld());
}

}  // namespace
}  // namespace gorrim::test
