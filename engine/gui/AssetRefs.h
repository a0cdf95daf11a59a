#pragma once
// Component fields naming a texture or a GUI skin. Content files give the asset's name
// ("hud/bar_health" for content/textures/hud/bar_health.json) or null. The asset is looked
// up in the current world's GuiAssets when used, so a missing one reads as absent (and is
// logged once) instead of refusing the scene.
#include <string>
#include <string_view>

#include "engine/core/Field.h"
#include "engine/gui/GuiTypes.h"

namespace gorrim {

class TextureRef {
 public:
  TextureRef() = default;
  TextureRef(std::string name) : name_(std::move(name)) {}  // NOLINT: a name reads as a texture
  TextureRef(const char* name) : name_(name) {}             // NOLINT
  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  // The texture in the current world, or null when unset or missing.
  const Texture* get() const;
  bool operator==(const TextureRef&) const = default;

 private:
  std::string name_;
};

class GuiSkinRef {
 public:
  GuiSkinRef() = default;
  GuiSkinRef(std::string name) : name_(std::move(name)) {}  // NOLINT: a name reads as a skin
  GuiSkinRef(const char* name) : name_(name) {}             // NOLINT
  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  // The shared skin in the current world, or null when unset or missing.
  GuiSkin* get() const;
  bool operator==(const GuiSkinRef&) const = default;

 private:
  std::string name_;
};

bool ReadAssetName(std::string& out, const Json& v, const char* what, std::string& error);

template <>
struct FieldCodec<TextureRef> {
  static bool Read(TextureRef& out, const Json& v, ReadContext&, std::string& error) {
    std::string name;
    if (!ReadAssetName(name, v, "texture", error)) return false;
    out = TextureRef(std::move(name));
    return true;
  }
  static void Remap(TextureRef&, const RemapTable&) {}
  static Json Write(const TextureRef& v) { return v.empty() ? Json(nullptr) : Json(v.name()); }
  static std::string Name() { return "texture"; }
};

template <>
struct FieldCodec<GuiSkinRef> {
  static bool Read(GuiSkinRef& out, const Json& v, ReadContext&, std::string& error) {
    std::string name;
    if (!ReadAssetName(name, v, "skin", error)) return false;
    out = GuiSkinRef(std::move(name));
    return true;
  }
  static void Remap(GuiSkinRef&, const RemapTable&) {}
  static Json Write(const GuiSkinRef& v) { return v.empty() ? Json(nullptr) : Json(v.name()); }
  static std::string Name() { return "GUI skin"; }
};

}  // namespace gorrim
