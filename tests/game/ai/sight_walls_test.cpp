// Sight lines past thin static walls that the navigation mesh knows nothing about: an agent
// may stand right at (or in) such a wall, and the player may be far behind it.
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/ai/AiWorld.h"

namespace gorrim::test {
namespace {

class SightWalls : public AiWorld {
 protected:
  // A guard looking along +Z with unlimited sight, the player far away, and a wall (6 m wide,
  // 6 m tall) to place between them. No mesh: sight does not need one.
  void SetUp() override {
    AiWorld::SetUp();
    Player({0, 0, 100});
    agent_ = &Agent("Gorrim", {0, 0, 0});
    agent_->detectionSettings.normalVisionDistance = 200;
    Go(*agent_);
    Step();
    wall_ = &Box("Wall", {100, 0, 0}, {6, 6, 0.1f});
  }

  // Puts the wall's near face `face` metres from the eyes along the horizontal direction
  // `degrees` off +Z, facing the eyes, and the player 1 m behind its far face.
  void Place(float degrees, float thickness, float face) {
    const float r = glm::radians(degrees);
    const Vec3 dir(std::sin(r), 0, std::cos(r));
    const Vec3 eyes = agent_->detectionSettings.myEyes->transform().position();
    wall_->GetComponent<BoxCollider>()->SetSize({6, 6, thickness});
    wall_->transform().SetPosition(eyes + dir * (face + thickness / 2));
    wall_->transform().SetRotation(math::LookRotation(dir));
    MovePlayer(Vec3(eyes.x, 0, eyes.z) + dir * (face + thickness + 1));
  }
  void MoveWallAside() {
    wall_->transform().SetPosition({500, 0, 0});
    world().system<Physics>().SyncTransforms();
  }

  node_AIMovement* agent_ = nullptr;
  GameObject* wall_ = nullptr;
};

TEST_F(SightWalls, WallBetweenAgentAndPlayerAlwaysBlocksSight) {
  // Faces right at the eyes (closer than Bullet's centimetre of tolerance), and around the
  // ends of the legs long rays are cast in (first leg 8 m, then twice as long each time).
  std::vector<float> faces = {0.001f, 0.004f, 0.009f, 0.015f, 0.3f, 5.0f};
  for (float boundary : {7.75f, 8.0f, 15.75f, 16.0f, 23.75f, 24.0f, 31.75f, 32.0f, 55.75f, 56.0f})
    for (float off : {-0.2f, -0.01f, -0.004f, 0.0f, 0.004f, 0.01f, 0.2f}) faces.push_back(boundary + off);
  int cases = 0;
  for (float degrees : {0.0f, 30.0f, 70.0f, 135.0f})
    for (float thickness : {0.02f, 0.1f, 0.3f})
      for (float face : faces) {
        const std::string where = "at " + std::to_string(degrees) + " deg, " + std::to_string(thickness) + " m thick, face " +
                                  std::to_string(face) + " m away";
        Place(degrees, thickness, face);
        const bool blocked = !agent_->playerVisible();
        EXPECT_TRUE(blocked) << "seen through the wall " << where;
        if (blocked) {
          EXPECT_EQ(agent_->hit.collider.get(), wall_->GetComponent<BoxCollider>()) << where;
        }
        MoveWallAside();
        EXPECT_TRUE(agent_->playerVisible()) << "no sight line without the wall " << where;
        ++cases;
      }
  EXPECT_GT(cases, 0);
}

TEST_F(SightWalls, EyesInsideAWallSeeNothing) {
  // An agent walking through a wall the mesh does not know about has its eyes in it for a
  // frame or two; its first hit would then be the player on the far side.
  struct Case {
    float thickness, depth;  // how far into the wall the eyes are
  };
  for (Case c : {Case{0.1f, 0.05f}, Case{0.3f, 0.01f}, Case{0.3f, 0.29f}, Case{0.02f, 0.01f}, Case{1.5f, 1.2f}})
    for (float degrees : {0.0f, 45.0f}) {
      Place(degrees, c.thickness, -c.depth);
      EXPECT_FALSE(agent_->playerVisible()) << c.thickness << " m wall, eyes " << c.depth << " m in, " << degrees << " deg";
    }
}

TEST_F(SightWalls, ThinWallJustBehindTheEyesDoesNotBlock) {
  // The wall is behind the agent, the player in front of it.
  for (float gap : {0.005f, 0.03f, 0.2f}) {
    Place(180, 0.02f, gap);
    MovePlayer({0, 0, 10});
    EXPECT_TRUE(agent_->playerVisible()) << "wall " << gap << " m behind the eyes";
  }
}

}  // namespace
}  // namespace gorrim::test
