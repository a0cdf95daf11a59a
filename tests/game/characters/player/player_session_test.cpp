// The single-player road on the repository's content: the session loads the small level,
// spawns the Salary body in a spawn area, and the on-screen controls walk it, turn the view
// and use the look and use rays.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/FPSController.h"
#include "game/characters/FPSInputController.h"
#include "game/characters/MouseLock.h"
#include "game/characters/Seat.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayerSpawner.h"
#include "tests/game/characters/player/PlayerTestSupport.h"

namespace gorrim {
namespace {

class PlayerSessionTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterCharacterTestTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    Load("landing");
    Step();
    GameManager& gm = *Fendrel::gameManager().get();
    gm.CreateGame("sandbox", false);
    gm.StartGame("sandbox");
    Step(2);
  }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  static bool InsideASpawnArea(Vec3 p) {
    for (PlayerSpawner* s : World::Current()->FindObjectsOfType<PlayerSpawner>()) {
      const Vec3 c = s->transform().position(), half = s->transform().localScale() * 0.5f;
      if (std::fabs(p.x - c.x) <= half.x && std::fabs(p.z - c.z) <= half.z) return true;
    }
    return false;
  }
  std::unique_ptr<World::Scope> scope_;
};

// Every Salary body has a model the other players see (in network play the other bodies are
// other people); the body played here hides its own, so the view does not look out of it.
TEST_F(PlayerSessionTest, TheBodyPlayedHereHidesItsModelAndAnotherBodyShowsIt) {
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  GameObject& other = world().Instantiate(*world().Template("Character_Salary"), Vec3(3, 1, 0));
  Step(2);
  auto modelRenderers = [](GameObject& body) {
    Transform* model = body.transform().Find("Model");
    return model ? model->gameObject().GetComponentsInChildren<Renderer>() : std::vector<Renderer*>{};
  };
  const std::vector<Renderer*> own = modelRenderers(*player), seen = modelRenderers(other);
  ASSERT_FALSE(own.empty()) << "the body has a model";
  ASSERT_EQ(seen.size(), own.size());
  for (Renderer* r : own) EXPECT_FALSE(r->enabled()) << r->gameObject().name << " of the body played here";
  for (Renderer* r : seen) EXPECT_TRUE(r->enabled()) << r->gameObject().name << " of another body";
}

TEST_F(PlayerSessionTest, TheSessionSpawnsSalaryAndTheTouchControlsWalkLookAndUse) {
  EXPECT_EQ(world().activeSceneName(), "sandbox");
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  auto* character = player->GetComponent<CharacterSystem>();
  EXPECT_EQ(Fendrel::playerManager()->playingCharacter.get(), character);
  EXPECT_TRUE(MouseLock::MouseLocked());
  const Vec3 start = player->transform().position();
  EXPECT_TRUE(InsideASpawnArea(start)) << ToString(start);
  EXPECT_NEAR(start.y, 1.0f, 0.15f);  // on the ground (top at 0) plus the spawn offset
  auto* keyboard = player->GetComponent<FPSInputController>();
  EXPECT_TRUE(keyboard->enabled());  // a keyboard and mouse are in use until the screen is touched

  ScriptedInput script;
  script.TouchAxis(0.1, "Vertical", 1).TouchAxis(1.1, "Vertical", 0);
  script.TouchAxis(1.2, "Mouse X touch", 0.5f).TouchAxis(1.4, "Mouse X touch", 0);
  script.TapTouchButton(2.5, "Fire3");
  std::string error;
  ASSERT_TRUE(world().system<Input>().Play(script, error)) << error;

  Advance(1.15f);
  EXPECT_FALSE(keyboard->enabled());  // the touch controls took over
  const Vec3 walked = player->transform().position() - start;
  EXPECT_GT(walked.z, 3.0f);  // about 5 units a second straight ahead
  EXPECT_NEAR(walked.x, 0.0f, 0.05f);
  EXPECT_TRUE(character->Motor->IsGrounded());

  Advance(0.9f);  // t = 2.05: the look pad turned the body to the right
  const float yaw = player->transform().eulerAngles().y;
  EXPECT_GT(yaw, 30.0f);
  EXPECT_LT(yaw, 150.0f);

  // Something to look at and take, right in front of the view.
  Camera* cam = player->GetComponent<FPSController>()->FPSCamera.get();
  ASSERT_TRUE(cam);
  GameObject& thing = world().CreateObject("Thing");
  thing.transform().SetPosition(cam->transform().position() + cam->transform().forward() * 2.0f);
  thing.transform().SetLocalScale({0.4f, 0.4f, 0.4f});
  thing.AddComponent<BoxCollider>();
  auto* probe = thing.AddComponent<test::MessageProbe>();
  Step();
  EXPECT_GT(probe->infos, 0);  // the look ray, every frame
  EXPECT_TRUE(probe->pickups.empty());
  Advance(0.6f);
  ASSERT_EQ(probe->pickups.size(), 1u);  // one tap of the use button
  EXPECT_EQ(probe->pickups[0], character);
}

// A desktop player: W walks, the mouse turns the view about 0.15 degrees per pixel and holds
// the pointer; a menu clearing the lock frees it; a touch hands the body to the touch
// controls, and a key press hands it back.
TEST_F(PlayerSessionTest, APlayersShotStrikesAnotherPlayersBodyButNeverItsOwn) {
  // Players hurt each other in network play (teams decide who is spared): the body's damage
  // rays strike another body, tagged "Player" like every player's, and skip the shooter's own.
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  auto* shooter = player->GetComponent<CharacterSystem>();
  const Vec3 eye = player->transform().position() + Vec3(0, 0.7f, 0);
  GameObject* other = world().Instantiate("Character_Salary", player->transform().position() + Vec3(0, 0, 3));
  ASSERT_TRUE(other);
  Step(2);
  auto* target = other->GetComponent<CharacterSystem>();
  ASSERT_EQ(target->HP, 100);
  shooter->DoDamage(eye, {Vec3(0, 0, 1)}, 20, 50.0f, 1, shooter->ID, "");
  Step(2);
  EXPECT_EQ(target->HP, 80) << "the shot in front of the shooter strikes the other body";
  EXPECT_EQ(shooter->HP, 100) << "it starts inside the shooter's own body and skips it";
}

TEST_F(PlayerSessionTest, KeysAndMouseWalkAndLookWithThePointerHeldUntilATouchTakesOver) {
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  auto* keyboard = player->GetComponent<FPSInputController>();
  Input& in = world().system<Input>();
  const Vec3 start = player->transform().position();
  in.PressKey(KeyCode::W);
  Advance(1.0f);
  in.ReleaseKey(KeyCode::W);
  EXPECT_GT(player->transform().position().z - start.z, 2.0f);
  EXPECT_TRUE(in.cursorLocked());

  in.MovePointerBy({100, 0});
  Advance(0.5f);
  EXPECT_NEAR(player->transform().eulerAngles().y, 15.0f, 1.5f);

  in.TapKey(KeyCode::E);  // the inventory takes the pointer
  Step();
  EXPECT_FALSE(MouseLock::MouseLocked());
  EXPECT_FALSE(in.cursorLocked());
  in.TapKey(KeyCode::E);
  Step(2);
  EXPECT_TRUE(in.cursorLocked());

  in.BeginTouch(0, {200, 200});
  Step(2);
  EXPECT_TRUE(in.touchInUse());
  EXPECT_FALSE(keyboard->enabled());
  EXPECT_FALSE(in.cursorLocked());
  in.EndTouch(0);
  in.TapKey(KeyCode::A);
  Step(2);
  EXPECT_FALSE(in.touchInUse());
  EXPECT_TRUE(keyboard->enabled());
}

// The settings' look sensitivity reaches both input components: the same mouse motion, and
// the same push on the touch look pad, turn the view four times as far at level 5 (0.6) as at
// level 1 (0.15). The level changes through the store, as the settings panel changes it.
TEST_F(PlayerSessionTest, TheSensitivityLevelScalesTheLookOfTheMouseAndOfTheTouchPad) {
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  Input& in = world().system<Input>();
  auto turn = [&](float level, bool touch) {
    prefs::SetFloat("sensdata", level);
    Step(2);
    const float before = player->transform().eulerAngles().y;
    if (touch) {
      ScriptedInput script;
      script.TouchAxis(0.0, "Mouse X touch", 0.5f).TouchAxis(0.2, "Mouse X touch", 0);
      std::string error;
      EXPECT_TRUE(in.Play(script, error)) << error;
    } else {
      in.MovePointerBy({40, 0});
    }
    Advance(0.8f);
    return player->transform().eulerAngles().y - before;
  };
  const float mouseSlow = turn(1, false), mouseFast = turn(5, false);
  EXPECT_GT(mouseSlow, 1.0f);
  EXPECT_NEAR(mouseFast / mouseSlow, 4.0f, 0.4f) << mouseSlow << " " << mouseFast;
  const float touchSlow = turn(1, true), touchFast = turn(5, true);
  EXPECT_TRUE(in.touchInUse());
  EXPECT_GT(touchSlow, 1.0f);
  EXPECT_NEAR(touchFast / touchSlow, 4.0f, 0.4f) << touchSlow << " " << touchFast;
  prefs::DeleteKey("sensdata");
}

TEST_F(PlayerSessionTest, SeatedTheControlsDriveInsteadOfWalkingAndFire3GetsOut) {
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  GameObject& car = world().CreateObject("Car");
  car.transform().SetPosition({2, 1, 2});
  auto* seat = car.AddComponent<Seat>();
  auto* driver = player->GetComponent<CharacterDriver>();
  seat->GetIn(driver);

  ScriptedInput script;
  script.TouchAxis(0.0, "Vertical", 1).TapTouchButton(1.0, "Fire3").TouchAxis(1.5, "Vertical", 0);
  std::string error;
  ASSERT_TRUE(world().system<Input>().Play(script, error)) << error;
  Advance(0.9f);
  EXPECT_TRUE(math::NearlyEqual(player->transform().position(), Vec3(2, 1, 2)));  // held by the seat
  EXPECT_EQ(driver->DrivingSeat.get(), seat);
  Advance(0.3f);
  EXPECT_FALSE(driver->DrivingSeat);
  EXPECT_FALSE(seat->Active);
  EXPECT_EQ(player->transform().parent(), nullptr);
  const float z = player->transform().position().z;
  Advance(0.2f);
  EXPECT_GT(player->transform().position().z, z + 0.3f);  // on foot again, the stick walks
}

}  // namespace
}  // namespace gorrim
