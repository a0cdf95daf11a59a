// The content loader: a scene and the templates it places, as a broken or hostile mod could
// ship them, loaded into a world with every component type of the game registered. The
// input is up to four files separated by NUL bytes: the scene, then the templates "A", "B"
// and "C". Every input either loads (and its objects run their creation hooks) or is
// refused with a message that names the file; the world stays usable either way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetConsoleLevel(LogLevel::Off);
  RegisterAllTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> files(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && files.size() < 4) files.emplace_back();
    else files.back().push_back(static_cast<char>(data[i]));
  }
  std::string error;
  auto content = ContentLibrary::FromMemory(R"({"scenes": ["fuzz"], "layers": {"8": "Dead", "9": "Scene"}})", error);
  FUZZ_CHECK(content);
  content->AddSceneText("fuzz", files[0]);
  const char* names[] = {"A", "B", "C"};
  for (size_t i = 1; i < files.size(); ++i) content->AddTemplateText(names[i - 1], files[i]);

  WorldSettings settings;
  settings.headless = true;
  World world(settings);
  World::Scope scope(world);
  world.log().SetCapacity(64);
  FUZZ_CHECK(ContentLibrary::Attach(world, std::move(content), error));
  if (!world.LoadSceneNow("fuzz")) {
    FUZZ_CHECK(!world.log().Lines().empty());
    const std::string& line = world.log().Lines().back().text;
    FUZZ_CHECK(line.find(".json") != std::string::npos);
    return 0;
  }
  // The copies of the templates must be makeable too once the scene stands.
  for (const char* t : names) world.Instantiate(t);
  return 0;
}
