/*
 * Builds worlds on one hub and drives them in lockstep: connecting only starts an attempt, and
 * frames are then stepped until the clients' network systems report that they are connected.
 */
#include "engine/net/LoopbackSession.h"

#include <fmt/format.h>

#include "engine/net/Network.h"

namespace gorrim {

LoopbackSession::LoopbackSession(int clients, int port, int maxConnections) : port_(port), maxConnections_(maxConnections) {
  RegisterNetTypes();
  WorldSettings hs;
  hs.name = "host";
  host_ = std::make_unique<World>(hs);
  host_->system<Network>().UseLoopback(hub_);
  for (int i = 0; i < clients; ++i) AddClient();
}

// Clients go first: their transports hold the hub's endpoints, the host's too.
LoopbackSession::~LoopbackSession() {
  clients_.clear();
  host_.reset();
}

World& LoopbackSession::AddClient() {
  WorldSettings cs;
  cs.name = fmt::format("client{}", clients_.size() + 1);
  // The first client is "client1" with seed 2, the second "client2" with seed 3, so no two clients
  // share a seed.
  cs.seed = clients_.size() + 2;
  clients_.push_back(std::make_unique<World>(cs));
  clients_.back()->system<Network>().UseLoopback(hub_);
  return *clients_.back();
}

bool LoopbackSession::Start(std::string& error, int maxFrames) {
  Network& hn = host_->system<Network>();
  // Ends already running are passed over, so Start can be called again after AddClient to join
  // just the new worlds.
  if (!hn.isServer() && !hn.InitializeServer(maxConnections_, port_, error)) return false;
  for (auto& c : clients_) {
    Network& cn = c->system<Network>();
    if (!cn.isClient() && !cn.isConnecting() && !cn.Connect("127.0.0.1", port_, error)) return false;
  }
  bool ok = StepUntil(
      [&] {
        for (auto& c : clients_)
          if (!c->system<Network>().isClient()) return false;
        return true;
      },
      maxFrames);
  if (!ok) error = "clients did not connect in time";
  return ok;
}

bool LoopbackSession::Connect(int client, int maxFrames) {
  std::string error;
  Network& cn = clients_.at(static_cast<size_t>(client))->system<Network>();
  if (!cn.Connect("127.0.0.1", port_, error)) return false;
  // A failed attempt is not noticed early: the wait runs its maxFrames and then returns false.
  return StepUntil([&] { return cn.isClient(); }, maxFrames);
}

void LoopbackSession::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    host_->Step();
    for (auto& c : clients_) c->Step();
  }
}

bool LoopbackSession::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // Tested before each frame and once after the last, so a condition that already holds costs no
  // frame.
  for (int f = 0; f < maxFrames; ++f) {
    if (done()) return true;
    Step(1);
  }
  return done();
}

}  // namespace gorrim
