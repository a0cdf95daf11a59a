/*
 * Gives the fixture's world its content, then adds to it and loads scenes from it. One of the Use
 * functions must run before AddScene or AddTemplate, which write through the content pointer they
 * set.
 */
#include "tests/support/WorldFixture.h"

namespace gorrim::test {

void WorldFixture::UseMemoryContent(const std::string& projectJson) {
  std::string error;
  auto lib = ContentLibrary::FromMemory(projectJson, error);
  ASSERT_TRUE(lib) << error;
  // The plain pointer is taken before the move below empties lib.
  content = lib.get();
  ASSERT_TRUE(ContentLibrary::Attach(world(), std::move(lib), error)) << error;
}

void WorldFixture::UseRepositoryContent() {
  std::string error;
  auto lib = ContentLibrary::FromDirectory(ContentLibrary::DefaultRoot(), error);
  ASSERT_TRUE(lib) << error;
  content = lib.get();
  ASSERT_TRUE(ContentLibrary::Attach(world(), std::move(lib), error)) << error;
}

void WorldFixture::AddScene(const std::string& name, const std::string& json) { content->AddSceneText(name, json); }
void WorldFixture::AddTemplate(const std::string& name, const std::string& json) { content->AddTemplateText(name, json); }

void WorldFixture::Load(const std::string& scene) {
  // On failure the newest log line, if there is one, becomes the test's message.
  ASSERT_TRUE(world().LoadSceneNow(scene)) << (log().Lines().empty() ? "" : log().Lines().back().text);
}

}  // namespace gorrim::test
