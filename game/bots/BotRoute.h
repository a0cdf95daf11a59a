#pragma once
// A scripted player's route: checkpoints in order. Each checkpoint's step runs once per frame
// (after the world's frame) until it reports the checkpoint reached or its time runs out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gorrim {

class World;

struct BotStep {
  std::string checkpoint;  // what reaching it means, as the log shows it
  float timeout = 30.0f;   // game seconds from the step's first frame
  // Called every frame of the step with the seconds since it began; true once reached.
  std::function<bool(World&, float elapsed)> run;
};

struct BotRoute {
  std::string name;
  std::string summary;  // one line for the log and --help
  std::vector<BotStep> steps;

  BotRoute& Then(std::string checkpoint, float timeout, std::function<bool(World&, float)> run) {
    steps.push_back(BotStep{std::move(checkpoint), timeout, std::move(run)});
    return *this;
  }
};

}  // namespace gorrim
