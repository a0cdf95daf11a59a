#pragma once
// Joins a game (picked from the master server's list or by address), times out the attempt,
// reports the local player to the host while playing, and returns to the landing page when
// the connection ends.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetTypes.h"
#include "game/core/SendPacer.h"

namespace gorrim {

class NetworkView;

class GameClient : public Component {
 public:
  float ConnectionTimeOut = 10;
  bool isConnecting = false;
  std::optional<HostData> ServerSelected;  // absent: connect by address
  float Delay = 0;                         // last measured round trip, seconds

  void GameSelected(const HostData& game) { ServerSelected = game; }
  void AttemptConnectToServer();
  void Disconnect();
  void PingRequest();

  void OnStart() override;
  void OnUpdate() override;
  void OnConnectedToServer();
  void OnDisconnectedFromServer(const DisconnectReason& reason);
  void OnFailedToConnect(const std::string& error);
  void PlayerConnectedCallback(std::string playerID, std::string playingLevel, int32_t levelprefix, std::string gameKey,
                               bool isPlaying);
  void PingReceived(float time);

 private:
  Ref<NetworkView> netView_;
  float timeConnecting_ = 0;
  bool leaving_ = false;  // this peer ended the connection itself
  bool joined_ = false;   // this peer was connected to a host as a client
  SendPacer infoPacer_{0.0, SendPacer::kKeepAlive};
  std::string sentInfo_;
};

// Shows, on the landing page a client returns to, why its session ended; it survives the
// scene load that takes the player back and goes away after `Seconds`. A page that puts the
// text in a place of its own layout (the lobby's status line) calls ShownByPage() in its
// per-frame step, and the notice then draws no box of its own that frame: a box placed
// without knowing the page would cover its controls.
class ConnectionNotice : public Component {
 public:
  std::string Text;
  float Seconds = 8;

  void ShownByPage();
  // Whether the notice draws its own box this frame.
  bool DrawsBox() const;

  void OnCreate() override;
  void OnUpdate() override;
  void OnGui() override;

 private:
  float shownSince_ = -1;
  uint64_t shownByPageFrame_ = ~uint64_t{0};
};

void RegisterNetSessionTypes();

}  // namespace gorrim
