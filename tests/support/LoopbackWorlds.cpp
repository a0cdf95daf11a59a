/*
 * Builds worlds that share one loopback hub and steps the host and client in lockstep. MakeWorld
 * hands back the world, and the test must store both in host_ and client_ before calling Step,
 * which uses them unchecked.
 */
#include "tests/support/LoopbackWorlds.h"

#include "engine/net/Network.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"

namespace gorrim::test {

std::unique_ptr<World> LoopbackWorlds::MakeWorld(const char* name, std::unique_ptr<ContentLibrary> content,
                                                 const std::string& storePath) {
  RegisterAllTypes();
  WorldSettings s;
  s.name = name;
  auto w = std::make_unique<World>(s);
  std::string error;
  EXPECT_TRUE(content);
  EXPECT_TRUE(ContentLibrary::Attach(*w, std::move(content), error)) << error;
  // The store and the network are attached before the scene loads, so both are in place from its
  // first frame.
  if (!storePath.empty()) {
    auto store = KeyValueStore::Open(storePath, error);
    EXPECT_TRUE(store) << error;
    w->system<Prefs>().Attach(std::move(store));
  }
  w->system<Network>().UseLoopback(hub_);
  EXPECT_TRUE(w->LoadSceneNow("landing"));
  w->Step();
  return w;
}

std::unique_ptr<ContentLibrary> LoopbackWorlds::RepositoryContent() {
  std::string error;
  auto lib = ContentLibrary::FromDirectory(ContentLibrary::DefaultRoot(), error);
  EXPECT_TRUE(lib) << error;
  return lib;
}

void LoopbackWorlds::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    host_->Step();
    client_->Step();
  }
}

}  // namespace gorrim::test
