// Every remote call of the game against every kind of sender: the host, the player who
// controls the character (the authority of its identity), another client and a peer that has
// left. Each row says who is accepted; a refused call changes nothing anywhere.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterLiving.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Projectile.h"
#include "game/core/FendrelManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/DoorFrame.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayersManager.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

enum Sender { kHost, kPlayer, kOther, kStale };
constexpr const char* kSenderNames[] = {"host", "player", "other client", "stale peer"};

struct Row {
  const char* label;
  const char* object;  // the scene object whose identity carries the call
  const char* call;
  std::function<ValueList(int peer, World& w)> args;
  bool accepted[4];
};

Vec3 At(World& w, const char* name) { return w.Find(name)->transform().position(); }

std::vector<Row> Rows() {
  auto none = [](int, World&) { return ValueList{}; };
  auto str = [](int peer) { return std::to_string(peer); };
  return {
      {"connected callback", "Session", "PlayerConnectedCallback",
       [=](int, World&) { return ValueList{std::string("2"), std::string("level"), int32_t(0), std::string("k"), false}; },
       {true, false, false, false}},
      {"roster report", "Session", "UpdatePlayerInfo",
       [=](int p, World&) { return ValueList{str(p), int32_t(0), int32_t(0), std::string("n"), std::string("t"), std::string("k"), true}; },
       {true, true, true, false}},
      {"roster report setting a score", "Session", "UpdatePlayerInfo",
       [=](int p, World&) { return ValueList{str(p), int32_t(500), int32_t(0), std::string("n"), std::string("t"), std::string("k"), true}; },
       {true, false, false, false}},
      {"roster report about another player", "Session", "UpdatePlayerInfo",
       [=](int, World&) { return ValueList{std::string("0"), int32_t(0), int32_t(0), std::string("n"), std::string("t"), std::string("k"), true}; },
       {true, false, false, false}},
      {"own info", "Session", "UpdateMyInfo", [=](int p, World&) { return ValueList{str(p), std::string("n"), std::string("t"), true}; },
       {true, true, true, false}},
      {"ping", "Session", "PingTest", [](int, World&) { return ValueList{1.0f}; }, {true, true, true, false}},
      {"ping answer", "Session", "PingReceived", [](int, World&) { return ValueList{1.0f}; }, {true, false, false, false}},
      {"spawn request", "Session", "RequestSpawn",
       [=](int p, World&) {
         return ValueList{str(p), std::string(), std::string("n"), std::string(), int32_t(0), std::string(), int32_t(-1)};
       },
       {true, false, true, false}},  // the player already has its character
      {"spawn for another peer", "Session", "RequestSpawn",
       [=](int, World&) {
         return ValueList{std::string("0"), std::string(), std::string("n"), std::string(), int32_t(0), std::string(), int32_t(-1)};
       },
       {true, false, false, false}},
      {"spawned callback", "Session", "spawnedCallback", none, {true, false, false, false}},
      {"damage result", "Guest", "applyDamage",
       [](int, World&) { return ValueList{int32_t(5), Vec3(0, 1, 0), std::string("x"), std::string()}; },
       {true, false, false, false}},
      {"hit points", "Guest", "updateData", [](int, World&) { return ValueList{std::string("1"), std::string(), int32_t(1)}; },
       {true, false, false, false}},
      {"initial hit points", "Guest", "initializeData", [](int, World&) { return ValueList{int32_t(1)}; }, {true, false, false, false}},
      {"player info", "Guest", "receivePlayerInfo",
       [](int, World&) { return ValueList{std::string("2"), std::string(), std::string(), std::string(), std::string()}; },
       {true, false, false, false}},
      {"transform", "Guest", "UpdateTransform",
       [](int, World& w) { return ValueList{At(w, "Guest") + Vec3(0.05f, 0, 0), Quat(1, 0, 0, 0), Vec3(0.0f)}; },
       {true, true, false, false}},
      {"transform 40 units away", "Guest", "UpdateTransform",
       [](int, World& w) { return ValueList{At(w, "Guest") + Vec3(40, 0, 0), Quat(1, 0, 0, 0), Vec3(0.0f)}; },
       {true, false, false, false}},
      {"position correction", "Guest", "correctTransform", [](int, World& w) { return ValueList{At(w, "Guest")}; },
       {true, false, false, false}},
      {"head rotation", "Guest", "UpdateHeadRotation", [](int, World&) { return ValueList{Quat(1, 0, 0, 0)}; },
       {true, true, false, false}},
      {"attack animation", "Guest", "attackAnimation", [](int, World&) { return ValueList{int32_t(1)}; }, {true, true, false, false}},
      {"attack to", "Guest", "attackTo", [](int, World&) { return ValueList{Vec3(0, 0, 1), int32_t(1)}; }, {true, true, false, false}},
      {"animation state", "Guest", "updateAnimation", [](int, World&) { return ValueList{int32_t(1)}; }, {true, true, false, false}},
      {"shot", "Guest", "doDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(10), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, true, false, false}},
      {"shot from afar", "Guest", "doDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(30, 1, 0), std::string("0,0,1"), int32_t(10), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"shot stronger than any weapon", "Guest", "doDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(100000), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"shot that heals", "Guest", "doDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(-50), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"shot through everything", "Guest", "doDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(10), 5.0f, int32_t(1000), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"swing across the map", "Guest", "doOverlapDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), Vec3(0, 0, 1), int32_t(10), 100000.0f, 0.5f, std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"swing", "Guest", "doOverlapDamage",
       [](int, World& w) {
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), Vec3(0, 0, 1), int32_t(10), 2.0f, 0.5f, std::string("1"), std::string()};
       },
       {true, true, false, false}},
      {"flashlight", "Guest", "toggleFlash", [](int, World&) { return ValueList{true}; }, {true, true, false, false}},
      {"eating", "Guest", "Eating", [](int, World&) { return ValueList{int32_t(-1)}; }, {true, true, false, false}},
      {"drinking", "Guest", "Drinking", [](int, World&) { return ValueList{int32_t(-1)}; }, {true, true, false, false}},
      {"giving up health", "Guest", "healthUpdate", [](int, World&) { return ValueList{int32_t(-1)}; }, {true, true, false, false}},
      {"healing itself", "Guest", "healthUpdate", [](int, World&) { return ValueList{int32_t(100000)}; }, {true, false, false, false}},
      {"food level", "Guest", "eatUpdate", [](int, World&) { return ValueList{int32_t(50)}; }, {true, false, false, false}},
      {"water level", "Guest", "drinkUpdate", [](int, World&) { return ValueList{int32_t(50)}; }, {true, false, false, false}},
      {"vehicle", "Guest", "onVehicle", [](int, World&) { return ValueList{std::string("v"), std::string("s"), true}; },
       {true, true, false, false}},
      {"adding a rifle", "Guest", "addItemSync",
       [](int, World&) { return ValueList{std::string("FL2"), int32_t(1), int32_t(-1), int32_t(-1)}; }, {true, false, false, false}},
      {"removing own units", "Guest", "removeItemSync", [](int, World&) { return ValueList{int32_t(0), int32_t(1)}; },
       {true, true, false, false}},
      {"moving units in a slot", "Guest", "putCollector",
       [](int, World&) { return ValueList{std::string("FL0"), int32_t(0), int32_t(1), int32_t(-1)}; }, {true, true, false, false}},
      {"putting a rifle in a slot", "Guest", "putCollector",
       [](int, World&) { return ValueList{std::string("FL2"), int32_t(0), int32_t(1), int32_t(-1)}; }, {true, false, false, false}},
      {"dropping held units", "Guest", "dropItem",
       [](int, World&) { return ValueList{std::string("FL0"), int32_t(1), int32_t(-1)}; }, {true, true, false, false}},
      {"dropping a rifle it lacks", "Guest", "dropItem",
       [](int, World&) { return ValueList{std::string("FL2"), int32_t(1), int32_t(-1)}; }, {true, false, false, false}},
      {"attachments", "Guest", "UpdateOtherInventory", [](int, World&) { return ValueList{std::string("-1,-1,-1,-1,")}; },
       {true, true, false, false}},
      {"world item data", "FlaskOnTable", "GetData", [](int, World&) { return ValueList{int32_t(1), int32_t(50)}; },
       {true, false, false, false}},
      {"picking up", "FlaskOnTable", "removeItem", none, {true, true, false, false}},
      {"using a door", "Door", "accessDoor", [](int, World&) { return ValueList{std::string("Hall")}; }, {true, true, false, false}},
      {"door state", "Door", "doorUpdate", [](int, World&) { return ValueList{int32_t(1)}; }, {true, false, false, false}},
      {"crowd move", "Guest", "MoveToPosition", [](int, World& w) { return ValueList{At(w, "Guest") + Vec3(1, 0, 0)}; },
       {true, false, false, false}},
      {"saved record for the body", "Guest", "ApplyData", [](int, World&) { return ValueList{std::string("x")}; },
       {true, false, false, false}},
      // Calls of components this fixture does not carry, on a bare identity the host owns: the
      // host still applies their sender rule (their own checks are tested with their parts).
      {"box contents request", "Door", "getSyncStock", none, {true, true, true, false}},
      {"box trade request", "Door", "tradeStock", [](int, World&) { return ValueList{int32_t(0), int32_t(0)}; },
       {true, true, true, false}},
      {"box contents", "Door", "getStockData", [](int, World&) { return ValueList{std::string("|||")}; },
       {true, false, false, false}},
      {"backpack contents", "Door", "GetItem", [](int, World&) { return ValueList{std::string("|||")}; },
       {true, false, false, false}},
      {"record from the server", "Door", "ReceiveFromServer", [](int, World&) { return ValueList{std::string("x")}; },
       {true, false, false, false}},
      {"projectile", "Shot", "PositionUpdate", [](int, World&) { return ValueList{Vec3(1, 1, 1), Quat(1, 0, 0, 0), std::string("x")}; },
       {true, false, false, false}},
  };
}

// What a refused call must leave as it was: positions, hit points, food and water,
// inventories, the roster, door and item values, and the host's buffer.
std::string Digest(World& w) {
  World::Scope scope(w);
  std::ostringstream out;
  for (GameObject* o : w.AllObjects()) {
    if (o->destroyPending()) continue;
    Vec3 p = o->transform().position();
    out << o->name << fmt::format("@{:.3f},{:.3f},{:.3f};", p.x, p.y, p.z);
    if (auto* c = o->GetComponent<CharacterSystem>()) out << "hp" << c->HP << "id" << c->ID << ";";
    if (auto* l = o->GetComponent<CharacterLiving>()) out << "food" << l->Hungry << "water" << l->Water << ";";
    if (auto* i = o->GetComponent<CharacterInventory>()) out << i->GetItemDataText() << ";";
    if (auto* d = o->GetComponent<DoorFrame>()) out << "open" << d->IsOpen << ";";
    if (auto* it = o->GetComponent<ItemData>()) out << "q" << it->Quantity << "t" << it->NumTag << ";";
    if (auto* r = o->GetComponent<PlayersManager>())
      for (const PlayerData& e : r->PlayerList) out << e.ID << ":" << e.Score << "/" << e.Dead << "/" << e.Name << ",";
    if (auto* v = o->GetComponent<NetworkView>()) out << "auth" << v->authority() << ";";
  }
  out << "buffered" << w.system<Network>().bufferedCount();
  return out.str();
}

// A host and three clients on the items content, with the session manager, a door and a
// projectile beside it. Client 1 plays "Guest"; client 3 leaves while its call is held.
class AuthorityMatrix : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    s_ = std::make_unique<LoopbackSession>(3);
    for (int i = 0; i < 4; ++i) {
      World& w = i == 0 ? s_->host() : s_->client(i - 1);
      std::string error;
      ASSERT_TRUE(ContentLibrary::Attach(w, test::MakeItemsContent(), error)) << error;
      test::DefinePickupSound(w);
      ASSERT_TRUE(w.LoadSceneNow("landing"));
      ASSERT_TRUE(w.LoadSceneNow("level"));
      World::Scope scope(w);
      GameObject& session = w.CreateObject("Session");
      session.AddComponent<NetworkView>();
      session.AddComponent<PlayersManager>();
      session.AddComponent<GameServer>();
      session.AddComponent<GameClient>();
      session.AddComponent<PlayerManager>()->DisabledSpawn = true;
      GameObject& door = w.CreateObject("Door");
      door.transform().SetPosition({-2, 0, 4});
      door.AddComponent<NetworkView>();
      door.AddComponent<DoorFrame>()->DoorKey = "Hall";
      GameObject& shot = w.CreateObject("Shot");
      shot.AddComponent<NetworkView>();
      shot.AddComponent<Projectile>()->Duration = 1000;
      w.Find("Guest")->AddComponent<CharacterLiving>();
    }
    ASSERT_TRUE(s_->Start());
    for (int i = 0; i < 4; ++i) {
      World& w = W(i);
      World::Scope scope(w);
      GameObject* managers = w.Find("Managers");
      managers->AddComponent<GameManager>()->PlayerID = std::to_string(i);
      managers->GetComponent<FendrelManager>()->Publish();
      w.Find("Hero")->GetComponent<CharacterSystem>()->ID = "0";
      w.Find("Guest")->GetComponent<CharacterSystem>()->ID = "1";
    }
    s_->host().system<Network>().SetAuthority(*s_->host().Find("Guest")->GetComponent<NetworkView>(), 1);
    {
      World::Scope scope(s_->host());
      ItemCollector flasks{ItemManager::Of(s_->host())->GetItem(0), 0, 2, -1, false, -1, 0};
      s_->host().Find("Guest")->GetComponent<CharacterInventory>()->AddItemByCollectorSync(&flasks);
    }
    s_->Step(60);  // past the door's cooldown from the start
  }
  World& W(int i) { return i == 0 ? s_->host() : s_->client(i - 1); }
  int64_t Refusals(int at, int peer) { return W(at).system<Network>().refusals().total(peer); }

  // Sends the row's call as `who`; true when every receiver accepted it.
  bool Send(const Row& row, Sender who) {
    int from = who == kHost ? 0 : who == kPlayer ? 1 : who == kOther ? 2 : 3;
    World& w = W(from);
    NetworkView* view = w.Find(row.object)->GetComponent<NetworkView>();
    ValueList args = row.args(from, w);
    if (who == kHost) {
      int64_t before = Refusals(1, 0) + Refusals(2, 0) + Refusals(3, 0);
      {
        World::Scope scope(w);
        view->RPCWithArgs(row.call, RpcTarget::Others, args);
      }
      s_->Step(3);
      return Refusals(1, 0) + Refusals(2, 0) + Refusals(3, 0) == before;
    }
    Network& host = s_->host().system<Network>();
    if (who == kStale) host.SetMessageQueueRunning(false);
    int64_t before = Refusals(0, from);
    {
      World::Scope scope(w);
      view->RPCWithArgs(row.call, RpcTarget::Server, args);
    }
    s_->Step(2);
    if (who != kStale) return Refusals(0, from) == before;
    // The peer leaves while its call waits in the host's paused queue.
    w.system<Network>().Disconnect();
    s_->Step(2);
    host.SetMessageQueueRunning(true);
    s_->Step(2);
    return Refusals(0, from) == 0 && !s_->host().log().ContainsFragment("the peer is no longer connected");
  }

  std::unique_ptr<LoopbackSession> s_;
};

TEST_P(AuthorityMatrix, EachSenderIsAcceptedOrRefusedAsTheTableSaysAndRefusalsChangeNothing) {
  const Row& row = GetParam();
  for (Sender who : {kHost, kPlayer, kOther, kStale}) {
    SetUp();
    std::vector<std::string> before;
    for (int i = 0; i < 4; ++i) before.push_back(Digest(W(i)));
    bool accepted = Send(row, who);
    EXPECT_EQ(accepted, row.accepted[who]) << row.label << " (\"" << row.call << "\") from the " << kSenderNames[who];
    if (!accepted) {
      for (int i = 0; i < 3; ++i)  // the stale peer's own world is gone from the session
        EXPECT_EQ(Digest(W(i)), before[static_cast<size_t>(i)])
            << row.label << " from the " << kSenderNames[who] << " changed world " << i;
    }
  }
}

TEST(CallDelivery, PerFrameStateIsUnreliableOnItsOwnChannelAndEventsStayReliable) {
  RegisterAllTypes();
  auto delivery = [](const char* name) {
    std::vector<RpcDelivery> found;
    for (const TypeDescriptor* t : TypeRegistry::Global().All())
      if (const RpcInfo* r = t->FindRpc(HashName(name))) found.push_back(r->delivery);
    return found;
  };
  for (const char* state : {"UpdateTransform", "updateData", "UpdateHeadRotation", "UpdateOtherInventory", "doorUpdate",
                            "PositionUpdate", "MoveToPosition"}) {
    ASSERT_FALSE(delivery(state).empty()) << state;
    for (RpcDelivery d : delivery(state)) EXPECT_EQ(d, RpcDelivery::State()) << state;
  }
  for (const char* event : {"applyDamage", "initializeData", "RequestSpawn", "addItemSync", "accessDoor", "healthUpdate",
                            "PlayerConnectedCallback", "doDamage"}) {
    ASSERT_FALSE(delivery(event).empty()) << event;
    for (RpcDelivery d : delivery(event)) EXPECT_EQ(d, RpcDelivery::Event()) << event;
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, AuthorityMatrix, ::testing::ValuesIn(Rows()), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

}  // namespace
}  // namespace gorrim
