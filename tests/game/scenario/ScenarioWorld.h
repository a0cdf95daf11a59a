#pragma once
// A headless world for the house's scripted pieces: one fixed physics step per frame, so
// that a test step is a contact step; trigger volumes, movers that walk into them and the
// Gorrim's alert marker.
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "tests/support/WorldFixture.h"

namespace gorrim::test {

class ScenarioWorld : public WorldFixture {
 protected:
  static constexpr float kStep = 0.02f;
  static inline const Vec3 kAway{0, 0, 100};

  ScenarioWorld() {
    settings.fixedDeltaTime = kStep;
    settings.headlessFrameTime = kStep;
  }
  void SetUp() override {
    RegisterAllTypes();
    scope_.emplace(world());
  }
  void TearDown() override {
    scope_.reset();
    world_.reset();
  }

  // A 2 m trigger box at `at` carrying T, configured before its creation hooks run.
  template <class T, class F>
  T& Zone(const std::string& name, Vec3 at, F configure) {
    GameObject& go = world().CreateObjectHeld(name);
    go.transform().SetPosition(at);
    auto* box = go.AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(Vec3(2.0f));
    T& c = *go.AddComponent<T>();
    configure(c);
    world().Activate(go);
    return c;
  }
  template <class T>
  T& Zone(const std::string& name = "Zone", Vec3 at = {0, 0, 0}) {
    return Zone<T>(name, at, [](T&) {});
  }
  // A small kinematic body far from every zone; Put moves it.
  GameObject& Mover(const std::string& name, const std::string& tag = "Untagged", Vec3 at = kAway) {
    GameObject& go = world().CreateObject(name);
    go.tag = tag;
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    go.AddComponent<Rigidbody>()->isKinematic = true;
    return go;
  }
  static void Put(GameObject& go, Vec3 at) { go.transform().SetPosition(at); }
  // A renderer painted `color`, named like the Gorrim's alert marker unless told otherwise.
  Renderer& Marker(Color color, const std::string& name = "Cone") {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition({0, 50, 0});
    auto* r = go.AddComponent<MeshRenderer>();
    r->material().color = color;
    return *r;
  }

  std::optional<World::Scope> scope_;
};

}  // namespace gorrim::test
