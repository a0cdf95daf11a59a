#pragma once
// A host world and a client world in one process, joined by the in-process loopback network,
// each with every game type registered and its "landing" scene loaded. A test makes the two
// worlds in its SetUp (on the repository's content or on content of its own) and steps them
// together, host first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/net/LoopbackHub.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim::test {

class LoopbackWorlds : public ::testing::Test {
 protected:
  // A world named `name` on `content`, on the loopback, with "landing" loaded and one frame
  // run; with a store file at `storePath` when one is given (a later world on the same file
  // is the same installation).
  std::unique_ptr<World> MakeWorld(const char* name, std::unique_ptr<ContentLibrary> content, const std::string& storePath = "");
  // The repository's content folder; fails the test when it does not load.
  static std::unique_ptr<ContentLibrary> RepositoryContent();
  // The worlds go first, client then host, before anything a test class holds (a folder of
  // their store files).
  void TearDown() override {
    client_.reset();
    host_.reset();
  }
  // Runs `frames` frames of the host, then the client, one after the other.
  void Step(int frames = 1);
  template <class F>
  auto On(World& w, F f) {
    World::Scope s(w);
    return f();
  }

  net::LoopbackHub hub_;
  std::unique_ptr<World> host_, client_;
};

}  // namespace gorrim::test
