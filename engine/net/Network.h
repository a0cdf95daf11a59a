#pragma once
// The network facade of one world: offline, host (server) or client.
//
//   Network& net = world.system<Network>();      // or gorrim::net::Get() inside a step
//   net.InitializeServer(32, 25000, error);      // host: OnServerInitialized next frame
//   net.Connect("127.0.0.1", 25000, error);      // client: OnConnectedToServer or
//                                                // OnFailedToConnect, later
//
// Peers are numbered; the host is 0 (so is the offline player), clients 1, 2, ... in order
// of arrival, never reused while the server runs. Clients talk only to the host: a client's
// call to Others or All goes to the host, which checks it and forwards it with the original
// sender named.
//
// Everything network-driven happens between frames, in this system's OnFrameBegin: the
// transport is polled, messages are decoded and checked, events are sent as named messages
// (NetEvents.h) to every active scene object, and remote calls run.
//
// View ids:
//   1 .. 2^20-1        scene range: objects carrying a NetworkView get ids when their scene
//                      is built, in load order, starting again at 1 for every scene and
//                      skipping ids still held by objects that survived the load. Objects
//                      made in code (not by a scene load or networked creation) take the
//                      next scene id when created. The same content built in the same order
//                      gives the same ids on every peer.
//   (p+1) * 2^20 + n   peer p's range, for its networked creations (n counts up).
//
// Authority: the sender of a call is the transport's peer (for calls the host relays, the
// client the host names). Each handler declares who may send it: RpcFrom::Host (the host
// only), Authority (the authority peer of the receiving identity, or the host), Any; and,
// for calls a client may send, the host's check of what the call would change. The host
// applies both before it relays, buffers or runs anything: a call from anyone else, one its
// check refuses, one with the wrong argument count or types, to an unknown view id, over a
// peer's buffer or message-rate cap, or from a peer that is gone, is dropped whole and
// logged (at most one line per peer and reason a second, with a count), and changes nothing.
//
// Bounds per client peer (Limits): buffered entries in the host's replay buffer, live
// networked creations (none at all unless the game allows the template), messages a second.
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/net/NetMessage.h"
#include "engine/net/NetTypes.h"
#include "engine/net/NetworkView.h"
#include "engine/net/Transport.h"
#include "engine/net/RefusalLog.h"

namespace gorrim {

namespace net {
class Transport;
class LoopbackHub;
}  // namespace net

class Network : public WorldSystem {
 public:
  static constexpr int kSceneIdLimit = 1 << 20;
  static constexpr int kMaxPeerNumber = 2046;  // keeps every peer's id range inside int32

  explicit Network(World& world);
  ~Network() override;
  int order() const override { return -100; }  // before other systems read the network

  // --- transport ---
  // Binds this world to an in-process hub (tests, local play). Call while offline.
  void UseLoopback(net::LoopbackHub& hub);
  // Any transport; without one, InitializeServer and Connect use ENet.
  void UseTransport(std::unique_ptr<net::Transport> transport);

  // --- state ---
  NetworkMode mode() const { return mode_; }
  bool isServer() const { return mode_ == NetworkMode::Server; }
  bool isClient() const { return mode_ == NetworkMode::Client; }
  bool isOffline() const { return mode_ == NetworkMode::Offline; }
  // A client's connection attempt is under way (mode is still Offline).
  bool isConnecting() const { return connecting_; }
  // 0 on the host and offline; the number the host gave this client otherwise.
  int localPeer() const { return localPeer_; }
  // Host: connected clients in order of arrival. Client: {0}. Offline: empty.
  std::vector<int> connections() const;
  int maxConnections() const { return maxConnections_; }
  // This end's address, port and guid.
  PeerInfo player() const;
  // A connected peer's address (peer -1 on the result when unknown).
  PeerInfo peerInfo(int peer) const;
  // Round-trip time to a peer in milliseconds; -1 when unknown.
  int GetAveragePing(int peer) const;
  // Network time in seconds: the host's clock, shared by its clients.
  double time() const;

  // --- connecting ---
  // Host on `port` for up to `maxConnections` clients (0..2046). OnServerInitialized follows.
  // `useNat` is shown in the master-server list and makes the host register through its
  // game socket, so that the master server can introduce clients to it (hole punching).
  bool InitializeServer(int maxConnections, int port, std::string& error, bool useNat = false);
  bool useNat() const { return useNat_; }
  // Whether this host is reached at its own address and game port: the master server saw
  // its registration come from there (MasterServer::publicAddress). False until then.
  bool HavePublicAddress() const;
  // NAT facilitator settings kept for the game's configuration (not used for connecting).
  std::string natFacilitatorIP;
  int natFacilitatorPort = 50005;
  // Starts joining a host. False only when the attempt cannot start (already connected,
  // no transport); a host that cannot be reached reports OnFailedToConnect.
  bool Connect(const std::string& address, int port, std::string& error);
  // Joins a game from the master-server list (its first address and its port). For a game
  // whose host is behind NAT (`useNat`), the master server first introduces this end to
  // the host (MasterServer::Introduce), and the connection follows from the same socket;
  // where no introduction is possible, the connection is direct.
  bool Connect(const HostData& host, std::string& error);
  // The two halves of an introduced connection: open the socket (isConnecting() becomes
  // true), then connect from it once the master server has answered.
  bool OpenForIntroduction(std::string& error);
  void ConnectIntroduced(const std::string& address, int port);
  // Datagrams of the master-server protocol on the game socket (hosts behind NAT register
  // through it, so that the master server knows where they are reached).
  bool SendDatagram(const std::string& ip, int port, std::span<const uint8_t> bytes);
  bool ReceiveDatagram(std::string& ip, int& port, std::vector<uint8_t>& bytes);
  bool hasGameSocket() const { return transport_ && (!isOffline() || connecting_); }
  // Closes every connection and goes offline; OnDisconnectedFromServer follows next frame
  // (on a client, and on a host whose server shuts down). Buffered calls and held messages
  // are dropped. Level prefix, message queue and sending switches are left as they are.
  void Disconnect(int timeoutMs = 200);
  // Host: drops one client (telling it when sendDisconnect); OnPlayerDisconnected follows.
  // Client: CloseConnection(0, ...) disconnects.
  void CloseConnection(int peer, bool sendDisconnect);

  // --- networked creation ---
  // Copies the template here with every NetworkView in it owned by this peer, in `group`,
  // with ids from this peer's range, and sends the creation to every peer, buffered so that
  // peers joining later get it too, until the object is destroyed through the network.
  // Components of the new object get OnNetworkInstantiate(MessageInfo). Offline the copy is
  // made locally only. Null (logged) when the template is unknown.
  // `templateRoot` must be a template known to the world by its name.
  GameObject* Instantiate(const GameObject& templateRoot, Vec3 position, Quat rotation, int group);
  GameObject* Instantiate(std::string_view templateName, Vec3 position, Quat rotation, int group);
  // Destroys an object carrying a NetworkView on every peer and drops its buffered calls
  // and creation. The host may destroy anything; a client only what it owns. Offline this
  // is a plain destroy.
  void Destroy(GameObject& obj);
  void Destroy(int viewID);
  // Host: destroys through the network every object whose identity that peer owns.
  void DestroyPlayerObjects(int peer);

  // --- buffered calls (held by the host; no-ops elsewhere) ---
  void RemoveRPCs(int peer);
  void RemoveRPCs(int peer, int group);
  void RemoveRPCsInGroup(int group);
  void RemoveRPCs(const NetworkView& view);
  void RemoveRPCsOfView(int viewID);
  // Number of buffered entries (calls and creations) the host holds.
  size_t bufferedCount() const { return buffer_.size(); }

  // --- flow control ---
  // While a group's sending is disabled its remote calls go to nobody (local runs of
  // "All" still happen) and nothing is buffered for it.
  void SetSendingEnabled(int group, bool enabled);
  bool sendingEnabled(int group) const { return !disabledGroups_.count(group); }
  // Paused: incoming calls, creations and destructions are held, in order, and processed
  // from the first frame after resuming. Connection events are not held.
  bool isMessageQueueRunning() const { return queueRunning_; }
  void SetMessageQueueRunning(bool running) { queueRunning_ = running; }
  // Every message carries the sender's prefix; a message whose prefix differs from the
  // receiver's prefix when it is processed is dropped.
  void SetLevelPrefix(int prefix) { levelPrefix_ = prefix; }
  int levelPrefix() const { return levelPrefix_; }
  // Clients may create objects through the network only from templates the game allows
  // (set the same in every world); `allowClientInstantiate` allows every template (tools,
  // tests). Off by default: world items, characters and spawns are the host's to create.
  bool allowClientInstantiate = false;
  void AllowClientInstantiate(std::string templateName) { clientTemplates_.insert(std::move(templateName)); }
  bool ClientMayCreate(std::string_view templateName) const {
    return allowClientInstantiate || clientTemplates_.count(std::string(templateName)) > 0;
  }

  // What one client peer may hold or send. The host refuses what goes over, whole.
  struct Limits {
    int bufferedPerPeer = 256;        // entries (calls and creations) in the host's replay buffer
    int bufferedTotal = 16384;        // all entries, the host's own included
    int creationsPerPeer = 32;        // live networked creations
    double messagesPerSecond = 1200;  // sustained message rate
    double messageBurst = 1200;       // messages above the rate accepted at once
  };
  Limits limits;
  // Refused input, by peer and reason (the host's view of misbehaving peers).
  const RefusalLog& refusals() const { return refusals_; }
  // Buffered entries a peer's calls and creations hold on the host.
  int bufferedCountOf(int peer) const;

  // --- authority ---
  // Host (or offline): hands the identity's authority to `peer`, on every peer and for peers
  // that join later, until the identity is destroyed. Calls declared RpcFrom::Authority on
  // it are then accepted from that peer (and the host) only.
  void SetAuthority(NetworkView& view, int peer);

  // --- interest (the host's relay of per-frame state) ---
  // Calls delivered as state (unreliable, RpcDelivery::State) that the host broadcasts, its
  // own and those it relays for clients, are held per identity and call, the latest
  // replacing the one before (state is a snapshot: a newer one makes the older worthless),
  // and sent to each client when its frame ends: every change of the identities nearest
  // the client's viewpoint, and of the others what a per-client budget allows, the longest
  // waiting first. A client far from the crowd thus still sees every character move, at a
  // lower rate, and the host's sending grows with the number of clients, not its square.
  struct Interest {
    int nearViews = 8;          // identities holding state nearest the viewpoint: every change
    double farPerSecond = 240;  // messages a second a client gets of all other identities
    double farInterval = 0.15;  // seconds between two updates of one far identity, at least
  };
  Interest interest;
  // Host: the identity whose position stands for where the peer is (the character its player
  // controls). A peer without one (not spawned yet, or its character gone) gets every change.
  void SetViewpoint(int peer, const NetworkView& view);

  // --- measurements ---
  net::TransportStats transportStats() const;
  // While set, the calls received are counted by name (calls and message bytes).
  bool countTraffic = false;
  struct Traffic {
    uint64_t calls = 0;
    uint64_t bytes = 0;
  };
  const std::map<std::string, Traffic>& traffic() const { return traffic_; }
  void ClearTraffic() { traffic_.clear(); }

  // --- identities ---
  NetworkView* FindView(int viewID) const;

  // --- world hooks ---
  void OnFrameBegin() override;
  void OnFrameEnd() override;  // sends what the frame queued
  void OnSceneUnloading() override;
  void OnSceneBuilt() override;

  // --- used by NetworkView ---
  void SendRpc(NetworkView& view, Name name, int target, int peer, ValueList args);
  void OnViewCreated(NetworkView& view);
  void OnViewDestroyed(NetworkView& view);

 private:
  struct Held {
    int sender;
    net::Packet packet;
  };
  enum class BufferedKind : uint8_t { Call, Creation, Authority };
  struct Buffered {
    int origin;
    int group;
    std::vector<int> viewIDs;
    std::vector<uint8_t> bytes;
    BufferedKind kind = BufferedKind::Call;
    RpcDelivery delivery = RpcDelivery::Event();
  };
  struct Refusal {
    const char* reason = nullptr;  // fixed category; null when accepted
    std::string detail;            // the line's text after the category, when it adds to it
    explicit operator bool() const { return reason != nullptr; }
  };
  struct Bucket {
    double tokens = 0;
    double last = 0;
  };
  struct Handler {
    Ref<Component> component;
    const RpcInfo* info;
  };

  bool EnsureTransport(std::string& error);
  void ResetSession();
  void HandleTransportEvents();
  void HandleReceived(int sender, std::span<const uint8_t> bytes);
  void Process(int sender, net::Packet& packet);
  void HandleRpc(int sender, net::RpcMsg& msg);
  void HandleInstantiate(int sender, net::InstantiateMsg& msg);
  void HandleDestroy(int sender, const net::DestroyMsg& msg);
  void HandleAuthority(int sender, const net::AuthorityMsg& msg);
  void PeerConnected(int peer);
  void PeerGone(int peer);

  std::vector<Handler> HandlersOf(NetworkView& view, uint64_t hash) const;
  // Why `sender` may not make this call (null reason when it may).
  Refusal Check(const std::vector<const RpcInfo*>& rules, std::span<const Value> args, int sender, const NetworkView& view) const;
  void RunHandlers(const std::vector<Handler>& handlers, std::span<const Value> args, const MessageInfo& info);
  // Logs a refused message, rate-limited. `name` is a bounded key part (a declared call's
  // name, a template the peer may create) or empty.
  void LogDrop(std::string_view what, int sender, int viewID, const Refusal& why, std::string_view name = {});
  void LogDrop(std::string_view what, int sender, int viewID, const char* reason, std::string_view name = {}) {
    LogDrop(what, sender, viewID, Refusal{reason, {}}, name);
  }
  bool TakeToken(int peer);
  RpcDelivery DeliveryOf(const NetworkView& view, Name name);
  void PushBuffered(Buffered entry);

  GameObject* CreateNetworked(const GameObject& tmpl, const net::InstantiateMsg& msg, int owner);
  bool CheckCreation(const GameObject* tmpl, const net::InstantiateMsg& msg, int owner, std::string& why) const;
  void DestroyHere(NetworkView& view);
  void SendToClients(const std::vector<uint8_t>& bytes, int except, RpcDelivery delivery = RpcDelivery::Event());
  void SendTo(int peer, const std::vector<uint8_t>& bytes, RpcDelivery delivery = RpcDelivery::Event());
  void RemoveBuffered(const std::function<bool(const Buffered&)>& match);
  int AllocateSceneID();
  bool Assign(NetworkView& view, int id, int owner);
  static bool InRangeOf(int viewID, int peer);
  // The host's state relay (Network_replication.cpp).
  void QueueState(const NetworkView& view, uint64_t hash, int origin, RpcDelivery delivery, std::vector<uint8_t> bytes);
  void SendStates();
  void ClearStates();

  World& world_;
  std::unique_ptr<net::Transport> transport_;
  NetworkMode mode_ = NetworkMode::Offline;
  bool connecting_ = false;
  int localPeer_ = 0;
  int maxConnections_ = 0;
  bool useNat_ = false;
  std::vector<int> peers_;  // host: connected clients in order of arrival
  double timeOffset_ = 0;   // client: host clock minus local clock
  uint64_t session_ = 0;    // bumped whenever the connection state is reset
  std::unordered_map<int, Ref<NetworkView>> views_;
  int nextSceneID_ = 1;
  int nextOwnID_ = 0;
  bool creating_ = false;  // inside a networked creation: views get their ids afterwards
  std::set<int> disabledGroups_;
  bool queueRunning_ = true;
  int levelPrefix_ = 0;
  std::deque<Held> held_;
  std::vector<Buffered> buffer_;
  std::unordered_map<int, int> bufferedPerPeer_;
  std::unordered_map<int, Bucket> buckets_;
  std::set<std::string, std::less<>> clientTemplates_;
  std::unordered_map<uint64_t, RpcDelivery> deliveryCache_;
  RefusalLog refusals_;
  std::vector<std::function<void()>> localEvents_;
  std::map<std::string, Traffic> traffic_;

  // The latest state call per identity and call name (host).
  struct StateCall {
    uint64_t hash = 0;
    int origin = 0;  // never sent back to the peer that made it
    RpcDelivery delivery;
    uint64_t seq = 0;  // from stateSeq_: larger is newer; 0 while the slot is free
    std::vector<uint8_t> bytes;
  };
  struct StateSource {
    int viewID = 0;  // 0 while the slot is free
    Ref<NetworkView> view;
    std::vector<size_t> calls;  // indices into stateCalls_
    uint64_t seq = 0;           // the newest of its calls' seqs; 0 while the slot is free
  };
  struct PeerInterest {
    Ref<NetworkView> viewpoint;
    std::vector<uint64_t> seen;        // per state call: the seq this client has been sent
    std::vector<uint64_t> seenSource;  // per source: the newest seq this client has been sent
    std::vector<double> sentAt;        // per source: when this client was last sent any of it
    double farTokens = 0;
    float nearLimit = std::numeric_limits<float>::infinity();  // squared distance
  };
  std::vector<StateCall> stateCalls_;
  std::vector<StateSource> stateSources_;
  std::unordered_map<int, size_t> stateSourceOf_;  // view id to index in stateSources_
  std::unordered_map<int, PeerInterest> interest_;
  uint64_t stateSeq_ = 0;
  double statesSentAt_ = -1;
  // One live source this frame: where it is and its newest seq (0 when its group does not
  // send), packed so that each client's pass reads one flat array.
  struct FrameSource {
    float x, y, z;
    uint32_t index;  // into stateSources_
    uint64_t seq;
  };
  std::vector<FrameSource> frameSources_;
  uint64_t stateFrame_ = 0;
  std::vector<float> nearScratch_;
  std::vector<size_t> farScratch_;
};

// Facade through the current world (valid inside a world's step or World::Scope).
namespace net {
inline Network& Get() { return World::Current()->system<Network>(); }
inline NetworkMode mode() { return Get().mode(); }
inline bool isServer() { return Get().isServer(); }
inline bool isClient() { return Get().isClient(); }
inline bool isOffline() { return Get().isOffline(); }
inline int localPeer() { return Get().localPeer(); }
inline double time() { return Get().time(); }
}  // namespace net

}  // namespace gorrim
