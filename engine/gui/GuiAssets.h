#pragma once
// The textures and skins of one world, loaded on first use from the content folder:
//   content/textures/<name>.json   a Texture description (see GuiTypes.h)
//   content/skins/<name>.json      a skin: {"label": {style}, "button": {...}, "box": {...},
//                                  "textField": {...}, "toggle": {...}}, each style
//                                  {"fontSize", "textColor", "alignment", "richText",
//                                   "wordWrap", "background"}; omitted values keep defaults.
// A skin is one shared object per name: every field that names it draws with the same styles,
// so a lasting style change made through one is seen by all.
// A missing or invalid file is logged once (with the reason) and then reads as absent.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/gui/GuiTypes.h"

namespace gorrim {

class GuiAssets : public WorldSystem {
 public:
  explicit GuiAssets(World& world) : world_(world) {}

  // Null for an empty, invalid or missing name.
  const Texture* FindTexture(std::string_view name);
  GuiSkin* FindSkin(std::string_view name);
  // Textures and skins made in code (tests, tools); they replace a loaded one of that name.
  const Texture& AddTexture(Texture texture);
  GuiSkin& AddSkin(GuiSkin skin);

  // Asset names are relative paths of letters, digits, '_', '-', '.' and '/', with no empty,
  // "." or ".." part, so that a name never leads out of its folder.
  static bool IsValidName(std::string_view name);
  // Parse a whole file; false with a message (and `out` untouched) when anything is wrong.
  static bool ParseTexture(const std::string& text, Texture& out, std::string& error);
  static bool ParseSkin(const std::string& text, GuiSkin& out, std::string& error);

 private:
  template <class T>
  T* Load(std::unordered_map<std::string, std::unique_ptr<T>>& cache, std::string_view name, const char* folder,
          bool (*parse)(const std::string&, T&, std::string&));

  World& world_;
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
  std::unordered_map<std::string, std::unique_ptr<GuiSkin>> skins_;
};

}  // namespace gorrim
