#pragma once
// A host world and client worlds joined over one loopback hub, for tests of networked
// game code:
//
//   LoopbackSession s(2);                    // worlds "host", "client1", "client2"
//   s.host().SetSceneProvider(...);          // set up the worlds as the test needs
//   ASSERT_TRUE(s.Start());                  // host listens, clients connect
//   s.Step(3);                               // host, then each client, one frame each
//
// Stepping order is fixed (host first, then clients in order), so a run is deterministic:
// a packet sent during one world's frame is read at the receiver's next frame start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/LoopbackHub.h"

namespace gorrim {

class LoopbackSession {
 public:
  explicit LoopbackSession(int clients, int port = 25000, int maxConnections = 32);
  ~LoopbackSession();

  World& host() { return *host_; }
  World& client(int i) { return *clients_.at(static_cast<size_t>(i)); }
  int clientCount() const { return static_cast<int>(clients_.size()); }
  net::LoopbackHub& hub() { return hub_; }
  int port() const { return port_; }

  // Starts the server and connects every client not yet connected, stepping until each
  // is connected. False with `error` when that fails within `maxFrames`.
  bool Start(std::string& error, int maxFrames = 20);
  bool Start() {
    std::string error;
    return Start(error);
  }
  // A new client world bound to the hub (not connected: call Connect or Start).
  World& AddClient();
  // Connects one client and steps until it is connected.
  bool Connect(int client, int maxFrames = 20);

  // Steps every world one frame per frame, host first.
  void Step(int frames = 1);
  // Steps until `done` or `maxFrames`; returns whether `done` held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 60);

 private:
  net::LoopbackHub hub_;
  int port_;
  int maxConnections_;
  std::unique_ptr<World> host_;
  std::vector<std::unique_ptr<World>> clients_;
};

}  // namespace gorrim
