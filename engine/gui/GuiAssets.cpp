/*
 * Turns JSON descriptions of textures and skins into shared objects, one per name, created on
 * first request. A lookup goes through Load, which answers from the cache or else checks the name,
 * reads the text through the world's ContentLibrary, parses it and fills the name's slot. Objects
 * added from code go into the same maps, so the same lookups find them.
 */
#include "engine/gui/GuiAssets.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim {

namespace {

// Whole-file parse through the record codec: an unknown key or a wrong type refuses it.
template <class T>
bool ParseRecord(const std::string& text, T& out, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return error = "not valid JSON", false;
  if (!j.is_object()) return error = "expected an object", false;
  // Reading into a copy keeps a half-read record away from the caller when a later key is refused.
  T value = out;
  ReadContext ctx;
  if (!FieldCodec<T>::Read(value, j, ctx, error)) return false;
  out = std::move(value);
  return true;
}

}  // namespace

bool GuiAssets::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  size_t start = 0;
  // The <= gives a trailing slash one more round: for "a/" start becomes 2, the last part is empty
  // and the name is refused.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool GuiAssets::ParseTexture(const std::string& text, Texture& out, std::string& error) {
  // The range checks run after the record has been read, so they too need a copy to leave out
  // untouched.
  Texture t = out;
  if (!ParseRecord(text, t, error)) return false;
  if (t.width < 1 || t.height < 1 || t.width > 8192 || t.height > 8192)
    return error = "width and height must be 1..8192 pixels", false;
  if (t.thickness < 1) return error = "thickness must be at least 1", false;
  out = std::move(t);
  return true;
}

bool GuiAssets::ParseSkin(const std::string& text, GuiSkin& out, std::string& error) {
  GuiSkin s = out;
  if (!ParseRecord(text, s, error)) return false;
  for (const GuiStyle* st : {&s.label, &s.button, &s.box, &s.textField, &s.toggle})
    if (st->fontSize < 1 || st->fontSize > 500) return error = "fontSize must be 1..500", false;
  out = std::move(s);
  return true;
}

template <class T>
T* GuiAssets::Load(std::unordered_map<std::string, std::unique_ptr<T>>& cache, std::string_view name, const char* folder,
                   bool (*parse)(const std::string&, T&, std::string&)) {
  if (name.empty()) return nullptr;
  std::string key(name);
  // A null remembered from a failed load is returned as it is, without reading the file again.
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  std::unique_ptr<T>& slot = cache[key];  // a failure is remembered as null: logged once
  const std::string file = std::string(folder) + "/" + key + ".json";
  if (!IsValidName(name)) {
    world_.log().Error(fmt::format("GUI: \"{}\" is not a valid asset name", key));
    return nullptr;
  }
  // The cast gives null for a provider of another type; the lookup then ends like a missing file.
  auto* lib = dynamic_cast<ContentLibrary*>(world_.sceneProvider());
  std::optional<std::string> text = lib ? lib->ReadText(file) : std::nullopt;
  if (!text) {
    world_.log().Warning(fmt::format("GUI: {} not found; it is not drawn", file));
    return nullptr;
  }
  auto value = std::make_unique<T>();
  value->name = key;
  std::string error;
  if (!parse(*text, *value, error)) {
    world_.log().Error(fmt::format("GUI: {}: {}", file, error));
    return nullptr;
  }
  // The name is the lookup key, as Describe lists no name field.
  value->name = key;
  slot = std::move(value);
  return slot.get();
}

const Texture* GuiAssets::FindTexture(std::string_view name) { return Load(textures_, name, "textures", &ParseTexture); }
GuiSkin* GuiAssets::FindSkin(std::string_view name) { return Load(skins_, name, "skins", &ParseSkin); }

// Overwriting in place keeps pointers handed out earlier valid; a slot left null by a failed load
// gets a new object.
const Texture& GuiAssets::AddTexture(Texture texture) {
  auto& slot = textures_[texture.name];
  if (slot) *slot = std::move(texture);
  else slot = std::make_unique<Texture>(std::move(texture));
  return *slot;
}

GuiSkin& GuiAssets::AddSkin(GuiSkin skin) {
  auto& slot = skins_[skin.name];
  if (slot) *slot = std::move(skin);  // keep the object: fields that already use it see the change
  else slot = std::make_unique<GuiSkin>(std::move(skin));
  return *slot;
}

}  // namespace gorrim
