#pragma once
// Client of a master server: the directory where hosts list their games.
//
//   auto& ms = world.system<MasterServer>();
//   ms.ipAddress = "203.0.113.5"; ms.port = 23466;          // where gorrim-master runs
//   ms.RegisterHost("FL_coop", "World phone  Handheld", "");   // host, after InitializeServer
//   ms.RequestHostList("FL_coop");                             // anyone
//   ... OnMasterServerEvent(MasterServerEvent::HostListReceived) ...
//   for (const HostData& h : ms.PollHostList()) ...
//
// It speaks the datagrams of MasterProtocol.h over UDP to `ipAddress`:`port` (a token first,
// then the requests), or, for tests, to an in-process directory (UseLoopback). Answers arrive
// as named messages to every active scene object at the start of a later frame:
// OnMasterServerEvent(MasterServerEvent) for results, and
// OnFailedToConnectToMasterServer(std::string) naming the address that failed (no answer
// within about three seconds, or a name that does not resolve). While registered, the entry
// is refreshed at the pace the master server asks for and follows the server's player
// count; it is withdrawn when the server goes offline or this world ends. Players can always
// connect by address: the list is a convenience.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/MasterProtocol.h"
#include "engine/net/NetTypes.h"

namespace gorrim {

namespace net {
class LoopbackMasterServer;
class UdpSocket;
}  // namespace net

class MasterServer : public WorldSystem {
 public:
  explicit MasterServer(World& world);
  ~MasterServer() override;
  int order() const override { return -90; }

  // Where the master server is.
  std::string ipAddress = "127.0.0.1";
  int port = 23466;

  // Talks to an in-process directory (tests, local play). It must outlive this world.
  void UseLoopback(net::LoopbackMasterServer& directory) { directory_ = &directory; }

  void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
  void UnregisterHost();
  bool registered() const { return registered_; }
  void RequestHostList(const std::string& gameType);

  // NAT introduction (hole punching). A host behind NAT (its server's useNat) talks to the
  // master server through its game socket, so the master server knows the public address
  // and port its game is reached at. A client joining such a host asks the master server,
  // from its own game socket, to introduce it: the master server tells the host where the
  // client is (the host then sends it a few datagrams, opening its NAT mapping toward the
  // client) and tells the client where the host is, and the client connects there from the
  // same socket. Where no introduction is possible (no answer within two seconds, the
  // master server cannot, or the game is gone) the client is told why and connects
  // directly to the listed address.
  bool CanIntroduce() const { return !directory_; }
  bool Introduce(const HostData& host, std::string& error);
  // Where the master server sees this host's game (a host registered through its game
  // socket, i.e. with useNat): the public address and port, and whether a second
  // destination (the master's probe port) sees another port. Unknown until the first
  // registration is answered.
  struct PublicAddress {
    bool known = false;
    std::string ip;
    int port = 0;
    bool probed = false;          // the probe port answered too
    bool perDestination = false;  // the NAT maps each destination apart: no introduction works
  };
  const PublicAddress& publicAddress() const { return public_; }
  // Known, and another address or port than this host's own game socket.
  bool behindNat() const;

  // The last list received (empty before any).
  const std::vector<HostData>& PollHostList() const { return hostList_; }
  void ClearHostList() { hostList_.clear(); }

  void OnFrameBegin() override;

 private:
  using RealClock = std::chrono::steady_clock;
  bool Reachable();
  HostData Entry() const;
  void Later(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
  void Fail(std::string error);
  std::string Where() const;

  // --- over UDP
  bool EnsureSocket();
  void Send(net::master::Message m);
  void SendHello();
  void Receive();
  void Handle(const net::master::Message& m);
  void CheckTimeouts();
  bool OnGameRoute() const;
  void SendRaw(const std::vector<uint8_t>& bytes);
  void HandleIntroduction(const net::master::Message& m);
  void HandlePublicAddress(const net::master::Message& m);
  void PunchToward(const std::string& ip, int port);
  void ConnectDirectly(const std::string& why);
  net::master::Message Registration() const;
  double Since(RealClock::time_point t) const { return std::chrono::duration<double>(RealClock::now() - t).count(); }

  World& world_;
  net::LoopbackMasterServer* directory_ = nullptr;
  bool registered_ = false;
  HostData registration_;
  std::vector<HostData> hostList_;
  std::vector<std::function<void()>> pending_;

  std::unique_ptr<net::UdpSocket> socket_;
  std::string masterIp_;      // ipAddress resolved
  std::string resolvedFrom_;  // the ipAddress:port it was resolved for
  uint64_t token_ = 0;
  bool helloPending_ = false;
  int helloTries_ = 0;
  RealClock::time_point helloSent_;
  std::vector<net::master::Message> waiting_;  // requests held until a token arrives
  bool awaitingRegistered_ = false;
  int registeredPort_ = 0;
  int refreshSeconds_ = 5;
  RealClock::time_point lastRefresh_;
  bool listPending_ = false;
  int listTries_ = 0;
  RealClock::time_point listSent_;
  std::string listType_;
  std::vector<HostData> partial_;

  PublicAddress public_;
  bool probeSent_ = false;
  bool gameRoute_ = false;  // the requests go through the game socket (see Introduce)
  bool introducing_ = false;
  HostData introHost_;
  RealClock::time_point introStarted_;
};

}  // namespace gorrim
