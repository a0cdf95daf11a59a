#pragma once
// Headless world for tests: content from the repository or from JSON strings, stepping by
// frames or seconds, and the captured log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim::test {

class WorldFixture : public ::testing::Test {
 protected:
  // A world on in-memory content; add scenes and templates with AddScene / AddTemplate.
  void UseMemoryContent(const std::string& projectJson = "{}");
  // A world on the repository's content folder.
  void UseRepositoryContent();
  void AddScene(const std::string& name, const std::string& json);
  void AddTemplate(const std::string& name, const std::string& json);
  // Loads a scene now; fails the test when it is refused.
  void Load(const std::string& scene);
  void Step(int frames = 1) { world().StepFrames(frames); }
  void Advance(float seconds) { world().Advance(seconds); }
  World& world() {
    if (!world_) world_ = std::make_unique<World>(settings);
    return *world_;
  }
  Log& log() { return world().log(); }
  GameObject* Find(const std::string& name) { return world().Find(name); }
  template <class T>
  T* Get(const std::string& objectName) {
    GameObject* go = Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
  }

  WorldSettings settings;
  ContentLibrary* content = nullptr;
  std::unique_ptr<World> world_;
};

}  // namespace gorrim::test
