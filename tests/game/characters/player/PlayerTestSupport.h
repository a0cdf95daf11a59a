#pragma once
// A world on the repository's content (animation controllers, sounds, the player template)
// with small test scenes on top, and quick access to a character's parts.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"
#include "tests/game/characters/CharacterTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gorrim::test {

// A flat floor (top at y = 0) with room to fall, and nothing else.
inline constexpr const char* kFloorScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]}]})";

class CharacterWorld : public WorldFixture {
 protected:
  void SetUp() override {
    RegisterCharacterTestTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    AddScene("floor", kFloorScene);
    Load("floor");
  }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  // A body of `type` with a capsule and motor at `position`; `extra` adds component JSON.
  GameObject& Body(const std::string& name, const std::string& type, Vec3 position, const std::string& extra = "") {
    AddTemplate(name, R"({"components": [{"type": "AudioSource"}, {"type": "CharacterController", "height": 1.8},
        {"type": "CharacterMotor", "maxFallSpeed": 40}, {"type": "Animator", "controller": ")" +
                          std::string(type == "AnimalCharacter" ? "animal" : "character") + R"("},
        {"type": "FPSRayActive"}, {"type": ")" +
                          type + R"(", "SoundPain": ["pain"]})" + extra + "]}");
    GameObject* tmpl = world().Template(name);
    EXPECT_TRUE(tmpl);
    return world().Instantiate(*tmpl, position);
  }
  static CharacterSystem& CharacterOf(GameObject& go) { return *go.GetComponent<CharacterSystem>(); }
  static CharacterMotor& MotorOf(GameObject& go) { return *go.GetComponent<CharacterMotor>(); }

  std::unique_ptr<World::Scope> scope_;
};

}  // namespace gorrim::test
