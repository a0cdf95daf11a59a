/*
 * Keeps play records and the catalog of created characters in a key-value store. Saving turns a
 * living body into a record, loading writes a record back onto a body; a host or a game outside a
 * session works on the store directly, while a client sends its record to the host or asks for it
 * by remote call. The host binds each peer to one identity, and both record calls are held against
 * that binding. An identity has to be resolved before anything is saved, since a save without one
 * is skipped.
 */
#include "game/save/PlayerSave.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/Prefs.h"
#include "game/characters/CharacterLiving.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/core/SessionIdentity.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemText.h"
#include "game/save/SaveText.h"

namespace gorrim {

namespace {

// Store keys. The first five are joined to the save key with "_", the others without.
constexpr std::string_view kPlayerPrefix = "PLAYER_";
constexpr std::string_view kNamePrefix = "NAME_";
constexpr std::string_view kCharacterKeyPrefix = "CHARACTERKEY_";
constexpr std::string_view kItemPrefix = "ITEM_";
constexpr std::string_view kEquipPrefix = "EQUIP_";
// For a save key "a_b" this gives "FPSINDEXa_b", where the prefix above gives "EQUIP_a_b".
// Changing either form would cut off the records already stored.
constexpr std::string_view kFpsIndexPrefix = "FPSINDEX";
constexpr std::string_view kPositionPrefix = "POS";
constexpr std::string_view kLevelNamePrefix = "LEVELNAME";
constexpr std::string_view kFoodPrefix = "FOOD";
constexpr std::string_view kWaterPrefix = "WATER";
constexpr std::string_view kHealthPrefix = "HEALTH";
// 13 bytes. Storable measures with it, so a longer record prefix added above has to take its place
// here.
constexpr std::string_view kLongestPrefix = kCharacterKeyPrefix;

constexpr std::string_view kUidKey = "UID";
constexpr std::string_view kPlayersKey = "PLAYERS";
constexpr std::string_view kCharactersKey = "CHARACTERS";
constexpr std::string_view kCharacterNamePrefix = "CHARACTER_";
constexpr std::string_view kCharacterIndexPrefix = "CharacterIndex_";

std::string Key(std::string_view prefix, std::string_view k) {
  std::string key(prefix);
  key.append(k);
  return key;
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------

void PlayerSave::OnStart() {
  netView_ = gameObject().GetComponent<NetworkView>();
  ResolveIdentity();
}

// Fills in the identity once: one already set stays, else the stored one is used, and only an
// empty store leads to a new one. Repeated calls change nothing, so OnStart and each local spawn
// can both make them.
void PlayerSave::ResolveIdentity() {
  SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>();
  if (!gm || !gm->UserID.empty()) return;
  world().log().Info("UID is not assigned");
  gm->UserID = prefs::GetString(kUidKey);
  if (gm->UserID.empty()) {
    gm->UserID = GetUniqueID();
    prefs::SetString(kUidKey, gm->UserID);
    // The identity names every record this installation makes: it must outlast a crash
    // from the first minute on.
    Flush(std::string(kUidKey));
    world().log().Info("UID is generated " + gm->UserID);
  } else {
    world().log().Info("UID is " + gm->UserID);
  }
}

// True for a host and for a game outside a session; only a client leaves the records to another
// device.
bool PlayerSave::Authoritative() const { return !world().system<Network>().isClient(); }

// Asks for everything set so far to be written; the key only names the record in the log. False
// means that the values are set but not yet on disk.
bool PlayerSave::Flush(const std::string& key) {
  if (prefs::Save()) return true;
  world().log().Error("The save of " + item_text::Clip(key) + " is not on disk yet; it is kept and written with the next save.");
  return false;
}

// ---- the list of identities --------------------------------------------------------------

bool PlayerSave::PlayersRegister(const std::string& uid) {
  // The list ends in a comma: adding "c" to "a,b," gives "a,b,c,", and the empty piece after the
  // last comma is skipped. The result is false for an identity already listed as well as for a
  // list the store refuses.
  const std::string list = prefs::GetString(kPlayersKey);
  for (std::string_view entry : item_text::Split(list, ','))
    if (!entry.empty() && entry == uid) return false;
  return prefs::SetString(kPlayersKey, list + uid + ",");
}

// ---- records -----------------------------------------------------------------------------

bool PlayerSave::Storable(const PlayerSaveData& r, const std::string& key) const {
  const size_t bytes = r.UID.size() + r.ItemData.size() + r.EquipData.size() + r.PlayerName.size() + r.CharacterKey.size() +
                       r.Position.size() + r.LevelName.size();
  if (bytes > kMaxRecordBytes) {
    world().log().Error(fmt::format("Refused the save of {}: the record holds {} bytes, at most {} are kept.",
                                    item_text::Clip(key), bytes, kMaxRecordBytes));
    return false;
  }
  // One test covers all eleven keys of a record: if the longest prefix and the save key fit
  // together, so do the shorter ones.
  if (kLongestPrefix.size() + key.size() > KeyValueStore::kMaxKeyBytes) {
    world().log().Error(fmt::format("Refused the save of {}: its save key is {} bytes long, at most {} fit a store key.",
                                    item_text::Clip(key), key.size(), KeyValueStore::kMaxKeyBytes - kLongestPrefix.size()));
    return false;
  }
  return true;
}

bool PlayerSave::WriteData(const PlayerSaveData& r) {
  // The level in the key is the one active now, not r.LevelName, so DeleteSave can leave that
  // field empty and still reach the current level's record.
  const std::string k = SaveKey(r.UID, world().activeSceneName(), r.CharacterKey, r.PlayerName);
  // Checked whole before the first key is set: a refusal halfway would leave a record mixed
  // from two saves.
  if (!Storable(r, k)) return false;
  prefs::SetString(Key(kPlayerPrefix, k), r.UID);
  prefs::SetString(Key(kNamePrefix, k), r.PlayerName);
  prefs::SetString(Key(kCharacterKeyPrefix, k), r.CharacterKey);
  prefs::SetString(Key(kItemPrefix, k), r.ItemData);
  prefs::SetString(Key(kEquipPrefix, k), r.EquipData);
  prefs::SetInt(Key(kFpsIndexPrefix, k), r.FPSItemIndex);
  prefs::SetString(Key(kPositionPrefix, k), r.Position);
  prefs::SetString(Key(kLevelNamePrefix, k), r.LevelName);
  prefs::SetInt(Key(kFoodPrefix, k), r.Food);
  prefs::SetInt(Key(kWaterPrefix, k), r.Water);
  prefs::SetInt(Key(kHealthPrefix, k), r.Health);
  // One write to disk for all eleven values. False from this method means a refused record or a
  // failed write, and only in the second case have the stored values changed.
  if (!Flush(k)) return false;
  world().log().Debug("Saved the player record " + item_text::Clip(k) + " at " + r.Position);
  return true;
}

// A record never written is no error: it comes back with empty texts and no vitals, which
// ApplyPlayerData recognises. The prefixes have to match those in WriteData one for one.
PlayerSaveData PlayerSave::ReadData(const std::string& k) const {
  PlayerSaveData r;
  r.UID = prefs::GetString(Key(kPlayerPrefix, k));
  r.PlayerName = prefs::GetString(Key(kNamePrefix, k));
  r.CharacterKey = prefs::GetString(Key(kCharacterKeyPrefix, k));
  r.ItemData = prefs::GetString(Key(kItemPrefix, k));
  r.EquipData = prefs::GetString(Key(kEquipPrefix, k));
  r.FPSItemIndex = prefs::GetInt(Key(kFpsIndexPrefix, k));
  r.Position = prefs::GetString(Key(kPositionPrefix, k));
  r.LevelName = prefs::GetString(Key(kLevelNamePrefix, k));
  r.Food = prefs::GetInt(Key(kFoodPrefix, k));
  r.Water = prefs::GetInt(Key(kWaterPrefix, k));
  r.Health = prefs::GetInt(Key(kHealthPrefix, k));
  return r;
}

void PlayerSave::SavePlayer(CharacterSystem* character) {
  SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>();
  // Without an identity the record would belong to nobody, so nothing is saved until
  // ResolveIdentity has run.
  if (!gm || !character || gm->UserID.empty()) return;
  // A body on its way out (dead, caught, removed this frame) is not the player's progress:
  // its death already reset the record, and saving it now would bring the death back. A
  // client learns its body's death from the hit points the host sends (0) before the body
  // goes.
  if (!character->isAlive || character->HP <= 0 || character->gameObject().destroyPending()) return;
  PlayerSaveData r;
  r.UID = gm->UserID;
  if (CharacterInventory* inv = CharacterInventory::Of(character)) {
    r.ItemData = inv->GetItemDataText();
    r.EquipData = inv->GenStickerTextData();
    r.FPSItemIndex = inv->GetCollectorFPSindex();
  }
  // Name from the game manager, character key from the body: LoadPlayer builds its key from the
  // same two sources, and a change on one side alone would leave the record unfound.
  r.PlayerName = gm->UserName;
  r.CharacterKey = character->CharacterKey;
  r.Position = save_text::FormatVector(character->transform().position());
  r.LevelName = world().activeSceneName();
  if (const auto* living = character->gameObject().GetComponent<CharacterLiving>()) {
    r.Food = living->Hungry;
    r.Water = living->Water;
  }
  r.Health = character->HP;
  if (Authoritative()) {
    PlayersRegister(r.UID);
    WriteData(r);
    return;
  }
  // A client keeps no play records of its own: the host's store holds them.
  if (!netView_) return;
  if (auto text = PlayerSaveDataText(r)) {
    // In SaveToServer the host puts its own items, position and vitals in place of these, so what
    // it keeps of this text is the identity, the names and the character key.
    netView_->RPC(kSaveToServer, RpcTarget::Server, *text);
  } else {
    world().log().Error("The record of " + item_text::Clip(r.PlayerName) +
                        " cannot be sent: a name holds \"^\" or the record is larger than 64 KiB.");
  }
}

void PlayerSave::LoadPlayer(CharacterSystem* character) {
  SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>();
  if (!gm || !character) return;
  // Set before the request goes out, because ReceiveFromServer applies the answer to
  // MainCharacter.
  MainCharacter = character;
  const std::string k = SaveKey(gm->UserID, world().activeSceneName(), character->CharacterKey, gm->UserName);
  if (Authoritative()) {
    ApplyPlayerData(ReadData(k), character);
  } else if (netView_) {
    // The answer comes later, so on a client the character is not loaded yet when this method
    // returns.
    netView_->RPC(kRequestLoadFromServer, RpcTarget::Server, k);
  }
}

void PlayerSave::InstantiateCharacter(CharacterSystem* character, const std::string& hasKey) {
  world().log().Info("Instantiat Character save : " + hasKey);
  if (!character || !Authoritative()) return;  // a client's copy gets the record through "ApplyData"
  const PlayerSaveData r = ReadData(hasKey);
  ApplyPlayerData(r, character);
  NetworkView* view = character->networkViewer.get();
  if (!view || !world().system<Network>().isServer()) return;
  // The others get the text of the very record applied here. If the record has no text form
  // nothing is sent, but the host's copy keeps what it was given.
  if (auto text = PlayerSaveDataText(r)) view->RPC(CharacterSystem::kApplyDataRpc, RpcTarget::Others, *text);
}

// The order counts. Starter items come first so that stored ones can follow, the items must be in
// place before the held one is looked up among them, and InitializeData runs last, on the finished
// state. A character without an inventory is left unchanged.
void PlayerSave::ApplyPlayerData(const PlayerSaveData& r, CharacterSystem* character) {
  if (!character) return;
  CharacterInventory* inv = CharacterInventory::Of(character);
  if (!inv) return;
  inv->SetupStarterItem();
  // A record never written holds no item texts: the starter items stay as they are.
  if (!r.ItemData.empty()) inv->SetItemsFromText(r.ItemData);
  if (!r.EquipData.empty()) inv->UpdateOtherInventory(r.EquipData);
  // The index is tested against the items present now: with 4 items, 0 to 3 are equipped, while -1
  // or 4 is passed over.
  if (r.FPSItemIndex >= 0 && r.FPSItemIndex < static_cast<int32_t>(inv->Items.size()))
    inv->EquipItemByCollector(inv->Items[static_cast<size_t>(r.FPSItemIndex)]);

  const std::vector<std::string_view> parts = item_text::Split(r.Position, ',');
  // The empty position of a record never written has fewer than three parts, so the character
  // stays where it was spawned.
  if (parts.size() >= 3)
    character->transform().SetPosition(Vec3(save_text::ParseFloatOrZero(parts[0]), save_text::ParseFloatOrZero(parts[1]),
                                            save_text::ParseFloatOrZero(parts[2])));

  character->HP = r.Health;
  auto* living = character->gameObject().GetComponent<CharacterLiving>();
  if (living) {
    living->Hungry = r.Food;
    living->Water = r.Water;
  }
  // No vitals at all: a record never written, or one reset by a death. A record with hit
  // points 0 but food or water left keeps its 0.
  if (r.Health <= 0 && r.Food <= 0 && r.Water <= 0) {
    // Goes by the record, not the body, and overrides the zeros copied just above.
    character->HP = character->HPmax;
    if (living) {
      living->Hungry = living->HungryMax;
      living->Water = living->WaterMax;
    }
  }
  character->InitializeData();
}

void PlayerSave::ApplyPlayerData(const PlayerSaveData& r) { ApplyPlayerData(r, MainCharacter.get()); }

void PlayerSave::ReceiveDataAndApply(const std::string& datatext, CharacterSystem* character) {
  std::optional<PlayerSaveData> r = GetSaveDataFromText(datatext);
  if (!r) {
    world().log().Warning(
        fmt::format("Refused a saved record: it needs exactly {} parts separated by \"^\" and at most {} bytes "
                    "(\"{}\").",
                    kRecordParts, kMaxRecordBytes, item_text::Clip(datatext, 60)));
    // Nothing has been applied at this point, so the character keeps the state it had.
    return;
  }
  ApplyPlayerData(*r, character);
}

// Removes no keys: it overwrites the record with one that has no items, position or vitals, which
// ApplyPlayerData treats like one never written. In the local store this reaches the current
// level's record only; those of other levels stay.
void PlayerSave::DeleteSave(const std::string& userID, const std::string& characterKey, const std::string& userName) {
  if (userID.empty()) return;
  PlayerSaveData r;
  r.UID = userID;
  r.PlayerName = userName;
  r.CharacterKey = characterKey;
  if (Authoritative()) {
    PlayersRegister(userID);
    WriteData(r);
    return;
  }
  if (!netView_) return;
  if (auto text = PlayerSaveDataText(r)) netView_->RPC(kSaveToServer, RpcTarget::Server, *text);
}

void PlayerSave::DeleteSave() {
  if (SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>()) DeleteSave(gm->UserID, gm->CharacterKey, gm->UserName);
}

// ---- character catalog -------------------------------------------------------------------

bool PlayerSave::StoreCharacter(const CharacterSaveData& c) {
  // A key with "," could never be listed in "CHARACTERS", and an empty one names nobody.
  if (c.CharacterKey.empty() || c.CharacterKey.find(',') != std::string::npos) return false;
  const std::string nameKey = Key(kCharacterNamePrefix, c.CharacterKey);
  // A stored name marks the key as taken. AddCharacter relies on this refusal to draw another key.
  if (prefs::HasKey(nameKey)) return false;
  const std::string indexKey = Key(kCharacterIndexPrefix, c.CharacterKey);
  // The index key has the longer prefix, 15 bytes against 10, so its length is tested before the
  // name is written.
  if (indexKey.size() > KeyValueStore::kMaxKeyBytes || !prefs::SetString(nameKey, c.PlayerName)) return false;
  if (!prefs::SetInt(indexKey, c.CharacterIndex)) {
    // Takes the name back, or half an entry would go on holding the key.
    prefs::DeleteKey(nameKey);
    return false;
  }
  return true;
}

// Stores the entry under its own key but does not list it in "CHARACTERS"; AddCharacter does that.
// The result speaks for the store only, as a failed disk write is just logged.
bool PlayerSave::SaveCharacter(const CharacterSaveData& c) {
  if (!StoreCharacter(c)) return false;
  Flush(Key(kCharacterNamePrefix, c.CharacterKey));
  return true;
}

std::optional<std::string> PlayerSave::CharacterName(std::string_view typed) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  size_t chars = 0;
  for (char ch : typed) {
    const auto b = static_cast<unsigned char>(ch);
    // Tabs are trimmed at the ends but refused inside, being control characters. "^" separates the
    // parts of a record's text and would break it.
    if (b < 0x20 || b == 0x7f || ch == '^') return std::nullopt;
    // Counts UTF-8 characters, not bytes: "é" is 0xC3 0xA9, and since 0xA9 & 0xC0 is 0x80 the
    // second byte adds nothing, giving 1.
    chars += (b & 0xC0) != 0x80;  // continuation bytes belong to the character before
  }
  // A text of blanks alone is empty after trimming and is refused here.
  if (chars == 0 || chars > kMaxCharacterNameChars) return std::nullopt;
  return std::string(typed);
}

std::optional<CharacterSaveData> PlayerSave::AddCharacter(std::string_view typed, int32_t presetIndex) {
  std::optional<std::string> name = CharacterName(typed);
  if (!name) {
    world().log().Warning(fmt::format("No character was created: \"{}\" is not a name (1 to {} characters, no \"^\").",
                                      item_text::Clip(typed, 64), kMaxCharacterNameChars));
    return std::nullopt;
  }
  CharacterSaveData c{*name, GetUniqueID(), presetIndex};
  // Identities are drawn from the clock and a random number; one the catalog already holds
  // is drawn again.
  for (int tries = 0; !StoreCharacter(c); ++tries) {
    // StoreCharacter also fails when the store takes no more, which no new key would cure, so the
    // loop needs an end: the first key and 16 redraws make 17 attempts.
    if (tries == 16) {
      world().log().Error("No character was created: no free character key could be drawn.");
      return std::nullopt;
    }
    c.CharacterKey = GetUniqueID();
  }
  const std::string list = prefs::GetString(kCharactersKey);
  // The entry is stored before its key is listed, and a failure here takes both values back, so a
  // refused character leaves nothing behind. The list grows from "k1" to "k1,k2".
  if (!prefs::SetString(kCharactersKey, list.empty() ? c.CharacterKey : list + "," + c.CharacterKey)) {
    prefs::DeleteKey(Key(kCharacterNamePrefix, c.CharacterKey));
    prefs::DeleteKey(Key(kCharacterIndexPrefix, c.CharacterKey));
    world().log().Error("No character was created: the catalog is full.");
    return std::nullopt;
  }
  Flush(std::string(kCharactersKey));
  world().log().Info(fmt::format("Created the character {} ({}, preset {})", c.PlayerName, c.CharacterKey, c.CharacterIndex));
  return c;
}

CharacterSaveData PlayerSave::LoadCharacter(const std::string& key) const {
  const std::string nameKey = Key(kCharacterNamePrefix, key);
  // The name decides whether a character exists. An unknown key gives an entry with an empty name,
  // which LoadAllCharacters leaves out.
  if (!prefs::HasKey(nameKey)) return {};
  return CharacterSaveData{prefs::GetString(nameKey), key, prefs::GetInt(Key(kCharacterIndexPrefix, key))};
}

std::vector<CharacterSaveData> PlayerSave::LoadAllCharacters() const {
  std::vector<CharacterSaveData> out;
  // Held in a variable because the entries of the loop are views into this text.
  const std::string list = prefs::GetString(kCharactersKey);
  for (std::string_view entry : item_text::Split(list, ',')) {
    if (entry.empty()) continue;
    CharacterSaveData c = LoadCharacter(std::string(entry));
    if (!c.PlayerName.empty()) out.push_back(std::move(c));
  }
  return out;
}

void PlayerSave::RemoveCharacter(const CharacterSaveData& c) {
  const std::string stored = prefs::GetString(kCharactersKey);  // the entries are views into it
  std::string list;
  for (std::string_view entry : item_text::Split(stored, ','))
    if (!entry.empty() && entry != c.CharacterKey) list.append(",").append(entry);
  prefs::SetString(kCharactersKey, list);
  prefs::DeleteKey(Key(kCharacterNamePrefix, c.CharacterKey));
  prefs::DeleteKey(Key(kCharacterIndexPrefix, c.CharacterKey));
  if (SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>()) DeleteSave(gm->UserID, c.CharacterKey, c.PlayerName);
  // DeleteSave writes to disk only when it stores a record here, so the changed catalog needs a
  // write of its own.
  Flush(std::string(kCharactersKey));
}

// ---- identities of the clients (host) ----------------------------------------------------

std::string PlayerSave::PeerIdentity(int peer) const {
  // Peer 0 is the host, whose identity is kept by the game manager and not in the map.
  if (peer == 0) {
    const SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>();
    return gm ? gm->UserID : std::string();
  }
  auto it = peerIdentities_.find(peer);
  // Empty means that nothing is bound, and the record checks then refuse the peer.
  return it == peerIdentities_.end() ? std::string() : it->second;
}

bool PlayerSave::BindPeerIdentity(int peer, const std::string& uid) {
  // The host is not entered in the map; it may only name its own identity or none.
  if (peer == 0) return uid == PeerIdentity(0) || uid.empty();
  auto refuse = [&](std::string_view why) {
    world().log().Warning(fmt::format("Refused the identity \"{}\" for peer {}: {}.", item_text::Clip(uid, 64), peer, why));
    return false;
  };
  if (auto it = peerIdentities_.find(peer); it != peerIdentities_.end())
    return it->second == uid ? true : refuse("it plays as another identity");
  // Accepted without an entry: the peer may play without records and can still bind an identity
  // later.
  if (uid.empty()) return true;
  // This also keeps out "," and "_", which separate the entries of "PLAYERS" and end the identity
  // inside a save key.
  if (!ValidIdentity(uid)) return refuse("an identity is letters, digits and \"-\", at most 64");
  if (uid == PeerIdentity(0)) return refuse("it is the host's");
  for (const auto& [other, id] : peerIdentities_)
    if (id == uid) return refuse(fmt::format("peer {} plays with it", other));
  peerIdentities_[peer] = uid;
  return true;
}

// Frees the identity, so the same player can return under another peer number.
void PlayerSave::OnPlayerDisconnected(const int& peer) { peerIdentities_.erase(peer); }

// Bindings of an earlier session must not pass to new peers that happen to get the same numbers.
void PlayerSave::OnServerInitialized() { peerIdentities_.clear(); }

// ---- remote calls ------------------------------------------------------------------------

namespace {

constexpr const char* kToHostOnly = "a record call goes to the host only";
constexpr const char* kNotWhole = "not one whole record (11 parts separated by \"^\", at most 64 KiB)";
constexpr const char* kNotOwnRecord = "the record is not under its own identity";
constexpr const char* kNotOwnKey = "the key is not under its own identity";

// The "_" has to follow directly, or one identity could reach into a longer one: for "ab" the key
// "ab_x" passes, while "abc_x" and plain "ab" do not. An empty identity owns no key.
bool UnderIdentity(std::string_view key, std::string_view uid) {
  return !uid.empty() && key.size() > uid.size() && key.substr(0, uid.size()) == uid && key[uid.size()] == '_';
}

}  // namespace

const char* PlayerSave::CheckSaveToServer(const std::string& text, const MessageInfo& info) {
  if (!info.toServer()) return kToHostOnly;
  std::optional<PlayerSaveData> r = GetSaveDataFromText(text);
  if (!r) return kNotWhole;
  const std::string own = PeerIdentity(info.sender);
  // The test for an empty identity comes first, because an unbound peer could otherwise match a
  // record whose UID is empty too.
  return own.empty() || r->UID != own ? kNotOwnRecord : nullptr;
}

const char* PlayerSave::CheckRequestLoadFromServer(const std::string& key, const MessageInfo& info) {
  if (!info.toServer()) return kToHostOnly;
  return UnderIdentity(key, PeerIdentity(info.sender)) ? nullptr : kNotOwnKey;
}

// The network layer runs the checks above before these handlers; the handlers repeat them,
// so that a call made here on the host itself is held to the same rule.
void PlayerSave::SaveToServer(std::string text, const MessageInfo& info) {
  if (!world().system<Network>().isServer()) return;
  if (const char* why = CheckSaveToServer(text, info)) {
    world().log().Warning(fmt::format("Refused \"SaveToServer\" from peer {}: {}.", info.sender, why));
    return;
  }
  const std::string own = PeerIdentity(info.sender);
  // The check above has parsed this same text, so a value is present and is used below without a
  // test.
  std::optional<PlayerSaveData> r = GetSaveDataFromText(text);
  // Where the player stands, what it holds, its health, food and water are the host's: the
  // record keeps them from the host's copy of the player's body, not from the client's word.
  CharacterSystem* body = CharacterSystem::OfPeer(world(), info.sender);
  // With no body on the host there is nothing to take the values from, so the client's own figures
  // are not stored either.
  if (!body) {
    world().log().Warning(fmt::format("Refused \"SaveToServer\" from peer {}: it plays no character here.", info.sender));
    return;
  }
  if (CharacterInventory* inv = CharacterInventory::Of(body)) {
    r->ItemData = inv->GetItemDataText();
    r->EquipData = inv->GenStickerTextData();
    r->FPSItemIndex = inv->GetCollectorFPSindex();
  } else {
    // A body without an inventory gets the record's default values, so that the items the client
    // sent are not kept.
    r->ItemData = PlayerSaveData{}.ItemData;
    r->EquipData = PlayerSaveData{}.EquipData;
    r->FPSItemIndex = PlayerSaveData{}.FPSItemIndex;
  }
  r->Position = save_text::FormatVector(body->transform().position());
  if (const auto* living = body->gameObject().GetComponent<CharacterLiving>()) {
    r->Food = living->Hungry;
    r->Water = living->Water;
  }
  r->Health = body->HP;
  PlayersRegister(own);
  // The key takes the host's active level, whatever level name the record carries.
  WriteData(*r);
}

void PlayerSave::RequestLoadFromServer(std::string key, const MessageInfo& info) {
  if (!world().system<Network>().isServer()) return;
  if (const char* why = CheckRequestLoadFromServer(key, info)) {
    world().log().Warning(fmt::format("Refused \"RequestLoadFromServer\" from peer {}: {}.", info.sender, why));
    return;
  }
  if (!netView_) return;
  // Only the asking peer gets the answer. A key never saved reads as an empty record, with which
  // the client keeps its starter items and gets full vitals.
  if (auto text = PlayerSaveDataText(ReadData(key))) netView_->RPC(kReceiveFromServer, info.sender, *text);
}

// If MainCharacter is null by the time the answer arrives, ApplyPlayerData returns without doing
// anything.
void PlayerSave::ReceiveFromServer(std::string text) { ReceiveDataAndApply(text, MainCharacter.get()); }

}  // namespace gorrim
