#include "engine/net/UdpSocket.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace gorrim::net {

namespace {
int gEnetUsers = 0;

std::string IpText(const ENetAddress& a) {
  char buf[64] = {};
  if (enet_address_get_host_ip(&a, buf, sizeof buf) != 0) return {};
  return buf;
}
}  // namespace

void EnetAcquire() {
  if (gEnetUsers++ == 0) enet_initialize();
}

void EnetRelease() {
  if (--gEnetUsers == 0) enet_deinitialize();
}

UdpSocket::UdpSocket() { EnetAcquire(); }

UdpSocket::~UdpSocket() {
  Close();
  EnetRelease();
}

bool UdpSocket::Open(int port, std::string& error) {
  Close();
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) {
    error = "could not create a UDP socket";
    return false;
  }
  ENetAddress a;
  a.host = ENET_HOST_ANY;
  a.port = static_cast<enet_uint16>(port);
  if (enet_socket_bind(s, &a) < 0) {
    enet_socket_destroy(s);
    error = fmt::format("could not bind UDP port {} (in use?)", port);
    return false;
  }
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  ENetAddress bound;
  port_ = enet_socket_get_address(s, &bound) == 0 ? bound.port : port;
  socket_ = static_cast<intptr_t>(s);
  return true;
}

void UdpSocket::Close() {
  if (socket_ != -1) enet_socket_destroy(static_cast<ENetSocket>(socket_));
  socket_ = -1;
  port_ = 0;
}

bool UdpSocket::SendTo(const std::string& ip, int port, std::span<const uint8_t> bytes) {
  return socket_ != -1 && SendOn(socket_, ip, port, bytes);
}

bool UdpSocket::SendOn(intptr_t socket, const std::string& ip, int port, std::span<const uint8_t> bytes) {
  if (port <= 0 || port > 65535) return false;
  ENetAddress a;
  if (enet_address_set_host_ip(&a, ip.c_str()) != 0) return false;
  a.port = static_cast<enet_uint16>(port);
  ENetBuffer b;
  b.data = const_cast<uint8_t*>(bytes.data());
  b.dataLength = bytes.size();
  return enet_socket_send(static_cast<ENetSocket>(socket), &a, &b, 1) == static_cast<int>(bytes.size());
}

bool UdpSocket::Receive(std::string& ip, int& port, std::vector<uint8_t>& bytes) {
  if (socket_ == -1) return false;
  uint8_t buf[2048];
  ENetBuffer b;
  b.data = buf;
  b.dataLength = sizeof buf;
  ENetAddress from;
  for (;;) {
    int n = enet_socket_receive(static_cast<ENetSocket>(socket_), &from, &b, 1);
    if (n <= 0) return false;                        // nothing waiting (or an error the next poll will see again)
    if (n > static_cast<int>(sizeof buf)) continue;  // cut short: not one of ours
    ip = IpText(from);
    port = from.port;
    bytes.assign(buf, buf + n);
    return true;
  }
}

bool UdpSocket::Wait(int ms) {
  if (socket_ == -1) return false;
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  if (enet_socket_wait(static_cast<ENetSocket>(socket_), &condition, static_cast<enet_uint32>(ms)) != 0) return false;
  return (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

std::string UdpSocket::Resolve(const std::string& host) {
  EnetAcquire();
  ENetAddress a;
  std::string ip = enet_address_set_host(&a, host.c_str()) == 0 ? IpText(a) : std::string();
  EnetRelease();
  return ip;
}

std::vector<std::string> UdpSocket::LocalAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.emplace_back(text);
  }
  freeifaddrs(list);
  return out;
}

}  // namespace gorrim::net
