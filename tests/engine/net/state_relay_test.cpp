// The host's relay of per-frame state: every change of the identities nearest a client's
// viewpoint, the others at a lower rate within the client's budget, never back to the sender.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"

using namespace gorrim;

namespace {

constexpr RemoteCall kMark{"mark", RpcFrom::Any, RpcDelivery::State()};

// Records the x of every "mark" it receives.
struct Marker : Component {
  std::vector<int> marks;
  void mark(Vec3 p) { marks.push_back(static_cast<int>(p.x)); }
};

void RegisterMarker() {
  RegisterNetTypes();
  TypeRegistry::Global().Register<Marker>("Marker").Rpc<&Marker::mark>(kMark);
}

// Client 1 stands at "Me"; "Near" is a step away, the three "Far" ones across the map.
// Client 2 has no viewpoint. Every world holds the same objects at the same places.
class StateRelayTest : public ::testing::Test {
 protected:
  StateRelayTest() : s(2) {
    RegisterMarker();
    for (World* w : {&s.host(), &s.client(0), &s.client(1)})
      for (auto [name, x] : {std::pair{"Me", 0.0f}, {"Near", 1.0f}, {"Far1", 100.0f}, {"Far2", 110.0f}, {"Far3", 120.0f}}) {
        GameObject& o = w->CreateObject(name);
        o.transform().SetPosition(Vec3(x, 0, 0));
        o.AddComponent<NetworkView>();
        o.AddComponent<Marker>();
      }
  }
  void SetUp() override {
    ASSERT_TRUE(s.Start());
    Host().interest.nearViews = 1;  // of the identities holding state, "Near"
    Host().SetViewpoint(1, View(s.host(), "Me"));
  }

  Network& Host() { return s.host().system<Network>(); }
  static NetworkView& View(World& w, const char* name) { return *w.Find(name)->GetComponent<NetworkView>(); }
  static std::vector<int>& Marks(World& w, const char* name) { return w.Find(name)->GetComponent<Marker>()->marks; }

  // `frames` frames in which `sender` marks each of `names` with the frame's number.
  void MarkEveryFrame(World& sender, std::initializer_list<const char*> names, int frames) {
    for (int f = 1; f <= frames; ++f) {
      for (const char* n : names) View(sender, n).RPC(kMark, RpcTarget::Others, Vec3(static_cast<float>(f), 0, 0));
      s.Step();
    }
    s.Step(2);  // what the last frame sent arrives
  }

  LoopbackSession s;
};

TEST_F(StateRelayTest, NearIdentitiesGetEveryChangeFarOnesALowerRateWithinTheBudget) {
  struct Case {
    const char* label;
    double farPerSecond, farInterval;
    int farEachMin, farEachMax;  // marks of each far identity client 1 gets in one second
    int farTotalMax;
  };
  const Case cases[] = {
      {"far ones at their interval", 600, 0.25, 3, 5, 15},
      {"far ones share the budget, the longest waiting first", 6, 0.0, 1, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Host().interest.farPerSecond = c.farPerSecond;
    Host().interest.farInterval = c.farInterval;
    for (World* w : {&s.client(0), &s.client(1)})
      for (const char* n : {"Near", "Far1", "Far2", "Far3"}) Marks(*w, n).clear();
    MarkEveryFrame(s.host(), {"Near", "Far1", "Far2", "Far3"}, 60);

    EXPECT_EQ(Marks(s.client(0), "Near").size(), 60u) << "every change of a near identity";
    size_t farTotal = 0;
    for (const char* n : {"Far1", "Far2", "Far3"}) {
      const std::vector<int>& m = Marks(s.client(0), n);
      EXPECT_GE(static_cast<int>(m.size()), c.farEachMin) << n;
      EXPECT_LE(static_cast<int>(m.size()), c.farEachMax) << n;
      EXPECT_TRUE(std::is_sorted(m.begin(), m.end())) << n << ": newest state only, in order";
      farTotal += m.size();
    }
    EXPECT_LE(static_cast<int>(farTotal), c.farTotalMax);
    // Without a viewpoint a client gets every change of everything.
    for (const char* n : {"Near", "Far1", "Far2", "Far3"}) EXPECT_EQ(Marks(s.client(1), n).size(), 60u) << n;
  }
}

TEST_F(StateRelayTest, AClientsStateFollowsTheReceiversViewpointAndNeverReturnsToItsSender) {
  Host().interest.farPerSecond = 600;
  Host().interest.farInterval = 0.25;
  View(s.host(), "Near").RPC(kMark, RpcTarget::Others, Vec3(0, 0, 0));  // "Near" holds state too
  MarkEveryFrame(s.client(1), {"Far1"}, 30);
  EXPECT_EQ(Marks(s.host(), "Far1").size(), 30u) << "the host runs every one";
  EXPECT_TRUE(Marks(s.client(1), "Far1").empty()) << "not echoed to its sender";
  const size_t whileFar = Marks(s.client(0), "Far1").size();
  EXPECT_GE(whileFar, 1u);
  EXPECT_LE(whileFar, 3u);

  // Client 1's character walks over to Far1 (on the host, which judges nearness): from now
  // on Far1 is (with Far2, as far) its nearest.
  s.host().Find("Me")->transform().SetPosition(Vec3(105, 0, 0));
  s.Step(4);  // the host looks again at who is near each client every few frames
  Marks(s.client(0), "Far1").clear();
  MarkEveryFrame(s.client(1), {"Far1"}, 30);
  EXPECT_EQ(Marks(s.client(0), "Far1").size(), 30u);

  // An identity destroyed on the host with state still held: nothing more of it is sent.
  s.host().Destroy(s.host().Find("Far1"));
  s.Step(3);
  Marks(s.client(0), "Far1").clear();
  View(s.client(1), "Far2").RPC(kMark, RpcTarget::Others, Vec3(9, 0, 0));
  s.Step(3);
  EXPECT_TRUE(Marks(s.client(0), "Far1").empty());
  EXPECT_EQ(Marks(s.client(0), "Far2"), std::vector<int>{9});
}

}  // namespace
