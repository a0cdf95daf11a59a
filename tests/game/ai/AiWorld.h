#pragma once
// A small test house for the AI: a 60 x 60 m floor with a navigation mesh, optional walls,
// a player stand-in (tagged "Player", on its own layer) and agents built in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AiTypes.h"
#include "game/ai/node_AIMovement.h"
#include "tests/support/WorldFixture.h"

namespace gorrim::test {

constexpr int kSceneLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr int kEnemyLayer = 11;

class AiWorld : public WorldFixture {
 protected:
  void SetUp() override {
    RegisterAiTypes();
    Layers::SetName(kSceneLayer, "Scene");
    Layers::SetName(kPlayerLayer, "Player");
    Layers::SetName(kEnemyLayer, "Enemy");
    UseMemoryContent();
    world();
    scope_.emplace(world());
  }
  void TearDown() override { scope_.reset(); }

  // A static box on the scene layer, from its centre and full size.
  GameObject& Box(const std::string& name, Vec3 center, Vec3 size) {
    GameObject& go = world().CreateObject(name);
    go.SetLayer(kSceneLayer);
    go.transform().SetPosition(center);
    go.AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }
  // Builds the mesh from every static box made so far.
  void BuildMesh() {
    world().system<Physics>().SyncTransforms();
    ASSERT_TRUE(world().system<Navigation>().BuildFromScene(LayerMask::Bit(kSceneLayer))) << Dump();
  }
  GameObject& Player(Vec3 at) {
    GameObject& p = world().CreateObject("Player");
    p.tag = "Player";
    p.SetLayer(kPlayerLayer);
    p.transform().SetPosition(at);
    auto* box = p.AddComponent<BoxCollider>();
    box->SetSize({0.6f, 2.0f, 0.6f});
    box->SetCenter({0, 1.0f, 0});
    player_ = &p;
    return p;
  }
  void MovePlayer(Vec3 at) {
    player_->transform().SetPosition(at);
    world().system<Physics>().SyncTransforms();
  }

  // An agent held back until `Go`, so its fields can be set before its hooks run. It looks
  // along +Z, its eyes 1.6 m up, a marker "Cone" above its head.
  node_AIMovement& Agent(const std::string& name, Vec3 at, AIType type = AIType::guard) {
    GameObject& go = world().CreateObjectHeld(name);
    go.tag = "Enemy";
    go.SetLayer(kEnemyLayer);
    go.transform().SetPosition(at);
    auto* nav = go.AddComponent<NavMeshAgent>();
    nav->speed = 0;
    nav->acceleration = 50;
    auto* rb = go.AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* capsule = go.AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1.1f, 0});  // clear of the floor: no contact pushes the agent
    auto* a = go.AddComponent<node_AIMovement>();
    GameObject& eyes = world().CreateObjectHeld("Eyes", &go.transform());
    eyes.transform().SetLocalPosition({0, 1.6f, 0});
    GameObject& cone = world().CreateObjectHeld("Cone", &go.transform());
    cone.transform().SetLocalPosition({0, 2.5f, 0});
    cone.AddComponent<MeshRenderer>();
    a->aiType = type;
    a->interactionLayers = LayerMask::Bit(kSceneLayer) | LayerMask::Bit(kPlayerLayer);
    a->enemyLayers = LayerMask::Bit(kEnemyLayer);
    a->detectionSettings.myEyes = &eyes;
    a->markerSettings.myMark = &cone;
    return *a;
  }
  // Runs the held hooks; the agent sets up in the next frame.
  void Go(node_AIMovement& a) { world().Activate(a.gameObject()); }

  static Color Mark(node_AIMovement& a) { return a.markerSettings.myMark->GetComponent<Renderer>()->material().color; }

  // Steps until `cond` holds or `seconds` pass; returns the game time when it held, or -1.
  template <class F>
  float StepUntil(F cond, float seconds) {
    float end = world().time() + seconds;
    while (world().time() < end) {
      Step();
      if (cond()) return world().time();
    }
    return -1;
  }

  std::string Dump() {
    std::string out;
    for (const auto& l : log().Lines()) out += l.text + "\n";
    return out;
  }

  GameObject* player_ = nullptr;
  std::optional<World::Scope> scope_;
};

}  // namespace gorrim::test
