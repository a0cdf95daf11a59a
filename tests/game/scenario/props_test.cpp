/*
 * Runs small scene components through simulated frames and checks the state they leave on lights,
 * colliders, renderers and other objects. A test sets the components' fields, steps the world,
 * then changes one condition, such as a marker's colour or the existence of a named object, and
 * steps again. Where a component must find its fields filled in when it comes alive, the object is
 * created held and activated afterwards. Destroyed objects stay until the end of the frame, so a
 * reaction to their absence needs one more step.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/characters/CharacterFootStep.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/HitMark.h"
#include "game/scenario/ActiveMusic.h"
#include "game/scenario/BlackCube.h"
#include "game/scenario/ColorUpd.h"
#include "game/scenario/CooldownEnter.h"
#include "game/scenario/Forceup.h"
#include "game/scenario/SkyboxChanger.h"
#include "game/scenario/WoodFind.h"
#include "game/scenario/WoodFind2.h"
#include "game/scenario/WoodFoot.h"
#include "game/scenario/WoodFootSteps.h"
#include "game/scenario/androidflashlight.h"
#include "game/scenario/krat.h"
#include "tests/game/scenario/ScenarioWorld.h"

namespace gorrim {
namespace {

class Props : public test::ScenarioWorld {};

// Hashes are dropped wherever they stand, then the first six characters must form three hex bytes:
// CC is 204, so red is 204 / 255. Alpha stays 1 even when a fourth byte follows, as in
// "#CC957800". Fewer than six digits, a character such as G, or a sign in a digit's place gives no
// colour at all.
TEST_F(Props, HexToColorReadsThreeBytesAfterRemovingHashes) {
  struct Case {
    const char* text;
    std::optional<Color> color;
  } cases[] = {
      {"#CC9578", Color(204 / 255.0f, 149 / 255.0f, 120 / 255.0f, 1)},
      {"#515151", Color(81 / 255.0f, 81 / 255.0f, 81 / 255.0f, 1)},
      {"cc9578", Color(204 / 255.0f, 149 / 255.0f, 120 / 255.0f, 1)},
      {"#CC#95#78", Color(204 / 255.0f, 149 / 255.0f, 120 / 255.0f, 1)},
      {"#CC957800", Color(204 / 255.0f, 149 / 255.0f, 120 / 255.0f, 1)},
      {"#CC95", std::nullopt},
      {"#CC95G8", std::nullopt},
      {"#+C9578", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Color> got = SkyboxChanger::HexToColor(c.text);
    // An assertion rather than an expectation, because the comparison below dereferences both
    // optionals and must not run when only one holds a value.
    ASSERT_EQ(got.has_value(), c.color.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.color);
    }
  }
}

// The switch happens once per frame without a player, not once per disappearance: the first such
// frame is night, the next one day again.
TEST_F(Props, SkyStaysWhileThePlayerExistsAndFlipsEveryFrameWithoutHim) {
  Ref<GameObject> player = &world().CreateObject("Character_Salary(Clone)");
  auto* sunObject = &world().CreateObject("Sun");
  auto* sun = sunObject->AddComponent<Light>();
  sun->flare = "glare";
  GameObject& skyObject = world().CreateObjectHeld("Sky");
  auto& sky = *skyObject.AddComponent<SkyboxChanger>();
  sky.skyboxSun = "sky_day";
  sky.skyboxNight = "sky_night";
  sky.sunLight = sun;
  sky.sun = "glare";
  sun->intensity = 1;
  world().Activate(skyObject);
  RenderSettings& look = RenderSettings::Current();
  const Color ambient = look.ambientLight;
  // Ten frames, an even number, would bring a sky that flips each frame back to day, so night()
  // alone proves little here. The ambient colour saved above would reveal such flips.
  Step(10);
  EXPECT_EQ(look.skybox, "sky_day");
  EXPECT_FLOAT_EQ(sun->intensity, 0.26f);
  EXPECT_EQ(look.ambientLight, ambient) << "nothing changes while the player exists";
  EXPECT_FALSE(sky.night());

  world().Destroy(player.get());
  Step();  // removed at the end of this frame
  // The first frame whose update no longer finds the player, hence exactly one flip to night.
  Step();
  ASSERT_TRUE(sky.night());
  EXPECT_EQ(look.skybox, "sky_night");
  EXPECT_EQ(sun->intensity, 0);
  EXPECT_TRUE(sun->flare.empty());
  EXPECT_EQ(look.ambientLight, *SkyboxChanger::HexToColor("#515151"));
  EXPECT_EQ(look.fogColor, Color::Black());
  EXPECT_EQ(look.fogStartDistance, 1);
  EXPECT_EQ(look.fogEndDistance, 30);
  // One more frame without the player flips back. Day restores the skybox and the flare from the
  // component's fields and writes its own ambient and fog values.
  Step();
  EXPECT_FALSE(sky.night());
  EXPECT_EQ(look.skybox, "sky_day");
  EXPECT_EQ(sun->flare, "glare");
  EXPECT_EQ(look.ambientLight, *SkyboxChanger::HexToColor("#CC9578"));
  EXPECT_EQ(look.fogColor, Color(167 / 255.0f, 165 / 255.0f, 157 / 255.0f, 1));
  EXPECT_FLOAT_EQ(look.fogEndDistance, 130.7f);
}

// The zone opens when the number of uses exceeds maxnum, not when it reaches it: with maxnum 3,
// uses 1 to 3 leave it off and the fourth turns it on.
TEST_F(Props, KratEnablesItsZoneAfterTheUseBeyondMaxnum) {
  GameObject& box = world().CreateObjectHeld("Crate");
  auto* zone = box.AddComponent<BoxCollider>();
  auto* counter = box.AddComponent<krat>();
  counter->maxnum = 3;
  counter->zone = zone;
  world().Activate(box);
  // No frame has run yet, so it is activation itself that switches the collider off.
  EXPECT_FALSE(zone->enabled());
  for (int use = 1; use <= 4; ++use) {
    // The cast gives the argument the type CharacterSystem*, which a bare nullptr would not have.
    // The use counts although no character is passed.
    box.SendMessage(FPSRayActive::kPickup, static_cast<CharacterSystem*>(nullptr));
    Step();
    EXPECT_EQ(zone->enabled(), use == 4) << "after use " << use;
  }
}

// Quarter-second steps: sums of the step length are exact, so "equal" really is equal.
class CoarseSteps : public test::ScenarioWorld {
 protected:
  // Both step lengths get the same value, so two steps make 0.5 s whichever of them a timer adds
  // up.
  CoarseSteps() {
    settings.fixedDeltaTime = 0.25f;
    settings.headlessFrameTime = 0.25f;
  }
};

// With maxsec 0.5 the second step brings the timer to 0.25 + 0.25 = 0.5, which is not enough; the
// third brings it to 0.75 and enables the collider.
TEST_F(CoarseSteps, CooldownEnterArmsStrictlyAfterMaxsec) {
  GameObject& gate = world().CreateObjectHeld("Gate");
  auto* col = gate.AddComponent<BoxCollider>();
  gate.AddComponent<CooldownEnter>()->maxsec = 0.5f;
  world().Activate(gate);
  EXPECT_FALSE(col->enabled());
  Step(2);
  EXPECT_EQ(gate.GetComponent<CooldownEnter>()->elapsed(), 0.5f);
  EXPECT_FALSE(col->enabled()) << "0.5 s is not more than maxsec";
  Step();
  EXPECT_TRUE(col->enabled());
}

// Each board looks for one tool model by name: WoodFind for the shovel, WoodFind2 for the hammer.
// While that model exists the damage multiplier is 0; with the other tool or none it is 1.
TEST_F(Props, BoardsResistTheirToolWhileItsModelExists) {
  struct Case {
    bool hammerBoard;
    const char* held;
    float mult;
  } cases[] = {
      {false, "shovel_FPS(Clone)", 0.0f}, {false, "Hammer_FPS(Clone)", 1.0f}, {false, nullptr, 1.0f},
      {true, "Hammer_FPS(Clone)", 0.0f},  {true, "shovel_FPS(Clone)", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hammerBoard ? "hammer board, " : "shovel board, ") + (c.held ? c.held : "empty hands"));
    GameObject& board = world().CreateObject("Board");
    auto* mark = board.AddComponent<HitMark>();
    // Neither of the two possible results, so a component that wrote nothing would fail in both
    // directions.
    mark->DamageMult = 0.5f;
    if (c.hammerBoard) board.AddComponent<WoodFind2>();
    else board.AddComponent<WoodFind>();
    // The tool is a bare object with the right name; no character has to hold it.
    GameObject* tool = c.held ? &world().CreateObject(c.held) : nullptr;
    Step();
    EXPECT_EQ(mark->DamageMult, c.mult);
    world().Destroy(&board);
    if (tool) world().Destroy(tool);
    // Lets the destruction take effect before the next case. A shovel left over from the first
    // case would still give the shovel board 0 where the later cases expect 1.
    Step();
  }
}

// The button's visibility follows the existence of the flashlight model, while the toggle acts on
// the child named "on".
TEST_F(Props, FlashlightButtonFollowsTheModelAndTogglesTheLightBackOn) {
  GameObject& button = world().CreateObject("FlashButton");
  auto* control = world().CreateObject("TouchControls").AddComponent<androidflashlight>();
  control->button = &button;
  Step();
  EXPECT_FALSE(button.activeSelf()) << "no flashlight held";

  GameObject& model = world().CreateObject("FlashLight_FPS(Clone)");
  GameObject& light = world().CreateObject("on", &model.transform());
  Step();
  EXPECT_TRUE(button.activeSelf());
  control->ToggleSpotlight();
  // A frame passes with the light inactive, so the second toggle has to work from the reference
  // kept by the component.
  Step();
  EXPECT_FALSE(light.activeSelf());
  control->ToggleSpotlight();
  EXPECT_TRUE(light.activeSelf()) << "the light is remembered while switched off";
  world().Destroy(&model);
  // The model goes at the end of the first frame; the second one finds it missing and hides the
  // button.
  Step(2);
  EXPECT_FALSE(button.activeSelf());
}

TEST_F(Props, BlackCubeMovesOnlyThePlayerWithinTenUnitsPerAxis) {
  Zone<BlackCube>("Cube");
  GameObject& gorrim = Mover("GorrimBody(Clone)", "Enemy", {0.5f, 0, 0});
  GameObject& player = Mover("Character_Salary(Clone)", "Player", {0, 0, 0});
  Step(2);
  EXPECT_EQ(gorrim.transform().position(), Vec3(0.5f, 0, 0));
  Vec3 moved = player.transform().position();
  EXPECT_NE(moved, Vec3(0.0f));
  // The limit holds for each axis separately, not for the distance: a move to (10, 10, 10), about
  // 17.3 units away, would pass.
  for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(moved[axis]), 10.0f);
}

// Entering the floor enables WoodFoot and disables CharacterFootStep; leaving it reverses both.
// The two are never expected to be enabled together.
TEST_F(Props, WoodenFloorSwapsThePlayersFootstepsWhileHeIsOnIt) {
  Zone<WoodFootSteps>("Wood");
  GameObject& player = Mover("Character_Salary(Clone)", "Player");
  // The wooden footsteps first: they are footsteps too, and must not be taken for the others.
  auto* wood = player.AddComponent<WoodFoot>();
  wood->SetEnabled(false);
  auto* normal = player.AddComponent<CharacterFootStep>();
  Step(2);
  // The starting state before the player is put on the floor; without it the later checks could
  // not show a swap.
  ASSERT_TRUE(normal->enabled());
  Put(player, {0, 0, 0});
  Step(2);
  EXPECT_TRUE(wood->enabled());
  EXPECT_FALSE(normal->enabled());
  Put(player, kAway);
  Step(2);
  EXPECT_FALSE(wood->enabled());
  EXPECT_TRUE(normal->enabled());
  // Content keeps both names, with the same fields.
  const TypeDescriptor* woodType = TypeRegistry::Global().Find("WoodFoot");
  ASSERT_TRUE(woodType);
  EXPECT_TRUE(woodType->FindField("footSteps") && woodType->FindField("delayBetweenSteps"));
}

// Two components watch the colour of the renderer on their own object: ActiveMusic keeps renewing
// a copy of its prototype while the colour matches, whereas ColorUpd reacts only once.
TEST_F(Props, MarkerWatchersReactToTheirColour) {
  const Color red = Color::Red();
  // A copy that lives `Repeat` seconds at a time while the marker is red.
  GameObject& prototype = world().CreateTemplateObject("Cube");
  GameObject& watcher = world().CreateObjectHeld("RedLamp");
  auto* lamp = watcher.AddComponent<MeshRenderer>();
  lamp->material().color = red;
  auto* music = watcher.AddComponent<ActiveMusic>();
  music->Active = red;
  music->ob = &prototype;
  music->Repeat = 1.0f;
  world().Activate(watcher);
  // A one-shot sound the first time the marker is red.
  GameObject& bell = world().CreateObject("Bell");
  bell.AddComponent<MeshRenderer>()->material().color = Color::Green();
  auto* once = bell.AddComponent<ColorUpd>();
  once->vet = red;

  Step();
  ASSERT_TRUE(music->pros);
  EXPECT_EQ(music->pros->name, "Cube(Clone)");
  EXPECT_TRUE(log().Contains("CubeRed"));
  Ref<GameObject> firstCopy = music->pros;
  // Slightly longer than Repeat, so the first copy's second has run out. The Ref to it then reads
  // as empty, while pros already refers to the next copy.
  Advance(1.05f);
  EXPECT_FALSE(firstCopy);
  EXPECT_TRUE(music->pros) << "still red: a fresh copy";
  EXPECT_FALSE(once->block);

  bell.GetComponent<MeshRenderer>()->material().color = red;
  // Several frames with the matching colour, so a sound started on each of them would be counted
  // more than once.
  Step(3);
  EXPECT_TRUE(once->block);
  EXPECT_EQ(log().Count("SoundRun"), 1);
}

// The collider follows the marker's colour; the mesh does so too, but only with ActiveMesh set.
TEST_F(Props, ForceupBarrierExistsOnlyWhileTheMarkerShowsItsColour) {
  Renderer& cone = Marker(Color::Green());
  GameObject& wall = world().CreateObjectHeld("Wall");
  auto* mesh = wall.AddComponent<MeshRenderer>();
  auto* col = wall.AddComponent<BoxCollider>();
  auto* barrier = wall.AddComponent<Forceup>();
  barrier->Active = Color::Red();
  barrier->ActiveMesh = true;
  world().Activate(wall);
  EXPECT_FALSE(mesh->enabled() || col->enabled());
  Step();
  // The test never assigns Marker: the barrier has found the renderer by itself.
  EXPECT_EQ(barrier->Marker.get(), &cone);
  EXPECT_FALSE(col->enabled());
  cone.material().color = Color::Red();
  Step();
  EXPECT_TRUE(mesh->enabled() && col->enabled());
  barrier->ActiveMesh = false;
  // The colour goes through green before it turns red again, so the barrier disappears and comes
  // back under the changed ActiveMesh instead of merely staying up.
  cone.material().color = Color::Green();
  Step();
  cone.material().color = Color::Red();
  Step();
  EXPECT_TRUE(col->enabled());
  EXPECT_FALSE(mesh->enabled()) << "the mesh stays hidden without ActiveMesh";
}

}  // namespace
}  // namespace gorrim
