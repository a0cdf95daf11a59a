/*
 * Checks how a camera maps between world and screen, and which camera Camera::main() returns. The
 * fixture gives each test a fresh world with one tagged camera, and further cameras are added
 * where the choice between them matters. The projection tests compare points with known screen
 * positions and then send them there and back. The selection tests open a World::Scope, because
 * Camera::main() is static and takes no world.
 */
#include <gtest/gtest.h>

#include "engine/core/ScreenState.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

using namespace gorrim;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    GameObject& go = world.CreateObject("Main Camera");
    go.tag = "MainCamera";
    // An offset and a tilt about two axes make a mistake in the view transform show up, which a
    // camera at the origin would hide.
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetRotation(math::Euler(20, 35, 0));
    cam = go.AddComponent<Camera>();
  }
  World world;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, ProjectsWithSixtyDegreesAtTheDefaultScreen) {
  EXPECT_EQ(cam->pixelWidth(), 1280);
  EXPECT_EQ(cam->pixelHeight(), 720);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  const Transform& t = cam->transform();
  // On the view axis: the screen centre, z = the distance.
  Vec3 c = cam->WorldToScreenPoint(t.position() + t.forward() * 10.0f);
  EXPECT_NEAR(c.x, 640.0f, 1e-2f);
  EXPECT_NEAR(c.y, 360.0f, 1e-2f);
  EXPECT_NEAR(c.z, 10.0f, 1e-4f);
  // Half the vertical field of view up is the top edge; up is +y on screen.
  Vec3 top = cam->WorldToScreenPoint(t.position() + t.forward() * 10.0f + t.up() * (10.0f * std::tan(30.0f * math::kDeg2Rad)));
  // At distance 10 the step up is 10 * tan(30°), about 5.77 units, which spans the upper 360
  // pixels: 360 + 360 = 720.
  EXPECT_NEAR(top.x, 640.0f, 1e-2f);
  EXPECT_NEAR(top.y, 720.0f, 1e-2f);
  // Right on screen is the camera's right; behind the camera z is negative.
  EXPECT_GT(cam->WorldToScreenPoint(t.position() + t.forward() * 5.0f + t.right()).x, 640.0f);
  EXPECT_LT(cam->WorldToScreenPoint(t.position() - t.forward() * 5.0f).z, 0.0f);
}

TEST_F(CameraTest, ScreenPointToRayAndWorldToScreenPointRoundTrip) {
  // Two opposite corners, the centre and two points off the axis.
  const Vec2 points[] = {{0, 0}, {1280, 720}, {640, 360}, {100, 600}, {1279, 1}};
  for (Vec2 p : points) {
    Ray r = cam->ScreenPointToRay(p);
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(r.origin - cam->transform().position(), cam->transform().forward()), cam->nearClipPlane, 1e-4f);
    // Wherever a point lies on the ray, it must land on the pixel the ray came from.
    for (float d : {1.0f, 25.0f, 400.0f}) {
      Vec3 s = cam->WorldToScreenPoint(r.GetPoint(d));
      EXPECT_NEAR(s.x, p.x, 0.05f) << "point " << p.x << "," << p.y << " at " << d;
      EXPECT_NEAR(s.y, p.y, 0.05f) << "point " << p.x << "," << p.y << " at " << d;
    }
    // The z passed in is the z that WorldToScreenPoint returns, so 12 must come back as 12.
    Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 12.0f});
    Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, p.x, 0.05f);
    EXPECT_NEAR(back.y, p.y, 0.05f);
    EXPECT_NEAR(back.z, 12.0f, 1e-3f);
  }
  // A different screen changes the aspect, and with it the projection.
  ASSERT_TRUE(world.system<ScreenState>().SetSize(800, 800));
  // The middle of the right edge. With aspect 1 it lies half of 60 degrees off the axis, which is
  // 30; at 1280 by 720 the same edge would be about 46 degrees off.
  Ray r = cam->ScreenPointToRay(Vec2(800, 400));
  EXPECT_NEAR(cam->WorldToScreenPoint(r.GetPoint(3.0f)).x, 800.0f, 0.05f);
  EXPECT_NEAR(math::Angle(r.direction, cam->transform().forward()), 30.0f, 1e-2f) << "square screen: horizontal fov = vertical";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World::Scope scope(world);
  // This camera is enabled but has no tag, so it must not be picked.
  GameObject& other = world.CreateObject("Overlay");
  other.AddComponent<Camera>();
  GameObject& second = world.CreateObject("Second");
  second.tag = "MainCamera";
  Camera* backup = second.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), backup);
  // An inactive object rules its camera out just as a disabled component does, which leaves no
  // candidate.
  second.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, AViewCameraTakesTheViewWhileItIsOnAndGivesItBack) {
  World::Scope scope(world);
  RenderSystem& rs = world.system<RenderSystem>();
  GameObject& player = world.CreateObject("Player Eyes");
  player.tag = "MainCamera";
  Camera* eyes = player.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam) << "a second tagged camera does not take the view by itself";
  rs.SetViewCamera(eyes);
  EXPECT_EQ(Camera::main(), eyes);
  eyes->SetEnabled(false);
  EXPECT_EQ(Camera::main(), cam) << "a switched-off view camera hands the view back";
  // The choice made by SetViewCamera outlasts the switch-off: enabling the camera again is enough
  // to regain the view.
  eyes->SetEnabled(true);
  EXPECT_EQ(Camera::main(), eyes);
  world.Destroy(&player);
  // The frame step lets the destruction take effect. From here on eyes must not be dereferenced,
  // and the system must have dropped its own pointer too.
  world.StepFrames(1);
  EXPECT_EQ(Camera::main(), cam) << "a destroyed view camera hands the view back";
  EXPECT_EQ(rs.viewCamera(), nullptr);
}

}  // namespace
