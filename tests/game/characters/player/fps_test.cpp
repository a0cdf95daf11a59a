#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/characters/FPSController.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/core/FendrelManager.h"
#include "game/net/GameManager.h"
#include "tests/game/characters/player/PlayerTestSupport.h"

namespace gorrim {
namespace {

TEST(CharacterMotorSpeed, TheSprintRuleBoostsSidewaysOnceAndAlongTheViewByTheCube) {
  CharacterMotor m;
  m.maxForwardSpeed = 5;
  m.maxSidewaysSpeed = 4;
  m.maxBackwardsSpeed = 3;
  struct Case {
    Vec3 direction;
    float boost;
    float speed;
  };
  const Case cases[] = {
      {{0, 0, 1}, 1.0f, 5.0f},           {{1, 0, 0}, 1.0f, 4.0f},    {{-1, 0, 0}, 1.0f, 4.0f},
      {{0, 0, -1}, 1.0f, 3.0f},          {{0, 0, 2}, 1.0f, 5.0f},     // only the direction counts
      {{0, 0, 1}, 1.4f, 5.0f * 2.744f},                               // forward: F x b^3
      {{1, 0, 0}, 1.4f, 4.0f * 1.4f},                                 // sideways: S x b
      {{0, 0, -1}, 1.4f, 3.0f * 2.744f}, {{1, 0, 1}, 1.0f, 4.4174f},  // on the ellipse between 4 and 5
      {{0, 0, 0}, 1.4f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.z << " boost " << c.boost);
    m.boostMults = c.boost;
    EXPECT_NEAR(m.MaxSpeedInDirection(c.direction), c.speed, 1e-3);
  }
}

TEST(CharacterMotorSpeed, SlopeFactorFollowsItsKeys) {
  CharacterMotor m;
  EXPECT_FLOAT_EQ(m.SlopeFactor(-30), 1.0f);
  EXPECT_FLOAT_EQ(m.SlopeFactor(45), 0.5f);
  EXPECT_FLOAT_EQ(m.SlopeFactor(120), 0.0f);
  m.slopeSpeedMultiplier.clear();
  EXPECT_FLOAT_EQ(m.SlopeFactor(45), 1.0f);
}

TEST(FPSControllerAngles, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, result;
  };
  for (const Case& c : {Case{-370, -360, 360, -10}, Case{370, -360, 360, 10}, Case{75, -60, 60, 60}, Case{-75, -60, 60, -60},
                        Case{-400, -60, 60, -40}, Case{30, -60, 60, 30}}) {
    EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
  }
}

// A local player body with a view node and camera, on the floor, under a session whose
// player id matches it.
class FPSWorld : public test::CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    GameObject& managers = world().CreateObject("Managers");
    managers.AddComponent<GameManager>()->PlayerID = "0";
    managers.AddComponent<FendrelManager>();
    AddTemplate("Viewer", R"({"components": [{"type": "AudioSource"}, {"type": "CharacterController", "height": 1.8},
        {"type": "CharacterMotor", "maxForwardSpeed": 5, "maxSidewaysSpeed": 5, "maxBackwardsSpeed": 5},
        {"type": "Animator", "controller": "character"}, {"type": "PlayerCharacter", "MoveSpeed": 1},
        {"type": "PlayerView"}, {"type": "FPSController"}],
      "children": [{"name": "Eye", "position": [0, 0.7, 0], "components": [{"type": "Camera", "fieldOfView": 40},
                                                                           {"type": "FPSCamera"}]}]})");
    body = &world().Instantiate(*world().Template("Viewer"), Vec3(0, 1, 0));
    CharacterOf(*body).ReceivePlayerInfo("0", "", "", "", "");
    fps = body->GetComponent<FPSController>();
    MouseLock::MouseLocked() = true;
    Step();
  }
  GameObject* body = nullptr;
  FPSController* fps = nullptr;
};

TEST_F(FPSWorld, FirstFrameFindsTheViewAndTheCamerasFieldOfView) {
  ASSERT_TRUE(fps->FPSCamera);
  EXPECT_EQ(fps->FPSViewPart.get(), body->transform().Find("Eye") ? &body->transform().Find("Eye")->gameObject() : nullptr);
  EXPECT_FLOAT_EQ(fps->fovTemp, 40.0f);
  EXPECT_FLOAT_EQ(fps->fovTarget, 40.0f);
}

TEST_F(FPSWorld, HalfDeflectionWalksAtAQuarterOfFullSpeed) {
  struct Case {
    Vec3 stick;
    float share;
  };
  for (const Case& c : {Case{{0, 0, 1}, 1.0f}, Case{{0, 0, 0.5f}, 0.25f}, Case{{0.5f, 0, 0}, 0.25f}, Case{{0, 0, 3}, 1.0f}}) {
    SCOPED_TRACE(c.share);
    fps->Move(c.stick);
    Advance(1.5f);  // long enough to reach the speed
    const Vec3 v = MotorOf(*body).velocity;
    EXPECT_NEAR(glm::length(Vec3(v.x, 0, v.z)), 5.0f * c.share, 0.05f);
  }
  // The stick is relative to where the view faces.
  fps->Aim({6, 0});  // 6 x 15 degrees ahead, half of it this frame
  Advance(1.0f);
  const float yaw = body->transform().eulerAngles().y;
  EXPECT_NEAR(yaw, 90.0f, 0.5f);
  fps->Move({0, 0, 1});
  EXPECT_NEAR(MotorOf(*body).inputMoveDirection.x, 1.0f, 1e-3);
  EXPECT_NEAR(MotorOf(*body).inputMoveDirection.z, 0.0f, 1e-3);
}

TEST_F(FPSWorld, BoostFallsBackTowardOneByItsDistanceTimesFrameTime) {
  fps->Boost(1.4f);
  Step();
  const float dt = world().deltaTime();
  EXPECT_NEAR(MotorOf(*body).boostMults, 1.4f - 0.4f * dt, 1e-5);
  for (int i = 0; i < 600; ++i) {
    fps->Boost(1.4f);  // held: stays at 1.4 whenever the controls run
    Step();
  }
  EXPECT_NEAR(MotorOf(*body).boostMults, 1.4f - 0.4f * dt, 1e-5);
  Advance(10.0f);
  EXPECT_NEAR(MotorOf(*body).boostMults, 1.0f, 1e-3);
}

TEST_F(FPSWorld, ZoomHalvesLookSensitivityAtHalfTheFieldOfView) {
  fps->Zoom(20.0f);
  Step();
  EXPECT_FLOAT_EQ(fps->sensitivityXMult, 0.5f);
  EXPECT_FLOAT_EQ(fps->sensitivityYMult, 0.5f);
  EXPECT_FLOAT_EQ(fps->FPSCamera->fieldOfView, 30.0f);  // halfway each frame
  fps->Aim({1, 0});
  Step();
  EXPECT_FLOAT_EQ(fps->rotationXtemp, 7.5f);
  fps->Zoom(20.0f);  // second press: back to normal
  Step();
  EXPECT_FLOAT_EQ(fps->sensitivityXMult, 1.0f);
  EXPECT_FLOAT_EQ(fps->fovTarget, 40.0f);
}

TEST_F(FPSWorld, PitchNeverPassesSixtyDegrees) {
  for (float look : {50.0f, -50.0f}) {
    SCOPED_TRACE(look);
    for (int i = 0; i < 20; ++i) {
      fps->Aim({0, look});
      Step();
    }
    EXPECT_FLOAT_EQ(std::fabs(fps->rotationY), 60.0f);
    EXPECT_FLOAT_EQ(std::fabs(fps->rotationYtemp), 60.0f);
    const Vec3 forward = fps->FPSViewPart->transform().forward();
    EXPECT_NEAR(std::asin(forward.y) * math::kRad2Deg, look > 0 ? 60.0f : -60.0f, 0.01f);
  }
}

TEST_F(FPSWorld, AJumpRisesToItsBaseHeightAndLandsAgain) {
  Advance(0.5f);
  const float ground = body->transform().position().y;
  ASSERT_TRUE(MotorOf(*body).IsGrounded());
  fps->Jump(true);
  Step();
  fps->Jump(false);
  float top = ground;
  for (int i = 0; i < 90; ++i) {
    Step();
    top = std::max(top, body->transform().position().y);
  }
  EXPECT_NEAR(top - ground, MotorOf(*body).jumpBaseHeight, 0.1f);
  EXPECT_TRUE(MotorOf(*body).IsGrounded());
  EXPECT_NEAR(body->transform().position().y, ground, 0.02f);
}

// The touch Jump button is pressed for one frame only, and frames at 120 a second are shorter
// than the motor's 50-a-second fixed steps: the press must still reach the next step, whichever
// frame between two steps it falls on; and it is asked for once, not kept as a second jump.
TEST_F(FPSWorld, AOneFramePressJumpsWhicheverFrameItFallsOnBetweenFixedSteps) {
  Advance(0.5f);
  const float ground = body->transform().position().y;
  for (int phase = 0; phase < 3; ++phase) {
    SCOPED_TRACE(phase);
    for (int i = 0; i < phase; ++i) world().Step(1.0f / 120.0f);
    // As the touch controls do in the frame's update, after its fixed steps: the press, then
    // every later frame's steps followed by its update, which no longer presses.
    fps->Jump(true);
    float top = ground;
    for (int i = 0; i < 240; ++i) {
      world().Step(1.0f / 120.0f);
      fps->Jump(false);
      top = std::max(top, body->transform().position().y);
    }
    EXPECT_NEAR(top - ground, MotorOf(*body).jumpBaseHeight, 0.1f) << "the tap jumped";
    EXPECT_TRUE(MotorOf(*body).IsGrounded()) << "and landed, with no second jump kept";
    EXPECT_FALSE(MotorOf(*body).inputJump);
  }
}

TEST_F(FPSWorld, LookStopsWhileTheMouseIsFreeAndForOtherPlayersBodies) {
  MouseLock::MouseLocked() = false;
  fps->Aim({2, 2});
  Step(3);
  EXPECT_EQ(fps->rotationX, 0.0f);
  MouseLock::MouseLocked() = true;
  CharacterOf(*body).ReceivePlayerInfo("3", "", "", "", "");
  fps->Aim({2, 2});
  Step(3);
  EXPECT_EQ(fps->rotationX, 0.0f);
}

}  // namespace
}  // namespace gorrim
