#pragma once
// A run of the game on the repository's content, in the landing scene with the session
// managers (the player save and the placed-object save among them), on a store in memory or
// in a file. Boot() again is the next start of the program on the same store.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "tests/support/WorldFixture.h"

namespace gorrim::test {

// A second small level beside the sandbox: a floor and one spawn area.
inline constexpr const char* kYardScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [30, 1, 30], "components": [{"type": "BoxCollider"}]},
  {"name": "Spawn", "position": [4, 3, 4], "components": [{"type": "PlayerSpawner"}]}]})";

class SaveWorld : public WorldFixture {
 protected:
  void SetUp() override { RegisterAllTypes(); }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  // Starts the program: a new world on `storePath` (a store in memory when empty).
  void Boot(const std::string& storePath = "") {
    world_.reset();
    scope_.reset();
    UseRepositoryContent();
    AddScene("yard", kYardScene);
    if (!storePath.empty()) {
      std::string error;
      auto store = KeyValueStore::Open(storePath, error);
      ASSERT_TRUE(store) << error;
      world().system<Prefs>().Attach(std::move(store));
    }
    scope_ = std::make_unique<World::Scope>(world());
    Load("landing");
    Step();
  }
  // A single-player session of `level`, run until the player stands in it.
  void Play(const std::string& level) {
    GameManager& gm = *Fendrel::gameManager().get();
    gm.CreateGame(level, false);
    gm.StartGame(level);
    Step(2);
  }
  static CharacterSystem* Player() { return Fendrel::playerManager()->playingCharacter.get(); }
  static GameManager& Session() { return *Fendrel::gameManager().get(); }

  std::unique_ptr<World::Scope> scope_;
};

}  // namespace gorrim::test
