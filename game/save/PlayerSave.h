#pragma once
// The player save store: per player identity, level, character and player name, what a
// character carries (items, attachments, the item in view), where it stood and its food,
// water and hit points; the device's player identity (made once per installation); the list
// of identities that have saved ("PLAYERS"); and the catalog of saved characters.
//
// A record lives under eleven keys built from its save key K (SaveKey: identity "_" level
// "_" character key "_" player name) and travels between peers as one line of text: the
// eleven fields joined by "^" (docs/save.md). Numbers in texts are written and read with "."
// as the decimal point whatever the machine's locale, so a store moves between machines.
//
// Offline every operation works on the local store. In network play the host owns the
// store: a client sends its records ("SaveToServer") and asks for them
// ("RequestLoadFromServer"); the host answers the asking peer only ("ReceiveFromServer") and
// forwards a spawned character's record to the other peers through the character
// ("ApplyData"). The host binds each client to the identity the client spawned with (one
// identity per connected peer, and never the host's); a client may write and read only
// records under its own identity, anything else is refused with a log line.
//
// A save (WriteData) writes its keys in one store transaction, on disk when it returns true.
// A record or text that cannot be stored whole is refused whole: nothing is half written or
// half applied.
//
// Published in the registry as Fendrel::playerSave() (registered as "PlayerSave"); it sits
// on the session manager's object, whose network identity carries its remote calls.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/CharacterRecords.h"
#include "game/save/CharacterSaveData.h"
#include "game/save/PlayerSaveData.h"

namespace gorrim {

class CharacterSystem;
class NetworkView;

class PlayerSave : public Component, public CharacterRecords {
 public:
  static constexpr RemoteCall kSaveToServer{"SaveToServer", RpcFrom::Any};
  static constexpr RemoteCall kRequestLoadFromServer{"RequestLoadFromServer", RpcFrom::Any};
  static constexpr RemoteCall kReceiveFromServer{"ReceiveFromServer", RpcFrom::Host};

  // A record text has exactly this many "^"-separated parts.
  static constexpr size_t kRecordParts = 11;
  // Largest record text (and largest record, its fields added up) that is stored or
  // applied; larger ones are refused whole. It is also the longest string a remote call
  // carries, so every record that can be stored can be sent.
  static constexpr size_t kMaxRecordBytes = 64 * 1024;
  // Longest player identity accepted from a peer.
  static constexpr size_t kMaxIdentityBytes = 64;

  // The character last passed to LoadPlayer: the target of records received from the host.
  Ref<CharacterSystem> MainCharacter;

  // A new player identity: three upper-case hexadecimal numbers joined by "-" (seconds
  // since 1970-01-01 08:00 UTC, run time in microseconds, a random number below 10^9).
  static std::string GetUniqueID();
  // identity "_" level "_" character key "_" player name.
  static std::string SaveKey(std::string_view uid, std::string_view level, std::string_view characterKey,
                             std::string_view playerName);
  // Whether `uid` can name a player: 1 to kMaxIdentityBytes letters, digits and "-" (never
  // "_", which separates the parts of a save key).
  static bool ValidIdentity(std::string_view uid);

  // Fills the session's UserID, once: the identity stored under "UID", or a new one that is
  // stored at once. Runs at first-frame set-up, and earlier when a character spawns before
  // it (a level whose session starts in play), so that no record is made without identity.
  void ResolveIdentity();
  // Adds `uid` to "PLAYERS" unless it is there; true when added.
  bool PlayersRegister(const std::string& uid);
  // Saves the character's state (offline and host: the local store; client: to the host).
  void SavePlayer(CharacterSystem* character);
  // Restores the character's state from the store (client: asks the host).
  void LoadPlayer(CharacterSystem* character);
  // Restores a freshly spawned character from the record under `hasKey` (offline and host);
  // the host forwards the record to the other peers.
  void InstantiateCharacter(CharacterSystem* character, const std::string& hasKey);
  // Writes the eleven keys of the record under the save key for the loaded level, in one
  // transaction. False (logged, nothing written) when the record is too large or its keys
  // too long, or when the store could not write it to disk (it then stays pending and goes
  // with the next save).
  bool WriteData(const PlayerSaveData& playersave);
  // The record under `hasKey`; missing strings read empty and missing numbers 0.
  PlayerSaveData ReadData(const std::string& hasKey) const;

  // The record as one line; absent when a field holds "^" or the line would exceed
  // kMaxRecordBytes (it could not be read back whole).
  static std::optional<std::string> PlayerSaveDataText(const PlayerSaveData& playersave);
  // The record of a line; absent (refused whole) unless it has exactly kRecordParts parts
  // and at most kMaxRecordBytes. Numbers that do not parse read 0.
  static std::optional<PlayerSaveData> GetSaveDataFromText(std::string_view dataText);

  // Puts a record onto a character: starter items then the saved items, attachments and
  // item in view, the position (when it has three parts), hit points, food and water (all
  // full when the record holds no vitals), then InitializeData. Nothing without a character
  // or inventory.
  void ApplyPlayerData(const PlayerSaveData& playersave, CharacterSystem* character);
  void ApplyPlayerData(const PlayerSaveData& playersave);
  // Decodes a record line and applies it; a refused line changes nothing (logged).
  void ReceiveDataAndApply(const std::string& datatext, CharacterSystem* character) override;

  // Resets the record of that identity, character and name in the loaded level (starter
  // items and full vitals at the next spawn). Nothing for an empty identity.
  void DeleteSave(const std::string& userID, const std::string& characterKey, const std::string& userName) override;
  // The record of the session's player.
  void DeleteSave();

  // --- character catalog ---
  // Stores a new saved character (name and preset index under its key); false, changing
  // nothing, when the key is empty or already taken. The catalog list "CHARACTERS" is not
  // changed here.
  bool SaveCharacter(const CharacterSaveData& character);
  // The saved character under `key`; no name, no key and index 0 when there is none.
  CharacterSaveData LoadCharacter(const std::string& key) const;
  // The characters listed in "CHARACTERS" that have a name, in list order.
  std::vector<CharacterSaveData> LoadAllCharacters() const;
  // Takes the character out of the list and the catalog and resets its record.
  void RemoveCharacter(const CharacterSaveData& character);
  // Longest player name a created character may have, in characters (UTF-8 code points).
  static constexpr size_t kMaxCharacterNameChars = 24;
  // The name a player typed, without blanks at either end, when a character can carry it:
  // 1 to kMaxCharacterNameChars characters, no control character and no "^" (which
  // separates the fields of a record line); absent otherwise.
  static std::optional<std::string> CharacterName(std::string_view typed);
  // Enters a newly created character into the catalog: gives it a key of its own (made
  // like a player identity, never one the catalog holds), stores its name and preset index
  // under it and appends the key to "CHARACTERS", all in one save. Returns the stored
  // character; absent (logged, nothing stored) for a name CharacterName refuses.
  std::optional<CharacterSaveData> AddCharacter(std::string_view name, int32_t presetIndex);

  // --- host: which identity each client plays with ---
  // Binds `peer` to `uid` (the identity it spawns with). True when bound or already bound
  // to it, and for an empty identity (which has no records); false, logged, for a malformed
  // identity, one bound to another connected peer or the host's, or a peer already bound
  // to another identity. A client refused its first identity spawns without one: it plays
  // with no records, and its "SaveToServer" and "RequestLoadFromServer" are refused.
  bool BindPeerIdentity(int peer, const std::string& uid);
  // The identity bound to `peer`; empty when none.
  std::string PeerIdentity(int peer) const;

  // --- remote-call handlers ---
  // Host: a client's record, written when its identity is the client's own.
  void SaveToServer(std::string text, const MessageInfo& info);
  // Host: a client asks for a record under its own identity; the answer goes to it only.
  void RequestLoadFromServer(std::string key, const MessageInfo& info);
  // The host's checks of those two calls, run by the network layer before a call is relayed
  // or run: null to accept, else the reason it is dropped (logged by the network layer). A
  // call must go to the host, and its record or key must be under the sender's identity.
  const char* CheckSaveToServer(const std::string& text, const MessageInfo& info);
  const char* CheckRequestLoadFromServer(const std::string& key, const MessageInfo& info);
  // Client, from the host: the record for MainCharacter.
  void ReceiveFromServer(std::string text);

  // Network events: a departed client's identity is free again; a new or closed server
  // starts with no bindings.
  void OnPlayerDisconnected(const int& peer);
  void OnServerInitialized();

  void OnStart() override;

 private:
  bool Authoritative() const;
  // Checks a record against the store's limits before anything is written.
  bool Storable(const PlayerSaveData& record, const std::string& key) const;
  bool Flush(const std::string& key);
  // SaveCharacter's checks and writes, without the save to disk.
  bool StoreCharacter(const CharacterSaveData& character);

  Ref<NetworkView> netView_;
  std::map<int, std::string> peerIdentities_;  // host: client peer -> identity
};

void RegisterSaveTypes();

}  // namespace gorrim
