// Every remote call of the game against every kind of sender: the host, the player who
// controls the character (the authority of its identity), another client and a peer that has
// left. Each row says who is accepted; a refused call changes nothing anywhere.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterLiving.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamageManager.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/Projectile.h"
#include "game/core/FendrelManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/DoorFrame.h"
#include "game/items/InteractNames.h"
#include "game/items/ItemBackpack.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemStocker.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/NetCalls.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayersManager.h"
#include "game/save/PlayerSave.h"
#include "game/vehicles/WheelVehicle.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

// The order is shared by kSenderNames and by Row::accepted, both indexed with these values, and it
// equals the peer number each sender gets in Send: 0 for the host, then 1, 2 and 3. Reordering one
// means reordering all.
enum Sender { kHost, kPlayer, kOther, kStale };
constexpr const char* kSenderNames[] = {"host", "player", "other client", "stale peer"};

// A row keeps a pointer to the call's declaration and a function for its arguments, because the
// arguments depend on who sends and on where things stand in the sender's world at that moment.
// The four flags are read in the order of Sender.
struct Row {
  const char* label;
  const char* object;  // the scene object whose identity carries the call
  const RemoteCall* call;
  std::function<ValueList(int peer, World& w)> args;
  bool accepted[4];
};

// The lookup is not checked, so the name must belong to an object that the fixture or the level
// puts in every world.
Vec3 At(World& w, const char* name) { return w.Find(name)->transform().position(); }

// One row of the matrix per call and its arguments (laid out by hand):
// clang-format off
std::vector<Row> Rows() {
  auto none = [](int, World&) { return ValueList{}; };
  // Players are identified by their peer number written as text, so a report built with this names
  // the sender itself: peer 2 sends "2".
  auto str = [](int peer) { return std::to_string(peer); };
  return {
      {"connected callback", "Session", &netcalls::kPlayerConnectedCallback,
       [=](int, World&) { return ValueList{std::string("2"), std::string("level"), int32_t(0), std::string("k"), false}; },
       {true, false, false, false}},
      {"roster report", "Session", &netcalls::kUpdatePlayerInfo,
       [=](int p, World&) { return ValueList{str(p), int32_t(0), int32_t(0), std::string("n"), std::string("t"), std::string("k"), true}; },
       {true, true, true, false}},
      {"roster report setting a score", "Session", &netcalls::kUpdatePlayerInfo,
       [=](int p, World&) { return ValueList{str(p), int32_t(500), int32_t(0), std::string("n"), std::string("t"), std::string("k"), true}; },
       {true, false, false, false}},
      {"roster report about another player", "Session", &netcalls::kUpdatePlayerInfo,
       [=](int, World&) { return ValueList{std::string("0"), int32_t(0), int32_t(0), std::string("n"), std::string("t"), std::string("k"), true}; },
       {true, false, false, false}},
      {"own info", "Session", &netcalls::kUpdateMyInfo, [=](int p, World&) { return ValueList{str(p), std::string("n"), std::string("t"), true}; },
       {true, true, true, false}},
      {"ping", "Session", &netcalls::kPingTest, [](int, World&) { return ValueList{1.0f}; }, {true, true, true, false}},
      {"ping answer", "Session", &netcalls::kPingReceived, [](int, World&) { return ValueList{1.0f}; }, {true, false, false, false}},
      {"spawn request", "Session", &PlayerManager::kRequestSpawnRpc,
       [=](int p, World&) {
         // The first value is the sender's own number, so only the state of that player decides:
         // peer 1 already has Guest, peer 2 has no character yet.
         return ValueList{str(p), std::string(), std::string("n"), std::string(), int32_t(0), std::string(), int32_t(-1)};
       },
       {true, false, true, false}},  // the player already has its character
      {"spawn for another peer", "Session", &PlayerManager::kRequestSpawnRpc,
       [=](int, World&) {
         // The number is fixed at "0". For the host that is itself, for each client it is someone
         // else, so the same call passes from one and fails from the others.
         return ValueList{std::string("0"), std::string(), std::string("n"), std::string(), int32_t(0), std::string(), int32_t(-1)};
       },
       {true, false, false, false}},
      {"spawned callback", "Session", &PlayerManager::kSpawnedCallbackRpc, none, {true, false, false, false}},
      {"damage result", "Guest", &DamageManager::kApplyDamageRpc,
       [](int, World&) { return ValueList{int32_t(5), Vec3(0, 1, 0), std::string("x"), std::string()}; },
       {true, false, false, false}},
      {"hit points", "Guest", &DamageManager::kUpdateDataRpc, [](int, World&) { return ValueList{std::string("1"), std::string(), int32_t(1)}; },
       {true, false, false, false}},
      {"initial hit points", "Guest", &DamageManager::kInitializeDataRpc, [](int, World&) { return ValueList{int32_t(1)}; }, {true, false, false, false}},
      {"player info", "Guest", &CharacterSystem::kReceivePlayerInfoRpc,
       [](int, World&) { return ValueList{std::string("2"), std::string(), std::string(), std::string(), std::string()}; },
       {true, false, false, false}},
      {"transform", "Guest", &CharacterSystem::kUpdateTransformRpc,
       [](int, World& w) { return ValueList{At(w, "Guest") + Vec3(0.05f, 0, 0), Quat(1, 0, 0, 0), Vec3(0.0f)}; },
       {true, true, false, false}},
      {"transform 40 units away", "Guest", &CharacterSystem::kUpdateTransformRpc,
       [](int, World& w) { return ValueList{At(w, "Guest") + Vec3(40, 0, 0), Quat(1, 0, 0, 0), Vec3(0.0f)}; },
       {true, false, false, false}},
      {"position correction", "Guest", &CharacterSystem::kCorrectTransformRpc, [](int, World& w) { return ValueList{At(w, "Guest")}; },
       {true, false, false, false}},
      {"head rotation", "Guest", &PlayerCharacter::kUpdateHeadRotationRpc, [](int, World&) { return ValueList{Quat(1, 0, 0, 0)}; },
       {true, true, false, false}},
      {"attack animation", "Guest", &CharacterSystem::kAttackAnimationRpc, [](int, World&) { return ValueList{int32_t(1)}; }, {true, true, false, false}},
      {"attack to", "Guest", &CharacterSystem::kAttackToRpc, [](int, World&) { return ValueList{Vec3(0, 0, 1), int32_t(1)}; }, {true, true, false, false}},
      {"animation state", "Guest", &CharacterSystem::kUpdateAnimationRpc, [](int, World&) { return ValueList{int32_t(1)}; }, {true, true, false, false}},
      {"shot", "Guest", &CharacterSystem::kDoDamageRpc,
       [](int, World& w) {
         // This is the plain shot the next rows vary one value at a time: it starts 1 unit above
         // Guest, does 10 damage and carries Guest's ID, "1".
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(10), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, true, false, false}},
      {"shot from afar", "Guest", &CharacterSystem::kDoDamageRpc,
       [](int, World& w) {
         // Only the starting point moves, 30 units along X. The player who controls Guest is
         // refused, while the host's own call is not held to that distance.
         return ValueList{At(w, "Guest") + Vec3(30, 1, 0), std::string("0,0,1"), int32_t(10), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"shot stronger than any weapon", "Guest", &CharacterSystem::kDoDamageRpc,
       [](int, World& w) {
         // Only the damage changes, from 10 to 100000, so a refusal here can come only from the
         // limit on it.
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(100000), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"shot that heals", "Guest", &CharacterSystem::kDoDamageRpc,
       [](int, World& w) {
         // Negative damage would add hit points to whoever is struck, so a client may not send it.
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(-50), 5.0f, int32_t(1), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"shot through everything", "Guest", &CharacterSystem::kDoDamageRpc,
       [](int, World& w) {
         // The fifth value goes from 1 to 1000; everything else is the accepted shot.
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), std::string("0,0,1"), int32_t(10), 5.0f, int32_t(1000), std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"swing across the map", "Guest", &CharacterSystem::kDoOverlapDamageRpc,
       [](int, World& w) {
         // Compare the swing below: the same call with 2.0 in place of 100000.0 is accepted from
         // the player, so the refusal rests on that one value.
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), Vec3(0, 0, 1), int32_t(10), 100000.0f, 0.5f, std::string("1"), std::string()};
       },
       {true, false, false, false}},
      {"swing", "Guest", &CharacterSystem::kDoOverlapDamageRpc,
       [](int, World& w) {
         // The player passes as the authority of Guest; peer 2 sends exactly the same values and
         // is refused for who it is.
         return ValueList{At(w, "Guest") + Vec3(0, 1, 0), Vec3(0, 0, 1), int32_t(10), 2.0f, 0.5f, std::string("1"), std::string()};
       },
       {true, true, false, false}},
      {"flashlight", "Guest", &PlayerCharacter::kToggleFlashRpc, [](int, World&) { return ValueList{true}; }, {true, true, false, false}},
      {"eating", "Guest", &CharacterLiving::kEatingRpc, [](int, World&) { return ValueList{int32_t(-1)}; }, {true, true, false, false}},
      {"drinking", "Guest", &CharacterLiving::kDrinkingRpc, [](int, World&) { return ValueList{int32_t(-1)}; }, {true, true, false, false}},
      {"giving up health", "Guest", &CharacterLiving::kHealthUpdateRpc, [](int, World&) { return ValueList{int32_t(-1)}; }, {true, true, false, false}},
      {"healing itself", "Guest", &CharacterLiving::kHealthUpdateRpc, [](int, World&) { return ValueList{int32_t(100000)}; }, {true, false, false, false}},
      {"food level", "Guest", &CharacterLiving::kEatUpdateRpc, [](int, World&) { return ValueList{int32_t(50)}; }, {true, false, false, false}},
      {"water level", "Guest", &CharacterLiving::kDrinkUpdateRpc, [](int, World&) { return ValueList{int32_t(50)}; }, {true, false, false, false}},
      {"vehicle", "Guest", &CharacterDriver::kOnVehicleRpc, [](int, World&) { return ValueList{std::string("v"), std::string("s"), true}; },
       {true, true, false, false}},
      {"adding a rifle", "Guest", &kAddItemSync,
       [](int, World&) { return ValueList{std::string("FL2"), int32_t(1), int32_t(-1), int32_t(-1)}; }, {true, false, false, false}},
      {"removing own units", "Guest", &kRemoveItemSync, [](int, World&) { return ValueList{int32_t(0), int32_t(1)}; },
       {true, true, false, false}},
      {"moving units in a slot", "Guest", &kPutCollector,
       [](int, World&) { return ValueList{std::string("FL0"), int32_t(0), int32_t(1), int32_t(-1)}; }, {true, true, false, false}},
      {"putting a rifle in a slot", "Guest", &kPutCollector,
       [](int, World&) { return ValueList{std::string("FL2"), int32_t(0), int32_t(1), int32_t(-1)}; }, {true, false, false, false}},
      {"dropping held units", "Guest", &kDropItem,
       [](int, World&) { return ValueList{std::string("FL0"), int32_t(1), int32_t(-1)}; }, {true, true, false, false}},
      {"dropping a rifle it lacks", "Guest", &kDropItem,
       [](int, World&) { return ValueList{std::string("FL2"), int32_t(1), int32_t(-1)}; }, {true, false, false, false}},
      {"attachments", "Guest", &kUpdateOtherInventory, [](int, World&) { return ValueList{std::string("-1,-1,-1,-1,")}; },
       {true, true, false, false}},
      {"world item data", "FlaskOnTable", &kGetData, [](int, World&) { return ValueList{int32_t(1), int32_t(50)}; },
       {true, false, false, false}},
      {"picking up", "FlaskOnTable", &kRemoveItem, none, {true, true, false, false}},
      {"using a door", "Door", &kAccessDoorRpc, [](int, World&) { return ValueList{std::string("Hall")}; }, {true, true, false, false}},
      {"door state", "Door", &kDoorUpdateRpc, [](int, World&) { return ValueList{int32_t(1)}; }, {true, false, false, false}},
      {"crowd move", "Guest", &CharacterSystem::kMoveToPositionRpc, [](int, World& w) { return ValueList{At(w, "Guest") + Vec3(1, 0, 0)}; },
       {true, false, false, false}},
      {"saved record for the body", "Guest", &CharacterSystem::kApplyDataRpc, [](int, World&) { return ValueList{std::string("x")}; },
       {true, false, false, false}},
      // Calls of components this fixture does not carry, on a bare identity the host owns: the
      // host still applies their sender rule (their own checks are tested with their parts).
      {"box contents request", "Door", &ItemStocker::kGetSyncStockRpc, none, {true, true, true, false}},
      {"box trade request", "Door", &ItemStocker::kTradeStockRpc, [](int, World&) { return ValueList{int32_t(0), int32_t(0)}; },
       {true, true, true, false}},
      {"box contents", "Door", &ItemStocker::kGetStockDataRpc, [](int, World&) { return ValueList{std::string("|||")}; },
       {true, false, false, false}},
      {"backpack contents", "Door", &ItemBackpack::kGetItemRpc, [](int, World&) { return ValueList{std::string("|||")}; },
       {true, false, false, false}},
      {"record to the server", "Door", &PlayerSave::kSaveToServer, [](int, World&) { return ValueList{std::string("x")}; },
       {true, true, true, false}},
      {"record request", "Door", &PlayerSave::kRequestLoadFromServer, [](int, World&) { return ValueList{std::string("k")}; },
       {true, true, true, false}},
      {"record from the server", "Door", &PlayerSave::kReceiveFromServer, [](int, World&) { return ValueList{std::string("x")}; },
       {true, false, false, false}},
      {"cart controls from a peer that does not drive it", "Cart", &WheelVehicle::kVehicleDriveRpc,
       [](int, World&) { return ValueList{0.0f, 1.0f, false}; }, {true, false, false, false}},
      {"cart pose", "Cart", &WheelVehicle::kVehicleTransformRpc,
       [](int, World&) { return ValueList{Vec3(3, 0, 3), Quat(1, 0, 0, 0), Vec3(0.0f), 0.0f}; }, {true, false, false, false}},
      {"projectile", "Shot", &Projectile::kPositionUpdateRpc, [](int, World&) { return ValueList{Vec3(1, 1, 1), Quat(1, 0, 0, 0), std::string("x")}; },
       {true, false, false, false}},
  };
}
// clang-format on

// What a refused call must leave as it was: positions, hit points, food and water,
// inventories, the roster, door and item values, and the host's buffer.
std::string Digest(World& w) {
  // Several worlds live in one process, so the one being read is made current for the component
  // code called below.
  World::Scope scope(w);
  std::ostringstream out;
  for (GameObject* o : w.AllObjects()) {
    // An object already marked for destruction would be in one digest and missing from the next,
    // which would look like a change made by the call.
    if (o->destroyPending()) continue;
    Vec3 p = o->transform().position();
    // Three decimals let tiny drift pass but still show the smallest move in the table: Guest at x
    // = -2.000 moved by 0.05 reads -1.950.
    out << o->name << fmt::format("@{:.3f},{:.3f},{:.3f};", p.x, p.y, p.z);
    if (auto* c = o->GetComponent<CharacterSystem>()) out << "hp" << c->HP << "id" << c->ID << ";";
    if (auto* l = o->GetComponent<CharacterLiving>()) out << "food" << l->Hungry << "water" << l->Water << ";";
    if (auto* i = o->GetComponent<CharacterInventory>()) out << i->GetItemDataText() << ";";
    if (auto* d = o->GetComponent<DoorFrame>()) out << "open" << d->IsOpen << ";";
    if (auto* it = o->GetComponent<ItemData>()) out << "q" << it->Quantity << "t" << it->NumTag << ";";
    if (auto* r = o->GetComponent<PlayersManager>())
      for (const PlayerData& e : r->PlayerList) out << e.ID << ":" << e.Score << "/" << e.Dead << "/" << e.Name << ",";
    // The authority is part of the digest because a change of owner would alter who may send from
    // then on, without moving anything.
    if (auto* v = o->GetComponent<NetworkView>()) out << "auth" << v->authority() << ";";
  }
  // The count shows a refused call that was stored all the same, even when no object looks
  // different.
  out << "buffered" << w.system<Network>().bufferedCount();
  return out.str();
}

// A host and three clients on the items content, with the session manager, a door, a
// projectile and a cart beside it. Client 1 plays "Guest"; client 3 leaves while its call is held.
class AuthorityMatrix : public ::testing::TestWithParam<Row> {
 protected:
  // The test body calls this again for each sender, so it has to build everything from nothing.
  // Objects are put in all four worlds before the session starts; identifiers, authority and items
  // follow after it.
  void SetUp() override {
    RegisterAllTypes();
    s_ = std::make_unique<LoopbackSession>(3);
    for (int i = 0; i < 4; ++i) {
      // World 0 is the host and world i is client i - 1, the same numbering as the peers.
      World& w = i == 0 ? s_->host() : s_->client(i - 1);
      std::string error;
      ASSERT_TRUE(ContentLibrary::Attach(w, test::MakeItemsContent(), error)) << error;
      test::DefinePickupSound(w);
      ASSERT_TRUE(w.LoadSceneNow("landing"));
      ASSERT_TRUE(w.LoadSceneNow("level"));
      World::Scope scope(w);
      // These objects are created with the same names and in the same order in each world, so a
      // call sent on an object here has its counterpart in the others.
      GameObject& session = w.CreateObject("Session");
      session.AddComponent<NetworkView>();
      session.AddComponent<PlayersManager>();
      session.AddComponent<GameServer>();
      session.AddComponent<GameClient>();
      session.AddComponent<PlayerManager>()->DisabledSpawn = true;
      GameObject& door = w.CreateObject("Door");
      // One unit from Guest, who stands at (-2, 0, 3), so the player's door call is made from
      // close by.
      door.transform().SetPosition({-2, 0, 4});
      door.AddComponent<NetworkView>();
      // The key matches the "Hall" that the row for using a door sends.
      door.AddComponent<DoorFrame>()->DoorKey = "Hall";
      GameObject& shot = w.CreateObject("Shot");
      shot.AddComponent<NetworkView>();
      // The duration is far beyond the steps a test runs; an expiring projectile would remove
      // itself and change the digests.
      shot.AddComponent<Projectile>()->Duration = 1000;
      GameObject& cart = w.CreateObject("Cart");
      cart.transform().SetPosition({3, 0, -3});
      cart.AddComponent<NetworkView>();
      cart.AddComponent<WheelVehicle>();
      // The Player template has no CharacterLiving, and the rows on eating, drinking and health
      // send their calls through Guest's identity.
      w.Find("Guest")->AddComponent<CharacterLiving>();
    }
    ASSERT_TRUE(s_->Start());
    for (int i = 0; i < 4; ++i) {
      World& w = W(i);
      World::Scope scope(w);
      GameObject* managers = w.Find("Managers");
      // The landing scene's Managers object comes without a GameManager, so one is added with this
      // peer's number, and Publish runs only after that.
      managers->AddComponent<GameManager>()->PlayerID = std::to_string(i);
      managers->GetComponent<FendrelManager>()->Publish();
      // The IDs are written directly in each world, so all four agree without a remote call: Hero
      // belongs to the host, Guest to peer 1.
      w.Find("Hero")->GetComponent<CharacterSystem>()->ID = "0";
      w.Find("Guest")->GetComponent<CharacterSystem>()->ID = "1";
    }
    // This is what sets peer 1 apart from peer 2: rows open to the authority accept the first and
    // refuse the second.
    s_->host().system<Network>().SetAuthority(*s_->host().Find("Guest")->GetComponent<NetworkView>(), 1);
    {
      World::Scope scope(s_->host());
      // Two units of catalog item 0, the flask, which the rows call "FL0". No rifle, "FL2", is
      // ever given, so rows that put or drop one ask for something Guest lacks.
      ItemCollector flasks{ItemManager::Of(s_->host())->GetItem(0), 0, 2, -1, false, -1, 0};
      s_->host().Find("Guest")->GetComponent<CharacterInventory>()->AddItemByCollectorSync(&flasks);
    }
    // The same steps give the authority and the flasks time to reach the clients, so they do not
    // show up later as changes.
    s_->Step(60);  // past the door's cooldown from the start
  }
  World& W(int i) { return i == 0 ? s_->host() : s_->client(i - 1); }
  // A running total of the calls from `peer` that world `at` refused; callers compare it before
  // and after a send.
  int64_t Refusals(int at, int peer) { return W(at).system<Network>().refusals().total(peer); }

  // Sends the row's call as `who`; true when every receiver accepted it.
  bool Send(const Row& row, Sender who) {
    int from = who == kHost ? 0 : who == kPlayer ? 1 : who == kOther ? 2 : 3;
    World& w = W(from);
    NetworkView* view = w.Find(row.object)->GetComponent<NetworkView>();
    // Positions are taken from the sender's own world, as a real peer would take them.
    ValueList args = row.args(from, w);
    if (who == kHost) {
      // A host call goes to three receivers and any of them may refuse it, so the three counts are
      // added and the sum must not move.
      int64_t before = Refusals(1, 0) + Refusals(2, 0) + Refusals(3, 0);
      {
        World::Scope scope(w);
        view->RPCWithArgs(*row.call, RpcTarget::Others, args);
      }
      s_->Step(3);
      return Refusals(1, 0) + Refusals(2, 0) + Refusals(3, 0) == before;
    }
    Network& host = s_->host().system<Network>();
    // The queue is paused before the call is sent, so the host receives it but does not run it
    // while the peer is still connected.
    if (who == kStale) host.SetMessageQueueRunning(false);
    int64_t before = Refusals(0, from);
    {
      World::Scope scope(w);
      view->RPCWithArgs(*row.call, RpcTarget::Server, args);
    }
    s_->Step(2);
    // For a connected client, acceptance means that the host's count of refusals for that peer did
    // not grow.
    if (who != kStale) return Refusals(0, from) == before;
    // The peer leaves while its call waits in the host's paused queue.
    w.system<Network>().Disconnect();
    // The host needs to have noticed the departure before its queue runs again; otherwise the call
    // would be judged as one from a connected peer.
    s_->Step(2);
    host.SetMessageQueueRunning(true);
    s_->Step(2);
    // A held call can be turned down in two visible ways, by the refusal count or by the host's
    // log line, and either one makes the answer false. The count is compared with 0 because the
    // session is new for each sender.
    return Refusals(0, from) == 0 && !s_->host().log().ContainsFragment("the peer is no longer connected");
  }

  std::unique_ptr<LoopbackSession> s_;
};

TEST_P(AuthorityMatrix, EachSenderIsAcceptedOrRefusedAsTheTableSaysAndRefusalsChangeNothing) {
  const Row& row = GetParam();
  for (Sender who : {kHost, kPlayer, kOther, kStale}) {
    // Each sender gets a fresh session, since an accepted call from the one before has changed the
    // worlds. The framework has already called SetUp once; this call replaces that session.
    SetUp();
    std::vector<std::string> before;
    // Taken after the set-up has settled and before anything is sent, so that a difference later
    // comes from the call or from the steps that carry it.
    for (int i = 0; i < 4; ++i) before.push_back(Digest(W(i)));
    bool accepted = Send(row, who);
    EXPECT_EQ(accepted, row.accepted[who]) << row.label << " (\"" << row.call->name.text << "\") from the " << kSenderNames[who];
    // Accepted calls are meant to change things, so only refused ones are compared, in the host's
    // world as well as the clients'.
    if (!accepted) {
      for (int i = 0; i < 3; ++i)  // the stale peer's own world is gone from the session
        EXPECT_EQ(Digest(W(i)), before[static_cast<size_t>(i)])
            << row.label << " from the " << kSenderNames[who] << " changed world " << i;
    }
  }
}

TEST(CallDelivery, PerFrameStateIsUnreliableOnItsOwnChannelAndEventsStayReliable) {
  RegisterAllTypes();
  // What every type registered for the call, whichever declaration it registered with.
  auto delivery = [](const RemoteCall& call) {
    // The same call can be registered by more than one type, each with its own delivery, so all of
    // them are gathered and each has to agree.
    std::vector<RpcDelivery> found;
    for (const TypeDescriptor* t : TypeRegistry::Global().All())
      if (const RpcInfo* r = t->FindRpc(call.name.hash)) found.push_back(r->delivery);
    return found;
  };
  for (const RemoteCall* state :
       {&CharacterSystem::kUpdateTransformRpc, &DamageManager::kUpdateDataRpc, &PlayerCharacter::kUpdateHeadRotationRpc,
        &kUpdateOtherInventory, &kDoorUpdateRpc, &Projectile::kPositionUpdateRpc, &CharacterSystem::kMoveToPositionRpc,
        &WheelVehicle::kVehicleTransformRpc, &WheelVehicle::kVehicleDriveRpc}) {
    // Without this, a call that no type registers would pass, because the loop after it would have
    // nothing to check.
    ASSERT_FALSE(delivery(*state).empty()) << state->name.text;
    for (RpcDelivery d : delivery(*state)) EXPECT_EQ(d, RpcDelivery::State()) << state->name.text;
  }
  for (const RemoteCall* event :
       {&DamageManager::kApplyDamageRpc, &DamageManager::kInitializeDataRpc, &PlayerManager::kRequestSpawnRpc, &kAddItemSync,
        &kAccessDoorRpc, &CharacterLiving::kHealthUpdateRpc, &netcalls::kPlayerConnectedCallback,
        &CharacterSystem::kDoDamageRpc}) {
    ASSERT_FALSE(delivery(*event).empty()) << event->name.text;
    for (RpcDelivery d : delivery(*event)) EXPECT_EQ(d, RpcDelivery::Event()) << event->name.text;
  }
}

// A call added to the game without a row here would go untested against its senders.
TEST(CallDeclarations, EveryCallTheGameDeclaresHasARowInTheMatrix) {
  RegisterAllTypes();
  // The views point at the names held by the call declarations, which the rows only refer to, so
  // they stay valid after the temporary vector of rows is gone.
  std::set<std::string_view> covered;
  for (const Row& row : Rows()) covered.insert(row.call->name.text);
  for (const TypeRegistry::DeclaredCall* call : TypeRegistry::Global().Calls())
    EXPECT_TRUE(covered.count(call->name)) << "\"" << call->name << "\" (" << call->firstType << ") has no row in the matrix";
}

// docs/networking.md's authority table is the contract other peers and reviewers read: one row
// per declared call, with the sender rule and delivery of its declaration, and no call that
// the game does not declare.
TEST(CallDeclarations, TheNetworkingTableListsEveryDeclaredCallWithItsRules) {
  RegisterAllTypes();
  // The path is built from the source directory given at compile time, so the test finds the file
  // whatever directory it is run from.
  std::ifstream file(std::string(GORRIM_SOURCE_DIR) + "/docs/networking.md");
  ASSERT_TRUE(file) << "docs/networking.md";
  // The row counter exists to catch a call listed twice, which the map alone would merge without a
  // trace.
  struct Documented {
    std::string from, delivery;
    int rows = 0;
  };
  std::map<std::string, Documented> table;
  bool inTable = false;
  for (std::string line; std::getline(file, line);) {
    // Each "### " heading switches reading on or off, so the table ends at the next heading of
    // that level; its title must match to the letter.
    if (line.rfind("### ", 0) == 0) inTable = line == "### The authority table";
    if (!inTable || line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    // The leading bar is dropped so that the first cell is the call itself. A row such as | "A" |
    // x | y | host | S | gives five cells, with host at index 3 and S at index 4.
    std::stringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    if (cells.size() < 5 || cells[0].find('"') == std::string::npos) continue;  // header and rule lines
    auto trim = [](std::string t) {
      // An all-space cell is emptied by the first erase; in the second, npos + 1 wraps to 0, which
      // is still a valid position.
      t.erase(0, t.find_first_not_of(' '));
      t.erase(t.find_last_not_of(' ') + 1);
      return t;
    };
    // Columns: call(s), declaration, identity, may send, delivery, what a client's call may change.
    for (size_t q = cells[0].find('"'); q != std::string::npos;) {
      // One cell may name several calls, each in quotes. In "A", "B" the first pair gives A, then
      // the search resumes past its closing quote and finds B; both get the same sender and
      // delivery.
      const size_t end = cells[0].find('"', q + 1);
      ASSERT_NE(end, std::string::npos) << line;
      // Indexing creates the entry on first sight with rows at 0. A second row for the same call
      // overwrites the words but raises the count to 2, which the check for exactly one row
      // reports.
      Documented& d = table[cells[0].substr(q + 1, end - q - 1)];
      d.from = trim(cells[3]);
      // Only the first letter counts, S or E, so the cell may go on with further words.
      d.delivery = trim(cells[4]).substr(0, 1);
      ++d.rows;
      q = cells[0].find('"', end + 1);
    }
  }
  ASSERT_FALSE(table.empty()) << "no rows found under \"### The authority table\"";
  // A new kind of sender needs a word here too, since the lookup with at() throws for a value that
  // is not listed.
  const std::map<RpcFrom, std::string> fromWord = {
      {RpcFrom::Host, "host"}, {RpcFrom::Authority, "authority"}, {RpcFrom::Any, "any"}};
  for (const TypeRegistry::DeclaredCall* call : TypeRegistry::Global().Calls()) {
    SCOPED_TRACE(call->name);
    auto it = table.find(call->name);
    // This ends the test at the first call without a row, because the iterator could not be read
    // after it.
    ASSERT_NE(it, table.end()) << "no row in docs/networking.md";
    EXPECT_EQ(it->second.rows, 1);
    EXPECT_EQ(it->second.from, fromWord.at(call->from));
    EXPECT_EQ(it->second.delivery, call->delivery == RpcDelivery::State() ? "S" : "E");
  }
  // The other direction: a row left behind after a call was renamed or removed is found by looking
  // its name up among the declared calls.
  for (const auto& [name, row] : table)
    EXPECT_NE(TypeRegistry::Global().FindCall(HashName(name)), nullptr)
        << "docs/networking.md lists \"" << name << "\", which no type declares";
}

// Test names may hold only letters, digits and underscores, so each other character becomes an
// underscore: "shot that heals" runs as shot_that_heals. Labels must still differ after that,
// because names have to be unique.
INSTANTIATE_TEST_SUITE_P(Calls, AuthorityMatrix, ::testing::ValuesIn(Rows()), [](const auto& info) {
  std::string name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // have.
  for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

}  // namespace
}  // namespace gorrim
