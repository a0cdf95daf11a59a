#include "engine/net/EnetTransport.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/net/MasterProtocol.h"
#include "engine/net/UdpSocket.h"

namespace gorrim::net {
namespace {

// peer->data holds the peer number plus one, so that null means "not ours any more".
int NumberOf(ENetPeer* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p->data)) - 1; }
void SetNumber(ENetPeer* p, int n) { p->data = reinterpret_cast<void*>(static_cast<intptr_t>(n + 1)); }

// Sent with a deliberate disconnect; a timeout carries 0.
constexpr enet_uint32 kGoodbye = 1;

std::string IpOf(const ENetAddress& a) {
  char buf[64] = {};
  if (enet_address_get_host_ip(&a, buf, sizeof buf) != 0) return {};
  return buf;
}

// Which transport owns an ENet host, for the intercept (ENet hosts carry no user pointer).
std::map<ENetHost*, EnetTransport*>& Owners() {
  static std::map<ENetHost*, EnetTransport*> owners;
  return owners;
}

void PutLength(std::vector<uint8_t>& out, size_t n) {
  do {
    uint8_t b = n & 0x7f;
    n >>= 7;
    out.push_back(static_cast<uint8_t>(b | (n ? 0x80 : 0)));
  } while (n);
}

// Reads one length; false when it is cut short, longer than five bytes or past `max`.
bool GetLength(const uint8_t*& at, const uint8_t* end, size_t& n) {
  n = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (at == end) return false;
    uint8_t b = *at++;
    n |= static_cast<size_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return n > 0 && n <= static_cast<size_t>(end - at);
  }
  return false;
}

}  // namespace

EnetTransport::EnetTransport() { EnetAcquire(); }

EnetTransport::~EnetTransport() {
  Shutdown(0);
  EnetRelease();
}

bool EnetTransport::CreateHost(const void* address, size_t peers, std::string& error) {
  host_ = enet_host_create(static_cast<const ENetAddress*>(address), peers, kChannels, 0, 0);
  if (!host_) {
    error = "ENet could not create a host (port in use?)";
    return false;
  }
  host_->maximumPacketSize = kMaxPacket;
  host_->maximumWaitingData = kMaxWaitingData;
  host_->intercept = &EnetTransport::Intercept;
  Owners()[host_] = this;
  return true;
}

int EnetTransport::Intercept(ENetHost* host, ENetEvent*) {
  std::span<const uint8_t> bytes(host->receivedData, host->receivedDataLength);
  if (!master::LooksLikeMaster(bytes)) return 0;  // ENet's own
  auto it = Owners().find(host);
  if (it != Owners().end() && it->second->datagrams_.size() < kMaxDatagrams)
    it->second->datagrams_.push_back({IpOf(host->receivedAddress), host->receivedAddress.port, {bytes.begin(), bytes.end()}});
  return 1;  // consumed: never parsed as ENet's
}

bool EnetTransport::SendDatagram(const std::string& ip, int port, std::span<const uint8_t> bytes) {
  return host_ && UdpSocket::SendOn(static_cast<intptr_t>(host_->socket), ip, port, bytes);
}

bool EnetTransport::ReceiveDatagram(std::string& ip, int& port, std::vector<uint8_t>& bytes) {
  if (datagrams_.empty()) return false;
  ip = std::move(datagrams_.front().ip);
  port = datagrams_.front().port;
  bytes = std::move(datagrams_.front().bytes);
  datagrams_.pop_front();
  return true;
}

bool EnetTransport::Open(std::string& error) {
  if (host_) {
    error = "this end is already listening or connected";
    return false;
  }
  return CreateHost(nullptr, 1, error);
}

bool EnetTransport::Listen(int port, int maxConnections, std::string& error) {
  if (host_) {
    error = "this end is already listening or connected";
    return false;
  }
  if (port < 0 || port > 65535) {
    error = fmt::format("port {} is not a valid port", port);
    return false;
  }
  ENetAddress addr;
  addr.host = ENET_HOST_ANY;
  addr.port = static_cast<enet_uint16>(port);
  if (!CreateHost(&addr, static_cast<size_t>(std::max(1, maxConnections)), error)) return false;
  listening_ = true;
  nextPeer_ = 1;
  return true;
}

bool EnetTransport::Connect(const std::string& address, int port, std::string& error) {
  // An end opened for an introduction connects from the socket it was introduced with.
  if (host_ && (listening_ || connected_ || peers_.count(0))) {
    error = "this end is already listening or connected";
    return false;
  }
  target_ = fmt::format("{}:{}", address, port);
  auto fail = [&](std::string why) {
    TransportEvent ev;
    ev.kind = TransportEvent::Kind::ConnectFailed;
    ev.error = fmt::format("Connection to {} failed: {}", target_, why);
    pending_.push_back(std::move(ev));
    return true;
  };
  ENetAddress addr;
  if (port <= 0 || port > 65535) return fail("not a valid port");
  if (enet_address_set_host(&addr, address.c_str()) != 0) return fail("the address cannot be resolved");
  addr.port = static_cast<enet_uint16>(port);
  if (!host_ && !CreateHost(nullptr, 1, error)) return false;
  ENetPeer* p = enet_host_connect(host_, &addr, kChannels, 0);
  if (!p) {
    Shutdown(0);
    return fail("no free connection slot");
  }
  SetNumber(p, 0);
  peers_[0] = p;
  lastPeer_ = -1;
  return true;
}

void EnetTransport::SendBundle(ENetPeer* p, int channel, bool reliable, Bundle& b) {
  if (b.bytes.empty()) return;
  enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
  ENetPacket* packet = enet_packet_create(b.bytes.data(), b.bytes.size(), flags);
  b.bytes.clear();
  if (!packet) return;
  if (enet_peer_send(p, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return;
  }
  ++stats_.packetsSent;
}

void EnetTransport::Send(int peer, std::span<const uint8_t> bytes, bool reliable, int channel) {
  if (!host_ || bytes.empty() || (!listening_ && !connected_)) return;
  // The host writes a client's messages one after another (its share of the frame's state,
  // then the next client's), so the last peer's entries are remembered instead of looked up
  // in two maps per message. Both maps' entries stay where they are until erased (Forget).
  if (peer != lastPeer_) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    lastPeer_ = peer;
    lastEnet_ = it->second;
    lastBundles_ = &outgoing_[peer];
  }
  channel = std::clamp(channel, 0, kChannels - 1);
  Bundle& b = (*lastBundles_)[static_cast<size_t>(channel * 2 + (reliable ? 1 : 0))];
  const size_t cap = reliable ? kReliableBundle : kUnreliableBundle;
  if (!b.bytes.empty() && b.bytes.size() + bytes.size() + 5 > cap) SendBundle(lastEnet_, channel, reliable, b);
  PutLength(b.bytes, bytes.size());
  b.bytes.insert(b.bytes.end(), bytes.begin(), bytes.end());
  ++stats_.messagesSent;
  stats_.messageBytesSent += bytes.size();
}

void EnetTransport::FlushPeer(int peer) {
  auto out = outgoing_.find(peer);
  auto p = peers_.find(peer);
  if (out == outgoing_.end()) return;
  if (p != peers_.end())
    for (int i = 0; i < kChannels * 2; ++i) SendBundle(p->second, i / 2, (i % 2) == 1, out->second[static_cast<size_t>(i)]);
  // The bundles stay, empty, with their memory: the next frame to this peer allocates nothing.
}

void EnetTransport::FlushAll() {
  for (auto& [peer, bundles] : outgoing_) FlushPeer(peer);
}

void EnetTransport::Flush() {
  if (!host_) return;
  FlushAll();
  enet_host_flush(host_);
}

void EnetTransport::Forget(ENetPeer* p) {
  int n = NumberOf(p);
  lastPeer_ = -1;
  if (n >= 0) {
    peers_.erase(n);
    outgoing_.erase(n);
  }
  p->data = nullptr;
}

void EnetTransport::Handle(const ENetEvent& ev, std::vector<TransportEvent>& out) {
  TransportEvent te;
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
      if (listening_) {
        SetNumber(ev.peer, nextPeer_);
        peers_[nextPeer_] = ev.peer;
        te.peer = nextPeer_++;
      } else {
        connected_ = true;
        te.peer = 0;
      }
      te.kind = TransportEvent::Kind::Connected;
      out.push_back(std::move(te));
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      if (ev.peer->data) {
        ++stats_.packetsReceived;
        const int from = NumberOf(ev.peer);
        const uint8_t* at = ev.packet->data;
        const uint8_t* end = at + ev.packet->dataLength;
        size_t n = 0;
        const size_t before = out.size();
        while (at < end) {
          if (!GetLength(at, end, n)) {
            // A broken bundle is refused whole: the facade's decoder reports it.
            out.resize(before);
            TransportEvent bad;
            bad.kind = TransportEvent::Kind::Received;
            bad.peer = from;
            bad.data.assign(static_cast<const uint8_t*>(ev.packet->data), std::min<const uint8_t*>(end, ev.packet->data + 16));
            out.push_back(std::move(bad));
            break;
          }
          TransportEvent msg;
          msg.kind = TransportEvent::Kind::Received;
          msg.peer = from;
          msg.data.assign(at, at + n);
          at += n;
          ++stats_.messagesReceived;
          stats_.messageBytesReceived += n;
          out.push_back(std::move(msg));
        }
      }
      enet_packet_destroy(ev.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT: {
      if (!ev.peer->data) break;  // one we dropped ourselves
      int n = NumberOf(ev.peer);
      Forget(ev.peer);
      if (!listening_ && !connected_) {
        te.kind = TransportEvent::Kind::ConnectFailed;
        te.error = fmt::format("Connection to {} failed: no answer", target_);
      } else {
        te.kind = TransportEvent::Kind::Disconnected;
        te.peer = n;
        te.reason = ev.data == kGoodbye ? DisconnectReason::Disconnected : DisconnectReason::LostConnection;
      }
      if (!listening_) connected_ = false;
      out.push_back(std::move(te));
      break;
    }
    case ENET_EVENT_TYPE_NONE: break;
  }
}

void EnetTransport::Poll(std::vector<TransportEvent>& out) {
  while (!pending_.empty()) {
    out.push_back(std::move(pending_.front()));
    pending_.pop_front();
  }
  if (!host_) return;
  // What the last frame sent goes out first; then one pass over the socket (send, receive,
  // time-outs) and the events it queued, without touching the socket again per event.
  FlushAll();
  ENetEvent ev;
  int r = enet_host_service(host_, &ev, 0);
  while (host_ && r > 0) {
    Handle(ev, out);
    r = host_ ? enet_host_check_events(host_, &ev) : 0;
  }
  if (host_) enet_host_flush(host_);
}

void EnetTransport::Disconnect(int peer, bool notify) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  if (notify) FlushPeer(peer);  // what was said before the goodbye still arrives
  ENetPeer* p = it->second;
  Forget(p);
  if (notify) {
    enet_peer_disconnect_later(p, kGoodbye);
    enet_host_flush(host_);
  } else {
    enet_peer_reset(p);
  }
  if (!listening_) connected_ = false;
}

void EnetTransport::Shutdown(int timeoutMs) {
  if (!host_) return;
  if (timeoutMs > 0) FlushAll();
  outgoing_.clear();
  lastPeer_ = -1;
  std::vector<ENetPeer*> leaving;
  leaving.reserve(peers_.size());
  for (auto& [n, p] : peers_) {
    p->data = nullptr;
    leaving.push_back(p);
    if (timeoutMs > 0) enet_peer_disconnect_later(p, kGoodbye);
    else enet_peer_disconnect(p, kGoodbye);
  }
  size_t waiting = peers_.size();
  peers_.clear();
  // Give the goodbyes a chance to be acknowledged; whatever else arrives is dropped.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  ENetEvent ev;
  while (waiting > 0 && std::chrono::steady_clock::now() < until) {
    int r = enet_host_service(host_, &ev, 5);
    if (r < 0) break;
    if (r == 0) continue;
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) --waiting;
  }
  // A peer that has not acknowledged everything still queued for it by now (a busy machine
  // drains slowly) would never see the goodbye sent "later": it would find the host gone
  // silent and report a lost connection. Drop what is left and say goodbye at once.
  for (ENetPeer* p : leaving)
    if (p->state != ENET_PEER_STATE_DISCONNECTED && p->state != ENET_PEER_STATE_ZOMBIE &&
        p->state != ENET_PEER_STATE_DISCONNECTING)
      enet_peer_disconnect(p, kGoodbye);
  enet_host_flush(host_);
  Owners().erase(host_);
  enet_host_destroy(host_);
  host_ = nullptr;
  listening_ = false;
  connected_ = false;
  pending_.clear();
  datagrams_.clear();
}

PeerInfo EnetTransport::Info(int peer) const {
  PeerInfo info;
  if (!host_) return info;
  if (peer < 0) {
    info.peer = -1;
    std::string ip = IpOf(host_->address);
    info.ipAddress = ip.empty() || ip == "0.0.0.0" ? "127.0.0.1" : ip;
    info.port = host_->address.port;
    info.guid = fmt::format("{:08x}{:04x}", host_->address.host, host_->address.port);
    return info;
  }
  auto it = peers_.find(peer);
  if (it == peers_.end()) return info;
  info.peer = peer;
  info.ipAddress = IpOf(it->second->address);
  info.port = it->second->address.port;
  info.guid = fmt::format("{:08x}{:04x}", it->second->address.host, it->second->address.port);
  return info;
}

int EnetTransport::AveragePing(int peer) const {
  auto it = peers_.find(peer);
  return it == peers_.end() ? -1 : static_cast<int>(it->second->roundTripTime);
}

TransportStats EnetTransport::Stats() const {
  TransportStats s = stats_;
  if (host_) {
    s.wireBytesSent = host_->totalSentData;
    s.wireBytesReceived = host_->totalReceivedData;
    s.datagramsSent = host_->totalSentPackets;
    s.datagramsReceived = host_->totalReceivedPackets;
  }
  return s;
}

int EnetTransport::boundPort() const { return host_ ? host_->address.port : 0; }

}  // namespace gorrim::net
