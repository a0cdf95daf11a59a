// The training level's cart in network play, a host and one client over the loopback
// transport: the host runs the cart's physics and every other peer follows it; a player on
// the client who gets in drives it through the host, which takes the controls of that player
// only. The cart is the game's own, read from the training level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/Seat.h"
#include "game/vehicles/WheelAlignment.h"
#include "game/vehicles/WheelVehicle.h"

namespace gorrim {
namespace {

// The cart of the training level (its layer is the project's, which this content does not name).
std::string TrainingCart() {
  std::ifstream in(ContentLibrary::DefaultRoot() / "scenes" / "training.json");
  nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
  if (!level.is_object()) return "";
  for (nlohmann::json& o : level["objects"])
    if (o.value("name", "") == "Cart") {
      o.erase("layer");
      return o.dump();
    }
  return "";
}

class CartNetTest : public ::testing::Test {
 protected:
  CartNetTest() : s(1) {}
  void SetUp() override {
    RegisterAllTypes();
    const std::string cart = TrainingCart();
    ASSERT_FALSE(cart.empty()) << "no Cart in the training level";
    for (World* w : {&H(), &C()}) {
      std::string error;
      auto content = ContentLibrary::FromMemory(R"({"scenes": ["level"]})", error);
      ASSERT_TRUE(content) << error;
      const char* player = R"([{"type": "NetworkView"}, {"type": "CharacterSystem"}, {"type": "CharacterDriver"}])";
      content->AddSceneText("level", std::string(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]},
        {"name": "Hero", "position": [2, 0.9, -16], "components": )") +
                                         player + R"(},
        {"name": "Guest", "position": [0, 0.9, -15], "components": )" +
                                         player + R"(},
        )" + cart + "]}");
      ASSERT_TRUE(ContentLibrary::Attach(*w, std::move(content), error)) << error;
      ASSERT_TRUE(w->LoadSceneNow("level"));
    }
    ASSERT_TRUE(s.Start());
    H().system<Network>().SetAuthority(*H().Find("Guest")->GetComponent<NetworkView>(), 1);
    s.Step(60);  // the cart settles on its wheels
  }
  World& H() { return s.host(); }
  World& C() { return s.client(0); }
  static Vec3 CartAt(World& w) { return w.Find("Cart")->transform().position(); }
  static CharacterDriver& Driver(World& w, const char* who) { return *w.Find(who)->GetComponent<CharacterDriver>(); }
  // The accumulated spin of each of the cart's four wheel models, in degrees.
  static std::vector<float> Spins(World& w) {
    std::vector<float> spins;
    for (const WheelAlignment* m : w.FindObjectsOfType<WheelAlignment>()) spins.push_back(m->rotationValue());
    EXPECT_EQ(spins.size(), 4u);
    return spins;
  }
  // The mean forward spin of the wheel models since `last` (a frame turns a wheel by far less
  // than half a turn), which becomes the current spins.
  static float SpunSince(World& w, std::vector<float>& last) {
    const std::vector<float> now = Spins(w);
    float sum = 0;
    for (size_t i = 0; i < now.size() && i < last.size(); ++i) sum += std::remainder(now[i] - last[i], 360.0f);
    last = now;
    return now.empty() ? 0 : sum / static_cast<float>(now.size());
  }
  static Seat& SeatOf(World& w) { return *w.Find("Cart/Seat")->GetComponent<Seat>(); }
  // `who` uses the seat's back on its own peer, as the use key does.
  void GetIn(World& w, const char* who) {
    World::Scope scope(w);
    w.Find("Cart/Backrest")->SendMessage(FPSRayActive::kPickup, w.Find(who)->GetComponent<CharacterSystem>());
  }
  // Holds the driver's controls for `frames` frames, as the input mappers do every frame.
  void Hold(World& w, const char* who, Vec2 input, int frames) {
    for (int i = 0; i < frames; ++i) {
      {
        World::Scope scope(w);
        Driver(w, who).Drive(input, false);
      }
      s.Step(1);
    }
  }
  LoopbackSession s;
};

TEST_F(CartNetTest, TheHostDrivesAndTheClientSeesTheCartMoveWithItsDriverAboard) {
  const Vec3 start = CartAt(C());
  EXPECT_TRUE(C().Find("Cart")->GetComponent<Rigidbody>()->isKinematic) << "the client only follows the host's cart";
  EXPECT_FALSE(H().Find("Cart")->GetComponent<Rigidbody>()->isKinematic);
  GetIn(H(), "Hero");
  s.Step(3);
  EXPECT_EQ(Driver(C(), "Hero").DrivingSeat.get(), &SeatOf(C())) << "the announcement seats the host's player on the client";
  // The tyres roll on both peers: on the client, whose cart only follows the host's pose, by
  // as much as on the host, whose physics turns them.
  float hostSpin = 0, clientSpin = 0;
  std::vector<float> lastH = Spins(H()), lastC = Spins(C());
  for (int i = 0; i < 120; ++i) {
    Hold(H(), "Hero", {0, 1}, 1);
    hostSpin += SpunSince(H(), lastH);
    clientSpin += SpunSince(C(), lastC);
  }
  EXPECT_GT(hostSpin, 2 * 360.0f) << "driven forward, the host's wheels roll ahead";
  EXPECT_GT(clientSpin, hostSpin * 0.7f) << "the client's tyres spin with the cart's motion";
  EXPECT_LT(clientSpin, hostSpin * 1.3f);
  s.Step(10);
  const Vec3 host = CartAt(H()), client = CartAt(C());
  EXPECT_GT(host.z - start.z, 3.0f) << "driven forward";
  EXPECT_LT(glm::length(host - client), 0.5f) << "the client's cart is where the host's is";
  EXPECT_LT(glm::length(C().Find("Hero")->transform().position() - SeatOf(C()).transform().position()), 0.01f)
      << "the driver rides along on the client";

  World::Scope scope(H());
  Driver(H(), "Hero").OutVehicle();
  s.Step(3);
  EXPECT_FALSE(Driver(C(), "Hero").DrivingSeat) << "and gets out there too";
  EXPECT_FALSE(SeatOf(C()).passenger);
}

TEST_F(CartNetTest, AClientDriverDrivesTheHostsCartAndNobodyElseCan) {
  const Vec3 start = CartAt(H());
  // Controls from a peer nobody seated move nothing.
  for (int i = 0; i < 30; ++i) {
    {
      World::Scope scope(C());
      C().Find("Cart")->GetComponent<NetworkView>()->RPC(WheelVehicle::kVehicleDriveRpc, RpcTarget::Server, 0.0f, 1.0f, false);
    }
    s.Step(1);
  }
  EXPECT_LT(glm::length(CartAt(H()) - start), 0.05f) << "a peer that does not sit in the driver's seat is refused";
  EXPECT_GT(H().system<Network>().refusals().total(1), 0);

  GetIn(C(), "Guest");
  s.Step(3);
  EXPECT_EQ(Driver(H(), "Guest").DrivingSeat.get(), &SeatOf(H())) << "the host seats the client's player";
  EXPECT_EQ(H().Find("Cart")->GetComponent<WheelVehicle>()->driverPeer(), 1);
  Hold(C(), "Guest", {0.3f, 1}, 120);
  s.Step(10);
  EXPECT_GT(CartAt(H()).z - start.z, 3.0f) << "the host's cart went forward on the client's controls";
  EXPECT_LT(glm::length(CartAt(H()) - CartAt(C())), 0.5f) << "and the client's cart with it";

  // Out again: the controls lapse and the cart rolls to a stop.
  {
    World::Scope scope(C());
    Driver(C(), "Guest").OutVehicle();
  }
  s.Step(3);
  EXPECT_FALSE(Driver(H(), "Guest").DrivingSeat);
  EXPECT_EQ(H().Find("Cart")->GetComponent<WheelVehicle>()->driverPeer(), -1);
  s.Step(240);
  const Vec3 stopped = CartAt(H());
  s.Step(30);
  EXPECT_LT(glm::length(CartAt(H()) - stopped), 0.05f) << "left alone, the cart stops";
}

// Both players use the one seat in the same frame: the host seats its own player first and
// refuses the client's, which takes its player out again and back where it stood, and shows
// the host's player in the seat as everyone else does.
TEST_F(CartNetTest, AGetInTheHostRefusesPutsTheClientsPlayerBackOnFoot) {
  const Vec3 stood = C().Find("Guest")->transform().position();
  GetIn(H(), "Hero");
  GetIn(C(), "Guest");
  EXPECT_EQ(Driver(C(), "Guest").DrivingSeat.get(), &SeatOf(C())) << "seated at once on its own peer";
  s.Step(6);
  EXPECT_EQ(SeatOf(H()).passenger.get(), &Driver(H(), "Hero"));
  EXPECT_FALSE(Driver(H(), "Guest").DrivingSeat) << "the host never seats the second comer";
  EXPECT_GT(H().system<Network>().refusals().total(1), 0);

  CharacterDriver& guest = Driver(C(), "Guest");
  EXPECT_FALSE(guest.DrivingSeat) << "the client's player is on foot again";
  EXPECT_EQ(guest.transform().parent(), nullptr) << "and no longer rides on the seat";
  EXPECT_LT(glm::length(guest.transform().position() - stood), 0.05f) << "where it stood before";
  EXPECT_EQ(SeatOf(C()).passenger.get(), &Driver(C(), "Hero")) << "the seat is the host's player's here too";
  EXPECT_EQ(Driver(C(), "Hero").transform().parent(), &SeatOf(C()).transform());

  // The host's player drives off; the client's player stays behind, on foot.
  Hold(H(), "Hero", {0, 1}, 60);
  s.Step(5);
  EXPECT_LT(glm::length(C().Find("Guest")->transform().position() - stood), 0.5f);
  EXPECT_LT(glm::length(H().Find("Guest")->transform().position() - stood), 0.5f) << "and the host sees it there";
}

}  // namespace
}  // namespace gorrim
