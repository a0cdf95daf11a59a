#include "engine/net/EnetTransport.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <chrono>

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

}  // namespace

EnetTransport::EnetTransport() { EnetAcquire(); }

EnetTransport::~EnetTransport() {
  Shutdown(0);
  EnetRelease();
}

bool EnetTransport::CreateHost(const void* address, size_t peers, std::string& error) {
  host_ = enet_host_create(static_cast<const ENetAddress*>(address), peers, 1, 0, 0);
  if (!host_) {
    error = "ENet could not create a host (port in use?)";
    return false;
  }
  host_->maximumPacketSize = kMaxPacket;
  host_->maximumWaitingData = kMaxWaitingData;
  return true;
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
  if (host_) {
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
  if (!CreateHost(nullptr, 1, error)) return false;
  ENetPeer* p = enet_host_connect(host_, &addr, 1, 0);
  if (!p) {
    Shutdown(0);
    return fail("no free connection slot");
  }
  SetNumber(p, 0);
  peers_[0] = p;
  return true;
}

void EnetTransport::Send(int peer, std::span<const uint8_t> bytes, bool reliable, int channel) {
  auto it = peers_.find(peer);
  if (it == peers_.end() || !host_) return;
  if (!listening_ && !connected_) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return;
  if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void EnetTransport::Forget(ENetPeer* p) {
  int n = NumberOf(p);
  if (n >= 0) peers_.erase(n);
  p->data = nullptr;
}

void EnetTransport::Poll(std::vector<TransportEvent>& out) {
  while (!pending_.empty()) {
    out.push_back(std::move(pending_.front()));
    pending_.pop_front();
  }
  if (!host_) return;
  ENetEvent ev;
  while (host_ && enet_host_service(host_, &ev, 0) > 0) {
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
          te.kind = TransportEvent::Kind::Received;
          te.peer = NumberOf(ev.peer);
          te.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
          out.push_back(std::move(te));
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
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  if (host_) enet_host_flush(host_);
}

void EnetTransport::Disconnect(int peer, bool notify) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  ENetPeer* p = it->second;
  Forget(p);
  if (notify) {
    enet_peer_disconnect(p, kGoodbye);
    enet_host_flush(host_);
  } else {
    enet_peer_reset(p);
  }
  if (!listening_) connected_ = false;
}

void EnetTransport::Shutdown(int timeoutMs) {
  if (!host_) return;
  for (auto& [n, p] : peers_) {
    p->data = nullptr;
    enet_peer_disconnect(p, kGoodbye);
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
  enet_host_flush(host_);
  enet_host_destroy(host_);
  host_ = nullptr;
  listening_ = false;
  connected_ = false;
  pending_.clear();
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

int EnetTransport::boundPort() const { return host_ ? host_->address.port : 0; }

}  // namespace gorrim::net
