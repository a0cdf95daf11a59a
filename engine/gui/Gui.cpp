#include "engine/gui/Gui.h"

namespace gorrim {

std::string StripRichText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  static const char* const kTags[] = {"color", "b", "i", "size"};
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
        std::string_view name = tag.substr(0, tag.find('='));
        bool known = false;
        for (const char* k : kTags) known = known || name == k;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

Gui::Gui(World& world) : world_(world) {}

void Gui::OnFrameBegin() {
  lastFrame_.swap(commands_);
  commands_.clear();
}

bool Gui::OnGui() {
  current_ = nullptr;
  color = Color::White();
  depth = 0;
  world_.RunGuiHooks();
  return true;
}

void Gui::Record(GuiCommandKind kind, const Rect& r, std::string_view text, const GuiStyle& style) {
  GuiCommand c{kind, r, std::string(text), {}, style, color, depth};
  c.plainText = style.richText ? StripRichText(c.text) : c.text;
  commands_.push_back(std::move(c));
}

void Gui::Label(const Rect& r, std::string_view text) { Record(GuiCommandKind::Label, r, text, skin().label); }
void Gui::Label(const Rect& r, std::string_view text, const GuiStyle& style) { Record(GuiCommandKind::Label, r, text, style); }
void Gui::Box(const Rect& r, std::string_view text) { Record(GuiCommandKind::Box, r, text, skin().box); }

const GuiCommand* Gui::FindText(std::string_view fragment) const {
  for (const auto& c : commands_)
    if (c.plainText.find(fragment) != std::string::npos) return &c;
  return nullptr;
}

namespace gui {
Gui& System() { return World::Current()->system<Gui>(); }
}  // namespace gui

}  // namespace gorrim
