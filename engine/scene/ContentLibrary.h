#pragma once
// Scenes and templates from JSON content files (docs/content.md describes the format).
//
//   content/project.json          build list ("scenes"), layer names, project settings blocks
//   content/scenes/<name>.json    one scene: settings blocks and root objects
//   content/templates/<name>.json one template: a single root object hierarchy
//
// A file is validated whole before anything of it reaches the world: an unknown component
// type, an unknown field, a value of the wrong type or a reference to a missing object
// refuses the file with a message naming the file, the object path and the field.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace gorrim {

class ContentLibrary : public SceneProvider {
 public:
  // Content from a folder. `error` is set (and nullptr returned) when project.json is missing
  // or invalid.
  static std::unique_ptr<ContentLibrary> FromDirectory(const std::filesystem::path& root, std::string& error);
  // Content held in memory (tests): scene and template texts by name, plus a project text.
  static std::unique_ptr<ContentLibrary> FromMemory(std::string projectJson, std::string& error);
  void AddSceneText(std::string name, std::string json) { memScenes_[std::move(name)] = std::move(json); }
  void AddTemplateText(std::string name, std::string json) { memTemplates_[std::move(name)] = std::move(json); }
  // Any other content file held in memory ("materials/red.json"), read by ReadText.
  void AddText(std::string relative, std::string text) { memTexts_[std::move(relative)] = std::move(text); }

  // Applies the project's settings blocks to `world`; call once when attaching the content.
  bool ApplyProjectSettings(World& world, std::string& error) const;

  // Installs the content into the world as its scene provider and applies the project settings.
  static bool Attach(World& world, std::unique_ptr<ContentLibrary> content, std::string& error);

  bool BuildScene(World& world, std::string_view name, std::vector<GameObject*>& roots, std::string& error) override;
  int BuildIndexOf(std::string_view name) const override;
  std::string SceneAt(int index) const override;
  int SceneCount() const override { return static_cast<int>(buildList_.size()); }
  GameObject* Template(World& world, std::string_view name, std::string& error) override;

  const std::vector<std::string>& buildList() const { return buildList_; }
  const std::filesystem::path& root() const { return root_; }
  // Reads content/<relative> (or the in-memory text); nullopt when missing.
  std::optional<std::string> ReadText(const std::string& relative) const;
  // Whether a scene of that name exists (in the build list or as a file).
  bool HasScene(std::string_view name) const;
  bool HasTemplate(std::string_view name) const;
  // Scenes of the build list that have no file, in build order (reported at start-up).
  std::vector<std::string> MissingBuildScenes() const;
  // Whether the template is being built now (a copy of it inside itself would never end),
  // and the chain of templates that leads back to it ("A -> B -> A").
  bool IsLoadingTemplate(std::string_view name) const;
  std::string LoadingChain(std::string_view closing) const;

  // An asset name that is safe to turn into a content path: '/'-separated segments of
  // letters, digits, '_', '-', '.' and ' ', none of them empty, "." or "..", at most 200
  // characters in all. Names never lead out of the content folder.
  static bool IsSafeAssetName(std::string_view name);
  // Reads content/<relative> from the content attached to `world` (in-memory test content
  // included), or from the default content folder when the world has none.
  static std::optional<std::string> ReadFor(World& world, const std::string& relative);

  // Default content folder: $GORRIM_CONTENT, else the source tree's content folder.
  static std::filesystem::path DefaultRoot();

 private:
  bool LoadProject(const std::string& text, const std::string& fileName, std::string& error);
  std::optional<std::string> SceneText(std::string_view name) const;
  std::optional<std::string> TemplateText(std::string_view name) const;

  std::filesystem::path root_;
  bool inMemory_ = false;
  nlohmann::json project_;
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, std::string> memScenes_, memTemplates_, memTexts_;
  std::vector<std::string> loadingTemplates_;  // templates being built, outermost first
};

}  // namespace gorrim
