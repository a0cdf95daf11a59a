#pragma once
// Materials by asset name, read once from content/materials/<name>.json. A missing or
// invalid asset is reported once (with the renderer that first asked for it) and stands
// in as the default grey from then on.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/Material.h"

namespace gorrim {

class Log;

class MaterialCache {
 public:
  using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;
  MaterialCache(Reader reader, Log& log) : reader_(std::move(reader)), log_(log) {}

  // The material of that name; the default grey for an empty name, and (logged once) for a
  // missing or invalid one. `user` names the asker in that log line.
  const Material& Get(const std::string& name, const std::string& user = {});
  // Whether `name` loaded from a real asset (false for missing or invalid ones).
  bool Has(const std::string& name);
  // Makes a material available under `name` without a file (tests, generated content).
  void Add(const std::string& name, Material m);
  // Reads files through `reader` from now on (tests, tools); forgets what was loaded.
  void SetReader(Reader reader) {
    reader_ = std::move(reader);
    entries_.clear();
  }

 private:
  struct Entry {
    Material material;
    bool found = false;
  };
  Reader reader_;
  Log& log_;
  std::unordered_map<std::string, Entry> entries_;
  Material default_ = Material::Default();
};

}  // namespace gorrim
