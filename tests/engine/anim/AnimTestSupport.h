#pragma once
// Shared pieces of the animation tests: a component that records what the animation calls
// on it, and a world with one animated object.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace gorrim::test {

// What an equipped item or weapon looks like to its animation.
struct EventProbe : Component {
  std::vector<std::string> calls;
  void OnAction() { calls.push_back("OnAction"); }
  void ReloadComplete() { calls.push_back("ReloadComplete"); }
  void Note(std::string s) { calls.push_back("Note:" + s); }
  void Count(int32_t n) { calls.push_back("Count:" + std::to_string(n)); }
  void Amount(float f) { calls.push_back("Amount:" + std::to_string(f)); }
  void Hide() { gameObject().SetActive(false); }
};

inline void RegisterProbe() {
  RegisterAnimationTypes();
  TypeRegistry::Global()
      .Register<EventProbe>("EventProbe")
      .Method<&EventProbe::OnAction>("OnAction")
      .Method<&EventProbe::ReloadComplete>("ReloadComplete")
      .Method<&EventProbe::Note>("Note")
      .Method<&EventProbe::Count>("Count")
      .Method<&EventProbe::Amount>("Amount")
      .Method<&EventProbe::Hide>("Hide");
}

class AnimWorld : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProbe(); }

  // Serves controller files from `files` ("animators/<name>.json" -> text).
  void ServeFiles() {
    world.system<AnimationSystem>().controllers().SetReader([this](const std::string& rel) -> std::optional<std::string> {
      auto it = files.find(rel);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  // An object with a probe and an animator playing the controller text given.
  Animator& Animated(const std::string& controllerJson, const std::string& name = "Guard") {
    files["animators/test.json"] = controllerJson;
    ServeFiles();
    GameObject& go = world.CreateObject(name);
    probe = go.AddComponent<EventProbe>();
    Animator* a = go.AddComponent<Animator>();
    a->controller = "test";
    return *a;
  }
  void Frames(int n) { world.StepFrames(n); }
  float dt() const { return world.settings().headlessFrameTime; }

  World world;
  std::map<std::string, std::string> files;
  EventProbe* probe = nullptr;
};

}  // namespace gorrim::test
