/*
 * Builds materials, either the named default or one read from a JSON object whose keys overlay the
 * values the caller passed in.
 */
#include "engine/render/Material.h"

#include "engine/core/Field.h"

namespace gorrim {

Material Material::Default() {
  Material m;
  m.name = "Default";
  return m;
}

bool Material::FromJson(const nlohmann::json& j, const std::string& fileName, Material& out, std::string& error) {
  if (!j.is_object()) return error = fileName + ": expected an object with \"color\", \"shader\" and \"texture\"", false;
  // Working on a copy means an error in a later key cannot leave `out` half changed; keys that are
  // absent keep the caller's values.
  Material m = out;
  ReadContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string e;
    bool ok = true;
    if (it.key() == "color") ok = FieldCodec<Color>::Read(m.color, *it, ctx, e);
    else if (it.key() == "shader") ok = FieldCodec<std::string>::Read(m.shader, *it, ctx, e);
    else if (it.key() == "texture") ok = FieldCodec<std::string>::Read(m.texture, *it, ctx, e);
    else ok = (e = "unknown key (expected color, shader, texture)", false);
    if (!ok) return error = fileName + ": " + it.key() + ": " + e, false;
  }
  out = std::move(m);
  return true;
}

}  // namespace gorrim
