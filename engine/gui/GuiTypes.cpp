/*
 * Gives the GUI types their text forms: enum names, the field keys of styles, skins and textures,
 * and the splitting of rich text into coloured runs. ParseRichText walks the text once, asks
 * ReadTag about each '<' and ParseRichColor about each opening colour tag, and keeps the open
 * colours on a stack. StripRichText joins the resulting runs, so plain text and runs agree on what
 * counts as a tag.
 */
#include "engine/gui/GuiTypes.h"

#include <array>
#include <cctype>

namespace gorrim {

// The names stand in the order of the enumerators, so a name's index is its enum value; the array
// is static because the returned span points into it.
std::span<const std::string_view> GorrimEnumNames(TextAnchor) {
  static constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                             "LowerLeft",  "LowerCenter",  "LowerRight"};
  return kNames;
}

std::span<const std::string_view> GorrimEnumNames(TextureShape) {
  static constexpr std::array<std::string_view, 4> kNames = {"Rect", "Circle", "Ring", "Cross"};
  return kNames;
}

void GuiStyle::Describe(RecordFields<GuiStyle>& f) {
  f.Field("fontSize", &GuiStyle::fontSize)
      .Field("textColor", &GuiStyle::textColor)
      .Field("alignment", &GuiStyle::alignment)
      .Field("richText", &GuiStyle::richText)
      .Field("wordWrap", &GuiStyle::wordWrap)
      .Field("background", &GuiStyle::background);
}

void GuiSkin::Describe(RecordFields<GuiSkin>& f) {
  f.Field("label", &GuiSkin::label)
      .Field("button", &GuiSkin::button)
      .Field("box", &GuiSkin::box)
      .Field("textField", &GuiSkin::textField)
      .Field("toggle", &GuiSkin::toggle);
}

// The keys of a texture file. The name is left out, as GuiAssets sets it from the file's name.
void Texture::Describe(RecordFields<Texture>& f) {
  f.Field("width", &Texture::width)
      .Field("height", &Texture::height)
      .Field("color", &Texture::color)
      .Field("shape", &Texture::shape)
      .Field("thickness", &Texture::thickness);
}

namespace {

constexpr const char* kTags[] = {"color", "b", "i", "size"};

// The tag starting at text[i] ('<'): its name, its value after '=', whether it closes, and
// the index past '>'. False when it is not one of the known tags (then it is plain text).
bool ReadTag(const std::string& text, size_t i, std::string_view& name, std::string_view& value, bool& closing, size_t& end) {
  // The nearest '>' ends the tag. In "1 < 2 <b>x" the first '<' yields the name " 2 <b", which is
  // unknown, so that '<' stays text and the real tag is still found later.
  size_t close = text.find('>', i);
  if (close == std::string::npos) return false;
  std::string_view tag(text.data() + i + 1, close - i - 1);
  closing = !tag.empty() && tag[0] == '/';
  if (closing) tag.remove_prefix(1);
  size_t eq = tag.find('=');
  name = tag.substr(0, eq);
  value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
  // The size test keeps a lone quote, which is both front and back, from making size() - 2 wrap
  // around.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  // Names must match exactly, so "<Color=red>" stays visible as text.
  for (const char* k : kTags)
    if (name == k) {
      end = close + 1;
      return true;
    }
  return false;
}

}  // namespace

// The white base has no effect on the result, since the colours of the runs are dropped.
std::string StripRichText(const std::string& text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text, Color::White())) out += r.text;
  return out;
}

// On failure out is left as it was; ParseRichText relies on this to keep the current colour.
bool ParseRichColor(std::string_view name, Color& out) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kColors[] = {
      {"black", {0, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"maroon", {0.5f, 0, 0, 1}},
      {"navy", {0, 0, 0.5f, 1}},
      {"olive", {0.5f, 0.5f, 0, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"teal", {0, 0.5f, 0.5f, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}},
      {"darkblue", {0, 0, 0.545f, 1}},
      {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
  };
  if (!name.empty() && name[0] == '#') {
    std::string_view hex = name.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour and eight replace it.
    float c[4] = {0, 0, 0, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
      int v = 0;
      for (size_t j = 0; j < 2; ++j) {
        char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[2 * k + j])));
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (d < 0) return false;
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about
        // 0.502.
        v = v * 16 + d;
      }
      c[k] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  for (const Named& n : kColors)
    if (n.name == name) return out = n.color, true;
  return false;
}

std::vector<TextRun> ParseRichText(const std::string& text, Color base) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom, so back() is valid throughout.
  std::vector<Color> stack{base};
  std::string pending;
  // Ends the pending text in the current colour, so it must run before the stack changes.
  // Neighbours of equal colour are merged: "<color=red>a</color><color=red>b</color>" gives one
  // red run "ab".
  auto flush = [&] {
    if (pending.empty()) return;
    if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += pending;
    else runs.push_back({pending, stack.back()});
    pending.clear();
  };
  for (size_t i = 0; i < text.size();) {
    std::string_view name, value;
    bool closing = false;
    size_t end = 0;
    if (text[i] == '<' && ReadTag(text, i, name, value, closing, end)) {
      if (name == "color") {
        flush();
        Color c = stack.back();
        if (closing) {
          // A surplus </color> pops nothing and the base colour stays in force.
          if (stack.size() > 1) stack.pop_back();
        } else {
          // An unknown colour keeps the current one but still pairs with its </color>.
          ParseRichColor(value, c);
          stack.push_back(c);
        }
      }
      // Other known tags are skipped without a flush, so "a<b>b</b>c" remains the single run
      // "abc".
      i = end;
      continue;
    }
    // Copying byte by byte keeps UTF-8 intact, as '<' cannot occur inside a multi-byte character.
    pending += text[i++];
  }
  // Emits the text after the last colour tag; an unclosed <color> simply lasts to the end, and
  // empty text gives no runs.
  flush();
  return runs;
}

}  // namespace gorrim
