#pragma once
// Drives a world along a BotRoute from outside its frame loop (the runner calls AfterFrame
// after every frame), so that it survives every scene change, clean ones included.
//
// Log: "Bot <route>: <summary>" at the start, "Bot <route>: checkpoint <n>/<total> '<name>'
// reached at <t> s" for each checkpoint, and either "Bot <route>: every checkpoint reached"
// or "Bot <route>: missed checkpoint '<name>' after <s> s" at the end.
#include <string>

#include "game/bots/BotRoute.h"

namespace gorrim {

class World;

class BotPlayer {
 public:
  explicit BotPlayer(BotRoute route) : route_(std::move(route)) {}

  // Runs the current step; false once the route is over (done or missed), so the run stops.
  bool AfterFrame(World& world);
  // 0 when every checkpoint was reached, 4 otherwise (also when the run ended early).
  int ExitCode() const { return finished() ? 0 : 4; }
  // Called when the run ends; logs the missed checkpoint if the run stopped before the end.
  void Report(World& world);

  bool finished() const { return next_ >= route_.steps.size(); }
  bool failed() const { return failed_; }
  size_t reached() const { return next_; }
  const BotRoute& route() const { return route_; }

 private:
  BotRoute route_;
  size_t next_ = 0;
  bool started_ = false;
  bool failed_ = false;
  bool reported_ = false;
  double stepStart_ = -1;
};

}  // namespace gorrim
