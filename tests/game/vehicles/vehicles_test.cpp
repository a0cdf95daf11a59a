/*
 * Steps a World frame by frame and checks where vehicle and camera components leave their objects.
 * The fixture gives each test a new world; the test builds its objects in code, sets component
 * fields directly, advances with StepFrames and compares transforms or fields. Time passes only
 * through those steps, so the order of setup, stepping and checking decides what a check sees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/characters/DamageManager.h"
#include "game/characters/SpectreCamera.h"
#include "game/vehicles/WheelAlignment.h"
#include "game/vehicles/followCam.h"

namespace gorrim {
namespace {

constexpr int kSecond = 60;

class VehiclesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    world = std::make_unique<World>();
    scope = std::make_unique<World::Scope>(*world);
  }
  GameObject& Ground() {
    GameObject& g = world->CreateObject("Ground");
    // A box of height 1 centred at -0.5 has its top face at y = 0, so heights in the tests read as
    // heights above the ground.
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    return g;
  }
  void Play(ScriptedInput script) {
    std::string error;
    ASSERT_TRUE(world->system<Input>().Play(std::move(script), error)) << error;
  }
  std::unique_ptr<World> world;
  // Declared after world so that it is destroyed first, while the world it was built from still
  // exists.
  std::unique_ptr<World::Scope> scope;
};

// A cart on four physics wheels, each with a wheel model beside it that WheelAlignment places.
TEST_F(VehiclesTest, WheelModelsFollowTheirWheelsOnTheGroundInTheAirAndWhenTheyRoll) {
  Ground();
  GameObject& cart = world->CreateObject("Cart");
  // Wheel mounts start at 1 - 0.2 = 0.8; a full 0.2 of suspension and the 0.3 radius put the
  // tyre's lowest point at 0.3, so the cart begins in the air and has to drop.
  cart.transform().SetPosition({0, 1, 0});
  cart.AddComponent<BoxCollider>()->SetSize({1.2f, 0.4f, 1.8f});
  auto* body = cart.AddComponent<Rigidbody>();
  body->mass = 800;
  // Parallel lists: models[i] is linked to wheels[i], and the checks below rely on that order.
  std::vector<WheelCollider*> wheels;
  std::vector<WheelAlignment*> models;
  for (Vec3 at : {Vec3(-0.6f, -0.2f, 0.8f), Vec3(0.6f, -0.2f, 0.8f), Vec3(-0.6f, -0.2f, -0.8f), Vec3(0.6f, -0.2f, -0.8f)}) {
    GameObject& w = world->CreateObject("Wheel", &cart.transform());
    w.transform().SetLocalPosition(at);
    auto* wc = w.AddComponent<WheelCollider>();
    wc->radius = 0.3f;
    wc->suspensionDistance = 0.2f;
    wheels.push_back(wc);
    GameObject& m = world->CreateObject("Wheel Model", &cart.transform());
    auto* align = m.AddComponent<WheelAlignment>();
    align->CorrespondingCollider = wc;
    models.push_back(align);
  }
  // Time for the cart to fall and its suspension to come to rest before positions are compared.
  world->StepFrames(3 * kSecond);
  for (size_t i = 0; i < wheels.size(); ++i) {
    const Vec3 centre = wheels[i]->transform().position();
    const Vec3 model = models[i]->transform().position();
    EXPECT_NEAR(model.y, 0.3f, 0.02f) << "on the ground, one radius up";
    EXPECT_NEAR(model.x, centre.x, 0.02f);
    EXPECT_NEAR(model.z, centre.z, 0.02f);
  }
  // Rolling: the models spin with the wheels' revolutions.
  for (auto* w : wheels) w->motorTorque = 80;
  world->StepFrames(kSecond);
  // Compared by size only, so the test does not fix the direction of spin.
  EXPECT_GT(std::abs(models[0]->rotationValue()), 1.0f);
  // In the air: one suspension distance below the wheel's centre.
  body->isKinematic = true;
  cart.transform().SetPosition({0, 20, 0});
  world->StepFrames(2);
  for (size_t i = 0; i < wheels.size(); ++i) {
    const Transform& t = wheels[i]->transform();
    // 0.2 is the suspensionDistance set above. It is measured along the wheel's own up axis, so
    // the check also holds if the drive left the cart tilted.
    EXPECT_NEAR(glm::distance(models[i]->transform().position(), t.position() - t.up() * 0.2f), 0.0f, 1e-4f);
  }
}

TEST_F(VehiclesTest, TheSpectatorCameraGoesToTheDeadBodyOfACharacterWithItsFlag) {
  Ground();
  GameObject& deadTemplate = world->CreateTemplateObject("Remains");
  GameObject& camObject = world->CreateObject("Spectator");
  camObject.AddComponent<Camera>();
  auto* spectre = camObject.AddComponent<SpectreCamera>();
  GameObject& victim = world->CreateObject("Victim");
  victim.transform().SetPosition({5, 0, 7});
  auto* health = victim.AddComponent<DamageManager>();
  health->DeadReplacement = &deadTemplate;
  health->spectreThis = true;
  world->StepFrames(2);
  EXPECT_FALSE(spectre->lookingAtSomething());
  // Death is triggered by the field alone; the frames that follow spawn the clone and hand it to
  // the camera.
  health->HP = 0;
  world->StepFrames(kSecond);
  ASSERT_TRUE(spectre->LookAtObject);
  EXPECT_EQ(spectre->LookAtObject->name, "Remains(Clone)");
  EXPECT_TRUE(spectre->lookingAtSomething());
  // The victim stood at (5, 0, 7), so the camera settles 2 above and 3 further along z: (5, 2,
  // 10).
  EXPECT_NEAR(glm::distance(camObject.transform().position(), Vec3(5, 2, 10)), 0.0f, 1e-3f);
  const Vec3 toBody = math::Normalized(Vec3(5, 0, 7) - camObject.transform().position());
  // A dot product of 0.99 allows about 8 degrees between the view direction and the body.
  EXPECT_GT(glm::dot(camObject.transform().forward(), toBody), 0.99f) << "turned to the body";
  spectre->Active(false);
  EXPECT_FALSE(camObject.GetComponent<Camera>()->enabled());
}

TEST_F(VehiclesTest, TheFreeOverheadCameraTravelsTwoAndAHalfTimesFasterWhileShiftIsHeld) {
  GameObject& camObject = world->CreateObject("Overhead");
  camObject.transform().SetPosition({0, 5, 0});
  auto* cam = camObject.AddComponent<followCam>();
  world->StepFrames(1);
  // Shift covers the first second and the axis both, so the same push is measured once fast and
  // once at normal speed.
  Play(ScriptedInput()
           .Key(0.0, KeyCode::LeftShift, true)
           .Axis(0.0, "Horizontal", 1)
           .Key(1.0, KeyCode::LeftShift, false)
           .Axis(2.0, "Horizontal", 0));
  const float x0 = camObject.transform().position().x;
  world->StepFrames(kSecond / 2);
  EXPECT_NEAR(cam->speed, 2.5f, 1e-5f);
  world->StepFrames(kSecond / 2);
  const float x1 = camObject.transform().position().x;
  // One second at 2.5 units per second. A frame moves about 0.04, so the tolerance absorbs a shift
  // of two frames.
  EXPECT_NEAR(x1 - x0, 2.5f, 0.1f);
  world->StepFrames(kSecond);
  EXPECT_NEAR(camObject.transform().position().x - x1, 1.0f, 0.1f);
  EXPECT_NEAR(cam->speed, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace gorrim
