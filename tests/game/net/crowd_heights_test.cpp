// The zombies of "zombieland" in a network game: the host decides and moves them, and a
// client must show them where the host has them, at the same height, while they chase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>

#include "engine/core/World.h"
#include "engine/net/LoopbackHub.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/ai/AICharacterController.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "tests/support/LoopbackWorlds.h"

namespace gorrim {
namespace {

class CrowdHeightsTest : public test::LoopbackWorlds {
 protected:
  void SetUp() override {
    host_ = MakeWorld("host", RepositoryContent());
    client_ = MakeWorld("client1", RepositoryContent());
  }
  // The zombies of a world by view id.
  static std::map<int, AICharacterController*> Zombies(World& w) {
    std::map<int, AICharacterController*> out;
    for (AICharacterController* z : w.FindObjectsOfType<AICharacterController>())
      if (const NetworkView* v = z->gameObject().GetComponent<NetworkView>()) out[v->viewID()] = z;
    return out;
  }
};

TEST_F(CrowdHeightsTest, AClientShowsTheZombiesAtTheHostsHeightWhileTheyChase) {
  {
    World::Scope s(*host_);
    Fendrel::gameServer()->LanOnly = true;
    Fendrel::gameManager()->CreateGame("zombieland", true);
    Fendrel::gameManager()->StartGame("zombieland");
  }
  Step(6);
  {
    World::Scope s(*client_);
    GameManager& gm = *Fendrel::gameManager().get();
    gm.CreateGame("", false);
    gm.OfflineMode = false;
    gm.StartGame("");
  }
  Step(30);
  ASSERT_EQ(client_->activeSceneName(), "zombieland");
  {
    // The host's player stands 12 m south of the nest: it wakes, and its zombies come for him.
    World::Scope s(*host_);
    CharacterSystem* player = Fendrel::playerManager()->playingCharacter.get();
    ASSERT_TRUE(player);
    player->transform().SetPosition({0, 1, -4});
  }
  float worst = 0.0f, walked = 0.0f, lowest = 1e9f;
  int compared = 0;
  bool hunting = false;
  std::map<int, Vec3> first;
  std::map<int, int> seen;
  std::map<int, std::deque<float>> hostHeights;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    Step();
    const auto onHost = Zombies(*host_), onClient = Zombies(*client_);
    for (const auto& [id, z] : onHost) {
      const auto there = onClient.find(id);
      if (there == onClient.end()) continue;
      // A new copy takes its first physics step a frame after the host's: judged from then on.
      if (++seen[id] <= 2) continue;
      const Vec3 h = z->transform().position(), c = there->second->transform().position();
      // The host's moves reach the client a frame later: its copy is judged against where the
      // host had the zombie now or in the last two frames (a jump rises 8 cm a frame).
      auto& recent = hostHeights[id];
      recent.push_back(h.y);
      if (recent.size() > 3) recent.pop_front();
      float off = 1e9f;
      for (float y : recent) off = std::min(off, std::fabs(y - c.y));
      worst = std::max(worst, off);
      lowest = std::min(lowest, h.y);
      ++compared;
      hunting = hunting || z->ObjectTarget;
      if (!first.count(id)) first[id] = h;
      walked = std::max(walked, glm::distance(first[id], h));
    }
  }
  ASSERT_GT(compared, 600) << "zombies came on both peers";
  EXPECT_TRUE(hunting) << "a zombie chased the host's player";
  EXPECT_GT(walked, 3.0f) << "a zombie walked";
  EXPECT_LT(worst, 0.05f) << "the client's zombies stand at the host's height";
  // A zombie's origin is its middle: standing on the yard's floor it is 0.9 m up, not in it.
  EXPECT_GT(lowest, 0.85f) << "the host's zombies stand on the floor";
}

}  // namespace
}  // namespace gorrim
