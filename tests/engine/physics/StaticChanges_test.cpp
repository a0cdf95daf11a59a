// A resting static collider is not looked at by the steps, so every way of changing it must
// reach the physics world on its own: its shape values, its object's (or a parent's)
// Transform and its layer, each after the collider has been stepped at least once.
#include <functional>

#include "PhysicsTestWorld.h"

namespace gorrim::test {
namespace {

class StaticChangesTest : public PhysicsTestWorld {
 public:
  // A 1 m box 5 m along +x, under a parent at the origin, stepped once.
  void SetUp() override {
    parent = &Object("parent", Vec3(0.0f));
    GameObject& w = Object("wall", {5, 0, 0}, &parent->transform());
    wall = w.AddComponent<BoxCollider>();
    Steps(1);
  }
  // Distance of the first hit of a ray from the origin along +x on layer 0 (no triggers).
  std::optional<float> Hit() {
    auto hit = physics().Raycast(Vec3(0.0f), {1, 0, 0}, 50, {1u << 0, QueryTriggers::Ignore});
    if (!hit) return std::nullopt;
    return hit->distance;
  }
  GameObject* parent = nullptr;
  BoxCollider* wall = nullptr;
};

TEST_F(StaticChangesTest, EveryChangeOfASteppedStaticColliderTakesEffectAtTheNextStep) {
  ASSERT_EQ(Hit(), std::optional<float>(4.5f));
  struct Case {
    const char* what;
    std::function<void(StaticChangesTest&)> change;
    std::optional<float> hit;
  };
  const Case cases[] = {
      {"size",
       [](StaticChangesTest& t) {
         t.wall->SetSize({3, 1, 1});
       },
       3.5f},
      {"centre",
       [](StaticChangesTest& t) {
         t.wall->SetCenter({-1, 0, 0});
       },
       3.5f},
      {"trigger", [](StaticChangesTest& t) { t.wall->SetTrigger(true); }, std::nullopt},
      {"own position",
       [](StaticChangesTest& t) {
         t.wall->transform().SetLocalPosition({3, 0, 0});
       },
       2.5f},
      {"parent position",
       [](StaticChangesTest& t) {
         t.parent->transform().SetPosition({-2, 0, 0});
       },
       2.5f},
      {"parent scale", [](StaticChangesTest& t) { t.parent->transform().SetLocalScale(Vec3(2.0f)); }, 9.0f},
      {"layer", [](StaticChangesTest& t) { t.wall->gameObject().SetLayer(3); }, std::nullopt},
      {"re-parented",
       [](StaticChangesTest& t) {
         GameObject& far = t.Object("far", {10, 0, 0});
         t.wall->transform().SetParent(&far.transform(), false);
       },
       14.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world = std::make_unique<World>();
    SetUp();
    c.change(*this);
    Steps(1);
    const auto got = Hit();
    ASSERT_EQ(got.has_value(), c.hit.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.hit, 1e-3f);
    }
  }
}

TEST_F(StaticChangesTest, AMovedObjectDestroyedBeforeTheStepIsForgotten) {
  GameObject& other = Object("other", {0, 0, 5});
  other.AddComponent<BoxCollider>();
  Steps(1);
  other.transform().SetPosition({0, 0, 6});
  wall->transform().SetLocalPosition({7, 0, 0});
  world->Destroy(&other);
  Steps(2);
  EXPECT_EQ(Hit(), std::optional<float>(6.5f));
  EXPECT_FALSE(physics().Raycast(Vec3(0.0f), {0, 0, 1}, 50));
}

}  // namespace
}  // namespace gorrim::test
