/*
 * Resolves the stored names through the current world's GuiAssets on each get(), keeping no
 * pointer between calls, and checks names as they are read from JSON.
 */
#include "engine/gui/AssetRefs.h"

#include "engine/gui/GuiAssets.h"

namespace gorrim {

const Texture* TextureRef::get() const {
  if (name_.empty()) return nullptr;
  World* w = World::Current();
  return w ? w->system<GuiAssets>().FindTexture(name_) : nullptr;
}

GuiSkin* GuiSkinRef::get() const {
  if (name_.empty()) return nullptr;
  World* w = World::Current();
  return w ? w->system<GuiAssets>().FindSkin(name_) : nullptr;
}

// On failure error is filled and out keeps its old value; null and "" both succeed with an empty
// name.
bool ReadAssetName(std::string& out, const Json& v, const char* what, std::string& error) {
  if (v.is_null()) return out.clear(), true;
  if (!v.is_string()) return error = std::string("expected a ") + what + " name, got " + JsonTypeName(v), false;
  std::string name = v.get<std::string>();
  if (!name.empty() && !GuiAssets::IsValidName(name))
    return error = std::string("\"") + name + "\" is not a valid " + what +
                   " name (letters, digits, '_', '-', '.' and '/' parts, no \"..\")",
           false;
  out = std::move(name);
  return true;
}

}  // namespace gorrim
