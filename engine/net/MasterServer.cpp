/*
 * Registers this peer's game with a master server, fetches host lists and asks for introductions
 * through NAT. When directory_ is set it is called directly; otherwise everything goes over UDP.
 * There, Send holds messages until a Challenge brings a token, and Handle acts on each answer.
 * OnFrameBegin drives it all: it refreshes the registration, picks the socket, receives, checks
 * the timeouts and then runs the calls held in pending_. token_ belongs to the socket in use, so
 * whatever changes gameRoute_ or the master's address must also zero it.
 */
#include "engine/net/MasterServer.h"

#include <fmt/format.h>

#include "engine/net/LoopbackMasterServer.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network.h"
#include "engine/net/UdpSocket.h"

namespace gorrim {

using namespace net::master;

namespace {
constexpr double kAnswerSeconds = 1.0;  // wait this long for an answer before asking again
constexpr int kTries = 3;               // then give up and report the address
}  // namespace

MasterServer::MasterServer(World& world) : world_(world) {}

MasterServer::~MasterServer() {
  // The world's other systems may be gone already: only this system's own socket is used.
  gameRoute_ = false;
  // Register gave the directory this pointer, so the entry is withdrawn before the object goes.
  if (registered_ && directory_) directory_->Unregister(this);
  else if (registered_) UnregisterHost();
}

std::string MasterServer::Where() const { return fmt::format("{}:{}", ipAddress, port); }

// False whenever directory_ is not set, so it only means something on the direct path.
bool MasterServer::Reachable() { return directory_ && directory_->Reaches(ipAddress, port); }

// Logs at once but leaves the event to Later, so that handlers do not run in the middle of the
// caller.
void MasterServer::Fail(std::string error) {
  world_.log().Warning(error);
  Later([this, error] { world_.BroadcastToAll(net::kOnFailedToConnectToMasterServer, error); });
}

// Joins the texts kept from RegisterHost with the current state of Network, so each refresh
// carries fresh player counts. Without a Network the stored registration is returned as it is.
HostData MasterServer::Entry() const {
  HostData h = registration_;
  if (const Network* net = world_.findSystem<Network>()) {
    PeerInfo me = net->player();
    h.ip = {me.ipAddress};
    h.port = me.port;
    h.guid = me.guid;
    // The server itself counts as a player: three connections give 4.
    h.connectedPlayers = static_cast<int>(net->connections().size()) + 1;
    h.playerLimit = net->maxConnections();
    h.useNat = net->useNat();
  }
  return h;
}

// Leaves the token to Send. Until a probe has shown otherwise, a host using NAT is announced as
// Mapped; HandlePublicAddress registers again when that changes.
Message MasterServer::Registration() const {
  HostData h = Entry();
  Message m;
  m.kind = Kind::Register;
  m.entry.gameType = h.gameType;
  m.entry.gameName = h.gameName;
  m.entry.comment = h.comment;
  m.entry.port = h.port;
  m.entry.players = h.connectedPlayers;
  m.entry.limit = h.playerLimit;
  m.entry.useNat = h.useNat;
  m.nat = !h.useNat ? Nat::None : public_.perDestination ? Nat::PerDestination : Nat::Mapped;
  return m;
}

// Checks that a server runs and that both names are filled before touching any state, so a
// rejected call leaves an earlier registration as it was.
void MasterServer::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment) {
  auto event = [this](MasterServerEvent e) { Later([this, e] { world_.BroadcastToAll(net::kOnMasterServerEvent, e); }); };
  const Network* net = world_.findSystem<Network>();
  if (!net || !net->isServer()) return event(MasterServerEvent::RegistrationFailedNoServer);
  if (gameType.empty()) return event(MasterServerEvent::RegistrationFailedGameType);
  if (gameName.empty()) return event(MasterServerEvent::RegistrationFailedGameName);
  registration_ = HostData{};
  registration_.gameType = gameType;
  registration_.gameName = gameName;
  registration_.comment = comment;
  // Forgetting the public address and the probe makes the next Registered record the address and
  // probe anew.
  public_ = PublicAddress{};
  probeSent_ = false;
  if (directory_) {
    if (!Reachable()) return Fail(fmt::format("Could not reach the master server at {}", Where()));
    registered_ = true;
    directory_->Register(this, Entry());
    event(MasterServerEvent::RegistrationSucceeded);
    return;
  }
  if (!EnsureSocket()) return;
  // The socket is chosen here and not at the next frame, so the first Register already leaves from
  // the right one. The two values differ inside the branch, so flipping makes them equal.
  if (OnGameRoute() != gameRoute_) {
    gameRoute_ = !gameRoute_;
    token_ = 0;
    helloPending_ = false;
  }
  registered_ = true;
  // Lets the success event fire on the first Registered only; answers to later refreshes stay
  // silent.
  awaitingRegistered_ = true;
  registeredPort_ = Entry().port;  // the server may be gone by the time it unregisters
  lastRefresh_ = RealClock::now();
  Send(Registration());
}

void MasterServer::UnregisterHost() {
  if (!registered_) return;
  registered_ = false;
  awaitingRegistered_ = false;
  if (directory_) {
    directory_->Unregister(this);
    return;
  }
  // A Register still waiting for a token would otherwise go out with the next Challenge and list
  // the game again after its withdrawal.
  std::erase_if(waiting_, [](const Message& m) { return m.kind == Kind::Register; });
  // Sent at once (with the token this peer holds): a host that quits leaves no entry behind.
  if (token_ != 0 && socket_) {
    // Goes past Send, which would hold it and start a Hello if there were no token. It is not
    // repeated: if it is lost, the entry goes once it is no longer refreshed.
    Message m;
    m.kind = Kind::Unregister;
    m.token = token_;
    m.port = registeredPort_;
    SendRaw(Encode(m));
  }
}

void MasterServer::RequestHostList(const std::string& gameType) {
  if (directory_) {
    if (!Reachable()) return Fail(fmt::format("Could not reach the master server at {}", Where()));
    Later([this, gameType] {
      // Asked again because the address or the directory may have changed before this call runs.
      if (!Reachable()) return Fail(fmt::format("Could not reach the master server at {}", Where()));
      hostList_ = directory_->List(gameType);
      world_.BroadcastToAll(net::kOnMasterServerEvent, MasterServerEvent::HostListReceived);
    });
    return;
  }
  if (!EnsureSocket()) return;
  Message m;
  m.kind = Kind::ListRequest;
  m.gameType = gameType;
  // The request is remembered so that CheckTimeouts or a refused token can repeat it. A second
  // request replaces the first, along with any parts gathered for it.
  listPending_ = true;
  listTries_ = 1;
  listType_ = gameType;
  listSent_ = RealClock::now();
  partial_.clear();
  Send(m);
}

// ---------------------------------------------------------------- over UDP

bool MasterServer::EnsureSocket() {
  // Returns early while ipAddress and port are unchanged, so the name is resolved again only for a
  // new target or after a failure.
  std::string target = Where();
  if (socket_ && resolvedFrom_ == target) return true;
  if (!socket_) {
    socket_ = std::make_unique<net::UdpSocket>();
    std::string error;
    if (!socket_->Open(0, error)) {
      socket_.reset();
      Fail(fmt::format("Could not reach the master server at {}: {}", target, error));
      return false;
    }
  }
  // A new address starts over: its tokens are its own.
  token_ = 0;
  helloPending_ = false;
  waiting_.clear();
  masterIp_ = net::UdpSocket::Resolve(ipAddress);
  if (masterIp_.empty() || port <= 0 || port > 65535) {
    // Without this, going back to the earlier address would take the early return above although
    // masterIp_ has been overwritten.
    resolvedFrom_.clear();
    Fail(fmt::format("Could not reach the master server at {}: the address cannot be resolved", target));
    return false;
  }
  resolvedFrom_ = target;
  return true;
}

// A token of 0 means none is held. The message then waits, one per kind: a newer Register replaces
// the older one, whose player counts are out of date.
void MasterServer::Send(Message m) {
  if (token_ == 0) {
    std::erase_if(waiting_, [&](const Message& w) { return w.kind == m.kind; });
    waiting_.push_back(std::move(m));
    SendHello();
    return;
  }
  m.token = token_;
  SendRaw(Encode(m));
}

// The game socket is used while asking for an introduction, and by a server that uses NAT, because
// the master has to see the public address of that very socket. All else goes through this
// system's own socket.
bool MasterServer::OnGameRoute() const {
  const Network* net = world_.findSystem<Network>();
  if (!net || !net->hasGameSocket()) return false;
  return introducing_ || (net->isServer() && net->useNat());
}

void MasterServer::SendRaw(const std::vector<uint8_t>& bytes) {
  if (gameRoute_) {
    // Falls through to the own socket when there is no Network or it cannot send.
    if (Network* net = world_.findSystem<Network>(); net && net->SendDatagram(masterIp_, port, bytes)) return;
  }
  if (socket_) socket_->SendTo(masterIp_, port, bytes);
}

void MasterServer::SendHello() {
  // One Hello serves every message waiting. The flag is cleared by a Challenge, a change of socket
  // or address, or giving up.
  if (helloPending_) return;
  helloPending_ = true;
  helloTries_ = 1;
  helloSent_ = RealClock::now();
  Message h;
  h.kind = Kind::Hello;
  SendRaw(Encode(h));
}

void MasterServer::Receive() {
  std::string ip;
  int from = 0;
  std::vector<uint8_t> bytes;
  Network* net = world_.findSystem<Network>();
  // Empties the game socket first, then the own one; the loop ends when neither has a datagram
  // left.
  auto next = [&] {
    if (net && net->ReceiveDatagram(ip, from, bytes)) return true;  // through the game socket
    return socket_ && socket_->Receive(ip, from, bytes);
  };
  while (next()) {
    // port + 1 is the probe port, where a ProbeReply comes from.
    if (ip != masterIp_ || (from != port && from != port + 1)) continue;  // only the master server answers here
    Message m;
    std::string error;
    if (!Decode(bytes, m, error)) {
      world_.log().Warning(fmt::format("Refused a datagram from the master server at {}: {}", Where(), error));
      continue;
    }
    Handle(m);
  }
}

void MasterServer::Handle(const Message& m) {
  switch (m.kind) {
    case Kind::Challenge: {
      token_ = m.token;
      helloPending_ = false;
      std::vector<Message> held;
      // Swapped out before sending, because Send may add to waiting_ and that would upset a loop
      // over it.
      held.swap(waiting_);
      for (Message& w : held) Send(std::move(w));
      break;
    }
    case Kind::Registered:
      // At least one second, since 0 would send a registration every frame.
      refreshSeconds_ = std::max(1, m.refreshSeconds);
      HandlePublicAddress(m);
      if (awaitingRegistered_ && registered_) {
        awaitingRegistered_ = false;
        world_.BroadcastToAll(net::kOnMasterServerEvent, MasterServerEvent::RegistrationSucceeded);
      }
      break;
    case Kind::Refused:
      if (m.refusal == Refusal::BadToken) {
        // The token has run out: fetch a new one and ask again.
        token_ = 0;
        // With the token at 0, both messages wait in Send and share one Hello.
        if (registered_) Send(Registration());
        if (listPending_) {
          Message l;
          l.kind = Kind::ListRequest;
          l.gameType = listType_;
          Send(l);
        }
      } else if (m.refusal == Refusal::NoSuchGame) {
        if (introducing_) ConnectDirectly("the master server does not list it any more");
      } else if (m.refusal == Refusal::Full || m.refusal == Refusal::BadRequest) {
        world_.log().Warning(fmt::format("The master server at {} refused the registration: {}", Where(),
                                         m.refusal == Refusal::Full ? "its directory is full" : "a field is empty or too long"));
        // Ends the refreshes, so a full directory is not asked again until RegisterHost is called.
        registered_ = awaitingRegistered_ = false;
      }
      break;
    case Kind::List:
      // Parts count only in order. With 7 games sent as 3, 3 and 1, first is 0, 3 and 6; if the
      // second part is lost, the third is ignored as 6 is not 3, and CheckTimeouts asks for the
      // whole list again. A repeated part is dropped the same way.
      if (!listPending_ || m.first != static_cast<int>(partial_.size())) break;
      for (const net::master::Entry& e : m.entries) {
        HostData h;
        h.gameType = listType_;
        h.gameName = e.gameName;
        h.comment = e.comment;
        h.ip = {e.ip};
        h.port = e.port;
        h.connectedPlayers = e.players;
        h.playerLimit = e.limit;
        h.useNat = e.useNat;
        h.guid = e.guid;
        partial_.push_back(std::move(h));
      }
      // An empty list completes here at once, as 0 >= 0.
      if (static_cast<int>(partial_.size()) >= m.total) {
        listPending_ = false;
        hostList_ = std::move(partial_);
        partial_.clear();
        world_.BroadcastToAll(net::kOnMasterServerEvent, MasterServerEvent::HostListReceived);
      }
      break;
    case Kind::PunchRequest: PunchToward(m.ip, m.port); break;
    case Kind::Introduction: HandleIntroduction(m); break;
    case Kind::ProbeReply: HandlePublicAddress(m); break;
    default: break;
  }
}

// Answers false until the master has reported an address. A public port other than the game port
// means NAT whatever the address; with equal ports, the address must be one of this machine's own
// to count as no NAT.
bool MasterServer::behindNat() const {
  if (!public_.known) return false;
  const Network* net = world_.findSystem<Network>();
  if (!net || public_.port != net->player().port) return true;
  for (const std::string& mine : net::UdpSocket::LocalAddresses())
    if (mine == public_.ip) return false;
  return true;
}

// Registered (the master's own port) and ProbeReply (its probe port) both say where that
// destination sees this host; only registrations through the game socket tell of the game.
void MasterServer::HandlePublicAddress(const Message& m) {
  Network* net = world_.findSystem<Network>();
  if (!registered_ || !gameRoute_ || !net || !net->isServer() || m.ip.empty()) return;
  if (m.kind == Kind::Registered) {
    // Refreshes repeat the same address, and stopping here keeps them from logging it each time.
    if (public_.known && public_.ip == m.ip && public_.port == m.port) return;
    public_.known = true;
    public_.ip = m.ip;
    public_.port = m.port;
    world_.log().Info(fmt::format("NAT: the master server sees this host at {}:{} (its game port is {}){}", m.ip, m.port,
                                  net->player().port, behindNat() ? ": behind NAT" : ""));
    // One probe per registration, as RegisterHost resets probeSent_. A master on port 65535 has no
    // port above it to probe.
    if (!probeSent_ && port < 65535) {
      probeSent_ = true;
      Message probe;
      probe.kind = Kind::Probe;
      net->SendDatagram(masterIp_, port + 1, Encode(probe));
    }
    return;
  }
  // A ProbeReply is only useful compared with what Registered reported.
  if (!public_.known) return;
  public_.probed = true;
  // Seen as port 61000 by both ports of the master, the host has one mapping for all; seen as
  // 61000 and 61001, it has one per destination.
  const bool perDestination = m.port != public_.port || m.ip != public_.ip;
  // The flag starts false, so an ordinary NAT ends here without a second registration.
  if (perDestination == public_.perDestination) return;
  public_.perDestination = perDestination;
  if (perDestination) {
    world_.log().Warning(fmt::format(
        "NAT: this host's public port differs per destination ({} toward the master server, {} toward its probe port): the "
        "master server cannot introduce clients to it; they must connect directly (forward UDP port {} to this machine)",
        public_.port, m.port, net->player().port));
    Send(Registration());  // the list says so at once
  }
}

void MasterServer::PunchToward(const std::string& ip, int atPort) {
  Network* net = world_.findSystem<Network>();
  if (!net || !net->isServer()) return;
  world_.log().Info(fmt::format("NAT: the master server introduces a client at {}:{}; opening the way", ip, atPort));
  Message punch;
  punch.kind = Kind::Punch;
  // Sent three times because UDP may lose any of them; one that leaves is enough to open the
  // mapping for the client.
  for (int i = 0; i < 3; ++i) net->SendDatagram(ip, atPort, Encode(punch));
}

// Returns false only when the game socket cannot be opened. Otherwise the attempt goes on by
// itself and ends in ConnectIntroduced, with the address from the master or, failing that, the
// listed one.
bool MasterServer::Introduce(const HostData& host, std::string& error) {
  Network& net = world_.system<Network>();
  if (!net.OpenForIntroduction(error)) return false;
  introducing_ = true;
  introHost_ = host;
  introStarted_ = RealClock::now();
  if (!EnsureSocket()) {
    ConnectDirectly("the master server cannot be reached");
    return true;
  }
  Message m;
  m.kind = Kind::Introduce;
  m.ip = host.ip.front();
  m.port = host.port;
  gameRoute_ = true;  // the master server must see this socket
  // A token held so far may belong to the other socket, so a new one is fetched through the game
  // socket.
  token_ = 0;
  helloPending_ = false;
  Send(m);
  return true;
}

void MasterServer::ConnectDirectly(const std::string& why) {
  // Cleared first, so an Introduction that arrives late is ignored by HandleIntroduction.
  introducing_ = false;
  world_.log().Warning(fmt::format("NAT: no introduction to \"{}\" ({}); connecting directly to {}:{}", introHost_.gameName, why,
                                   introHost_.ip.empty() ? "" : introHost_.ip.front(), introHost_.port));
  if (!introHost_.ip.empty()) world_.system<Network>().ConnectIntroduced(introHost_.ip.front(), introHost_.port);
}

void MasterServer::HandleIntroduction(const Message& m) {
  if (!introducing_) return;
  if (!m.ok && m.nat == Nat::PerDestination)
    return ConnectDirectly("its NAT gives it another public port for every destination, so no introduction can reach it");
  if (!m.ok) return ConnectDirectly("the master server cannot introduce this client to it");
  introducing_ = false;
  world_.log().Info(fmt::format("NAT: introduced to \"{}\" at {}:{}", introHost_.gameName, m.ip, m.port));
  world_.system<Network>().ConnectIntroduced(m.ip, m.port);
}

void MasterServer::CheckTimeouts() {
  // Drops what waits but leaves registered_ set, so the next refresh tries the master again with a
  // new Hello.
  auto giveUp = [&] {
    helloPending_ = false;
    waiting_.clear();
    listPending_ = false;
    Fail(fmt::format("Could not reach the master server at {}: no answer", Where()));
  };
  if (helloPending_ && Since(helloSent_) > kAnswerSeconds) {
    // With three tries a second apart, the Hello goes out at about 0, 1 and 2 seconds, and the
    // failure is reported after about 3.
    if (helloTries_ >= kTries) return giveUp();
    ++helloTries_;
    helloSent_ = RealClock::now();
    Message h;
    h.kind = Kind::Hello;
    SendRaw(Encode(h));
  }
  // Runs only with a token: before that the request is still held, and the Hello has its own count
  // of tries.
  if (listPending_ && token_ != 0 && Since(listSent_) > kAnswerSeconds) {
    if (listTries_ >= kTries) return giveUp();
    ++listTries_;
    listSent_ = RealClock::now();
    // The answer starts again from first = 0, so parts already gathered would make it look out of
    // order.
    partial_.clear();
    Message l;
    l.kind = Kind::ListRequest;
    l.gameType = listType_;
    Send(l);
  }
}

void MasterServer::OnFrameBegin() {
  if (registered_) {
    const Network* net = world_.findSystem<Network>();
    // A server that has stopped is withdrawn here without the game having to ask.
    if (!net || !net->isServer()) UnregisterHost();
    else if (directory_) directory_->Register(this, Entry());
    else if (Since(lastRefresh_) >= refreshSeconds_) {
      lastRefresh_ = RealClock::now();
      Send(Registration());
    }
  }
  if (!directory_ && socket_) {
    if (introducing_ && !world_.system<Network>().isConnecting()) introducing_ = false;  // abandoned
    // Checked every frame before receiving, as NAT use, the server or an introduction may have
    // started or ended since.
    const bool game = OnGameRoute();
    if (game != gameRoute_) {
      // Another socket is another source to the master server: it needs a token of its own.
      gameRoute_ = game;
      token_ = 0;
      helloPending_ = false;
      if (registered_) Send(Registration());
    }
    // Receiving comes before the timeouts, so an answer that has already arrived prevents a
    // needless retry.
    Receive();
    CheckTimeouts();
    // Two seconds is less than the Hello needs to give up, so a silent master leads to a direct
    // connection before the general failure.
    if (introducing_ && Since(introStarted_) > 2.0) ConnectDirectly("no answer from the master server");
  }
  std::vector<std::function<void()>> due;
  // Swapped out so that calls added to pending_ while these run wait for the next frame and do not
  // disturb the loop.
  due.swap(pending_);
  for (auto& fn : due) fn();
}

}  // namespace gorrim
