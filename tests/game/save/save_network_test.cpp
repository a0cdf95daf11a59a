// The player save store between a host and a client over the loopback transport, on the
// repository's content: the host keeps every record, a client reaches only its own, and a
// player who joins later learns the host's body.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/net/LoopbackHub.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ObjectPlacing.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "game/save/PlayerSave.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/support/LoopbackWorlds.h"

namespace gorrim {
namespace {

class SaveNetworkTest : public test::LoopbackWorlds {
 protected:
  void SetUp() override {
    host_ = MakeWorld("host", RepositoryContent());
    client_ = MakeWorld("client1", RepositoryContent(), clientStore());
  }
  // The client keeps its store in a file: a later run of it is the same installation.
  std::string clientStore() const { return dir_.File("client.db"); }
  void HostTheSandbox() {
    On(*host_, [] {
      Fendrel::gameServer()->LanOnly = true;
      Fendrel::gameManager()->CreateGame("sandbox", true);
      Fendrel::gameManager()->StartGame("sandbox");
    });
    Step(4);
  }
  void Join() {
    On(*client_, [] {
      auto& gm = *Fendrel::gameManager().get();
      gm.UserName = "Bo";
      gm.CreateGame("", false);
      gm.OfflineMode = false;
      gm.StartGame("");
    });
    Step(12);
  }
  void Leave() {
    On(*client_, [] { Fendrel::gameManager()->QuitGame(); });
    Step(4);
  }
  static std::string Uid(World& w) {
    World::Scope s(w);
    return Fendrel::gameManager()->UserID;
  }
  // The host's copy of the body that peer `id` plays.
  CharacterSystem* BodyOnHost(const std::string& id) {
    World::Scope s(*host_);
    for (CharacterSystem* c : host_->FindObjectsOfType<CharacterSystem>())
      if (c->ID == id) return c;
    return nullptr;
  }
  static CharacterSystem* Playing(World& w) {
    World::Scope s(w);
    return Fendrel::playerManager()->playingCharacter.get();
  }
  static bool HasKeyWithPrefix(World& w, const std::string& prefix) {
    for (const std::string& key : w.system<Prefs>().store().Keys())
      if (key.rfind(prefix, 0) == 0) return true;
    return false;
  }
  static std::string Get(World& w, const std::string& key) { return w.system<Prefs>().store().GetString(key); }

  test::TempDir dir_;
};

TEST_F(SaveNetworkTest, TheClientsRecordIsKeptByTheHostAndComesBackAtTheNextJoin) {
  HostTheSandbox();
  Join();
  CharacterSystem* mine = Playing(*client_);
  ASSERT_TRUE(mine);
  ASSERT_EQ(mine->ID, "1");
  const std::string uid = Uid(*client_);
  ASSERT_NE(uid, Uid(*host_));
  const std::string key = PlayerSave::SaveKey(uid, "sandbox", "", "Bo");
  // The host gives the player an item; the player walks to (6, 6) (the host follows a walk,
  // never a jump).
  CharacterSystem* body = BodyOnHost("1");
  ASSERT_TRUE(body);
  On(*host_, [&] {
    ItemCollector flask{ItemManager::Of(*host_)->GetItem(0), 0, 1, -1, false, -1, 0};
    CharacterInventory::Of(body)->AddItemByCollectorSync(&flask);
  });
  for (int i = 0; i < 200; ++i) {  // at 4 units a second, below the character's top speed
    On(*client_, [&] {
      Vec3 p = mine->transform().position();
      Vec3 d = Vec3(6, p.y, 6) - p;
      if (glm::length(d) > 4.0f / 60) d = glm::normalize(d) * (4.0f / 60);
      mine->transform().SetPosition(p + d);
    });
    Step(1);
  }
  const std::string items = CharacterInventory::Of(mine)->GetItemDataText();
  ASSERT_EQ(items, CharacterInventory::Of(body)->GetItemDataText());
  On(*client_, [&] { Fendrel::playerManager()->SaveInterval = 0.5f; });
  Step(40);  // automatic saves from the client reach the host

  const std::string saved = Get(*host_, "POS" + key);
  float sx = 0, sy = 0, sz = 0;
  ASSERT_EQ(std::sscanf(saved.c_str(), "%f,%f,%f", &sx, &sy, &sz), 3) << saved;
  EXPECT_NEAR(sx, 6, 0.05f) << saved;  // standing at x 6, z 6, where the host has the body
  EXPECT_NEAR(sz, 6, 0.05f) << saved;
  EXPECT_EQ(Get(*host_, "ITEM_" + key), items);
  EXPECT_EQ(Get(*host_, "PLAYER_" + key), uid);
  EXPECT_NE(Get(*host_, "PLAYERS").find(uid + ","), std::string::npos);
  EXPECT_FALSE(HasKeyWithPrefix(*client_, "POS")) << "a client keeps no play records";
  EXPECT_FALSE(HasKeyWithPrefix(*client_, "PLAYERS"));

  // The client quits and later starts again on the same installation.
  Leave();
  client_.reset();
  client_ = MakeWorld("client1", RepositoryContent(), clientStore());
  ASSERT_EQ(Uid(*client_), uid);
  Join();
  mine = Playing(*client_);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->ID, "2");
  EXPECT_TRUE(host_->log().Contains("Instantiat Character save : " + key));
  const Vec3 at = mine->transform().position();
  EXPECT_NEAR(at.x, 6, 0.05f);
  EXPECT_NEAR(at.z, 6, 0.05f);
  EXPECT_EQ(CharacterInventory::Of(mine)->GetItemDataText(), items);

  // The host decides the client's death, and resets the client's record in its store.
  On(*host_, [&] {
    for (CharacterSystem* c : World::Current()->FindObjectsOfType<CharacterSystem>())
      if (c->ID == "2") c->HP = 0;
  });
  Step(3);
  EXPECT_EQ(Get(*host_, "POS" + key), "");
  EXPECT_EQ(Get(*host_, "ITEM_" + key), "");
  EXPECT_EQ(host_->system<Prefs>().store().GetInt("HEALTH" + key), 0);
}

TEST_F(SaveNetworkTest, AClientReachesOnlyRecordsUnderItsOwnIdentity) {
  HostTheSandbox();
  Join();
  const std::string hostUid = Uid(*host_), clientUid = Uid(*client_);
  const std::string hostKey = PlayerSave::SaveKey(hostUid, "sandbox", "", "");
  On(*host_, [&] {
    Playing(*host_)->transform().SetPosition(Vec3(-5, 1, -5));
    Fendrel::playerSave()->SavePlayer(Playing(*host_));
  });
  ASSERT_EQ(Get(*host_, "POS" + hostKey), "-5,1,-5");
  NetworkView* view = On(*client_, [] { return Fendrel::playerSave()->gameObject().GetComponent<NetworkView>(); });
  auto send = [&](const RemoteCall& call, const std::string& text) {
    On(*client_, [&] { view->RPC(call, RpcTarget::Server, text); });
  };

  // Overwriting the host's record, or a record of an identity that is not the client's.
  send(PlayerSave::kSaveToServer, hostUid + "^^|||^^0^0,0,0^sandbox^1^1^1^");
  send(PlayerSave::kSaveToServer, "ABC-1-2^Bo^|||^^0^0,0,0^sandbox^1^1^1^");
  send(PlayerSave::kSaveToServer, clientUid + "^Bo^|||^^0^0,0,0^sandbox^1^1^1");  // ten parts
  // Reading the host's record.
  send(PlayerSave::kRequestLoadFromServer, hostKey);
  send(PlayerSave::kRequestLoadFromServer, clientUid + "X_sandbox__Bo");
  Step(3);
  EXPECT_EQ(Get(*host_, "POS" + hostKey), "-5,1,-5");
  EXPECT_EQ(host_->system<Prefs>().store().GetInt("HEALTH" + hostKey), 100);
  EXPECT_FALSE(HasKeyWithPrefix(*host_, "POSABC-1-2"));
  // The network layer drops each before it runs (one line per kind and second).
  EXPECT_TRUE(host_->log().ContainsFragment(
      "dropped call 'SaveToServer' from peer 1 to view 1: the record is not under its own identity"));
  EXPECT_TRUE(host_->log().ContainsFragment("dropped call 'SaveToServer' from peer 1 to view 1: not one whole record"));
  EXPECT_TRUE(host_->log().ContainsFragment(
      "dropped call 'RequestLoadFromServer' from peer 1 to view 1: the key is not under its own identity"));
  // Its own record, but sent past the host to the other peers.
  On(*client_, [&] { view->RPC(PlayerSave::kSaveToServer, RpcTarget::Others, clientUid + "^Bo^|||^^0^8,1,8^sandbox^5^5^5^"); });
  Step(3);
  EXPECT_TRUE(
      host_->log().ContainsFragment("dropped call 'SaveToServer' from peer 1 to view 1: a record call goes to the host only"));
  EXPECT_FALSE(HasKeyWithPrefix(*host_, "POS" + clientUid));

  // Its own record it may write and read back; the answer goes to it alone. Where it stands,
  // what it holds and its health come from the host's copy of its body, not from its word.
  send(PlayerSave::kSaveToServer, clientUid + "^Bo^FL2,|1,|-1,|-1,^^0^3,1,3^sandbox^50^40^30000^");
  Step(3);
  const std::string clientKey = PlayerSave::SaveKey(clientUid, "sandbox", "", "Bo");
  CharacterSystem* body = BodyOnHost("1");
  ASSERT_TRUE(body);
  const Vec3 at = body->transform().position();
  EXPECT_NE(Get(*host_, "POS" + clientKey), "3,1,3");
  EXPECT_EQ(Get(*host_, "ITEM_" + clientKey).find("FL2"), std::string::npos) << "no rifle from the client's say";
  EXPECT_EQ(host_->system<Prefs>().store().GetInt("HEALTH" + clientKey), body->HP);
  CharacterSystem* mine = Playing(*client_);
  ASSERT_TRUE(mine);
  On(*client_, [&] { Fendrel::playerSave()->LoadPlayer(mine); });
  Step(3);
  EXPECT_NEAR(mine->transform().position().x, at.x, 0.1f);  // the record brings it where the host has it
  EXPECT_NEAR(mine->transform().position().z, at.z, 0.1f);

  // A spawn request with another player's identity gets no body (and no record): the client
  // already plays one, and a peer plays one character at a time.
  On(*client_, [&] {
    Fendrel::playerManager()->gameObject().GetComponent<NetworkView>()->RPC(
        PlayerManager::kRequestSpawnRpc, RpcTarget::Server, std::string("1"), hostUid, std::string("Eve"), std::string(),
        int32_t(0), std::string(), int32_t(-1));
  });
  Step(3);
  EXPECT_TRUE(
      host_->log().ContainsFragment("dropped call 'RequestSpawn' from peer 1 to view 1: the peer already has a character"));
  EXPECT_EQ(On(*host_, [] { return World::Current()->FindObjectsOfType<CharacterSystem>().size(); }), 2u);
}

TEST_F(SaveNetworkTest, AClientWithTheHostsIdentityPlaysWithoutRecords) {
  // The client is a second copy of the host's installation: same store, same identity.
  client_.reset();
  test::TempDir shared;
  std::string error;
  {
    auto store = KeyValueStore::Open(shared.File("prefs.db"), error);
    ASSERT_TRUE(store) << error;
    store->SetString("UID", Uid(*host_));
    ASSERT_TRUE(store->Save());
  }
  client_ = MakeWorld("client1", RepositoryContent(), shared.File("prefs.db"));
  ASSERT_EQ(Uid(*client_), Uid(*host_));
  HostTheSandbox();
  Join();
  CharacterSystem* mine = Playing(*client_);
  ASSERT_TRUE(mine) << "the client still plays";
  EXPECT_TRUE(host_->log().ContainsFragment("for peer 1: it is the host's"));
  EXPECT_TRUE(host_->log().Contains("Peer 1 plays without saved records."));
  On(*client_, [&] { Fendrel::playerSave()->SavePlayer(mine); });
  Step(3);
  EXPECT_TRUE(host_->log().ContainsFragment(
      "dropped call 'SaveToServer' from peer 1 to view 1: the record is not under its own identity"));
  EXPECT_FALSE(HasKeyWithPrefix(*host_, "POS" + Uid(*host_) + "_sandbox__Bo"));
  client_.reset();  // before its store's folder goes
}

TEST_F(SaveNetworkTest, OnlyTheHostRestoresAndSavesPlacedObjectsAndTheClientsSeeThem) {
  KeyValueStore& hostStore = host_->system<Prefs>().store();
  hostStore.SetString("sandboxOBJID", "FL4,");
  hostStore.SetString("sandboxOBJUID", "box-1,");
  hostStore.SetString("sandboxOBJPOS", "4,0,-4|");
  hostStore.SetString("sandboxOBJROT", "0,0,0,2|");  // not unit length: the next save writes it anew
  HostTheSandbox();
  Join();
  auto placed = [](World& w) {
    World::Scope s(w);
    return w.FindObjectsOfType<ObjectPlacing>();
  };
  ASSERT_EQ(placed(*host_).size(), 1u);
  EXPECT_EQ(placed(*host_)[0]->ItemUID, "box-1");
  ASSERT_EQ(placed(*client_).size(), 1u) << "the host's creation reaches the client";
  EXPECT_TRUE(math::NearlyEqual(placed(*client_)[0]->transform().position(), Vec3(4, 0, -4)));
  Step(240);  // four seconds: the host saves, the client does not
  EXPECT_EQ(hostStore.GetString("sandboxOBJUID"), "box-1,");
  EXPECT_EQ(hostStore.GetString("sandboxOBJROT"), "0,0,0,1|");
  EXPECT_FALSE(HasKeyWithPrefix(*client_, "sandboxOBJ"));
}

TEST_F(SaveNetworkTest, ALateJoinerSeesTheHostsBodyWithItsIdAndHitPoints) {
  HostTheSandbox();
  CharacterSystem* hostBody = Playing(*host_);
  ASSERT_TRUE(hostBody);
  On(*host_, [&] { hostBody->HP = 77; });
  Step(30);  // the host's body has played a while before anyone joins
  Join();
  CharacterSystem* copy = nullptr;
  for (CharacterSystem* c : On(*client_, [] { return World::Current()->FindObjectsOfType<CharacterSystem>(); }))
    if (c != Playing(*client_)) copy = c;
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->ID, "0");
  EXPECT_EQ(copy->HP, 77);
  EXPECT_TRUE(copy->UserID.empty()) << "the account identity stays on the host";
  EXPECT_EQ(Playing(*client_)->ID, "1");
}

}  // namespace
}  // namespace gorrim
