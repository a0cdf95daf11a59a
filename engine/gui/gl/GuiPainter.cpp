#include "engine/gui/gl/GuiPainter.h"

#include <algorithm>
#include <filesystem>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/gui/gl/RichText.h"

namespace gorrim {

namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
// Rasterised once at this size; other sizes scale it (sharper downwards than upwards).
constexpr float kFontBakeSize = 32.0f;
// Smaller rasterisations for text scaled down to fit a small screen: a 32-pixel glyph shrunk
// to a third smears its strokes, one baked near the size drawn stays crisp.
constexpr float kSmallBakeSizes[] = {10.0f, 14.0f, 20.0f};

ImU32 ToImColor(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

GuiPainter::~GuiPainter() {
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

bool GuiPainter::Init(std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  for (const char* path : kFontPaths) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    font_ = io.Fonts->AddFontFromFileTTF(path, kFontBakeSize);
    if (!font_) continue;
    for (float size : kSmallBakeSizes)
      if (ImFont* f = io.Fonts->AddFontFromFileTTF(path, size)) smallFonts_.push_back(f);
    break;
  }
  if (!font_) font_ = io.Fonts->AddFontDefault();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the GUI drawing could not start on this OpenGL context";
    ImGui::DestroyContext();
    return false;
  }
  ready_ = true;
  return true;
}

void GuiPainter::Paint(const std::vector<GuiCommand>& commands, int width, int height, float deltaTime,
                       const std::function<void()>& blurFrame) {
  if (!ready_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
  // One ImGui frame per stretch between blurs: the stretch before a blur must be on the
  // framebuffer when the blur reads it.
  auto begin = [] {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    return ImGui::GetBackgroundDrawList();
  };
  auto end = [] {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  };

  // Stable by depth, deepest first: among equal depths, later commands cover earlier ones.
  std::vector<const GuiCommand*> order;
  order.reserve(commands.size());
  for (const auto& c : commands) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const GuiCommand* a, const GuiCommand* b) { return a->depth > b->depth; });
  ImDrawList* dl = begin();
  for (const GuiCommand* c : order) {
    if (c->kind != GuiCommandKind::Blur) {
      PaintCommand(*dl, *c);
    } else if (blurFrame) {
      end();
      blurFrame();
      dl = begin();
    }
  }
  end();
}

void GuiPainter::PaintCommand(ImDrawList& dl, const GuiCommand& c) {
  const Rect& r = c.rect;
  bool clipped = c.clip.width > 0 && c.clip.height > 0;
  if (clipped) dl.PushClipRect(ImVec2(c.clip.x, c.clip.y), ImVec2(c.clip.xMax(), c.clip.yMax()), true);
  ImVec2 a(r.x, r.y), b(r.xMax(), r.yMax());
  Rect textArea = r;
  // Insets, corners and the check box are laid out at the reference size: scaled with the rest.
  const float k = c.scale > 0 ? c.scale : 1.0f;
  switch (c.kind) {
    case GuiCommandKind::Label: break;
    case GuiCommandKind::Box:
    case GuiCommandKind::Button:
    case GuiCommandKind::TextField: {
      Color fill = c.style.background;
      // The pointer state shows as a lighter fill, so a person sees what a click will hit.
      if (c.kind == GuiCommandKind::Button && (c.hover || c.active)) {
        float lift = c.active ? 0.25f : 0.12f;
        fill = {std::min(1.0f, fill.r + lift), std::min(1.0f, fill.g + lift), std::min(1.0f, fill.b + lift), fill.a};
      }
      if (fill.a > 0) dl.AddRectFilled(a, b, ToImColor(Tint(fill, c.color)), 3.0f * k);
      if (c.kind == GuiCommandKind::TextField && c.active)
        dl.AddRect(a, b, ToImColor(Tint({1, 1, 1, 0.8f}, c.color)), 3.0f * k, 0, std::max(1.0f, k));
      textArea = Rect(r.x + 4 * k, r.y + 2 * k, std::max(0.0f, r.width - 8 * k), std::max(0.0f, r.height - 4 * k));
      break;
    }
    case GuiCommandKind::Toggle: {
      float side = std::min(r.height, 16.0f * k);
      ImVec2 ba(r.x, r.y + (r.height - side) * 0.5f), bb(ba.x + side, ba.y + side);
      Color fill = c.style.background.a > 0 ? c.style.background : Color(0.25f, 0.25f, 0.28f, 0.9f);
      dl.AddRectFilled(ba, bb, ToImColor(Tint(fill, c.color)), 2.0f * k);
      if (c.on) {
        float m = side * 0.25f;
        dl.AddRectFilled(ImVec2(ba.x + m, ba.y + m), ImVec2(bb.x - m, bb.y - m), ToImColor(Tint(c.style.textColor, c.color)));
      }
      textArea = Rect(r.x + side + 4 * k, r.y, std::max(0.0f, r.width - side - 4 * k), r.height);
      break;
    }
    case GuiCommandKind::Texture: PaintTexture(dl, c); break;
    case GuiCommandKind::Blur: break;
  }
  if (!c.text.empty() && c.kind != GuiCommandKind::Texture) PaintText(dl, c, textArea);
  if (clipped) dl.PopClipRect();
}

void GuiPainter::PaintTexture(ImDrawList& dl, const GuiCommand& c) {
  const Rect& r = c.rect;
  const Texture& t = c.texture;
  ImU32 col = ToImColor(t.name.empty() ? c.color : Tint(t.color, c.color));
  ImVec2 a(r.x, r.y), b(r.xMax(), r.yMax());
  Vec2 centre = r.center();
  // Line widths are in texture pixels, scaled with the texture over its rectangle.
  float scale = t.width > 0 ? r.width / static_cast<float>(t.width) : 1.0f;
  float thick = std::max(1.0f, static_cast<float>(t.thickness) * scale);
  switch (t.name.empty() ? TextureShape::Rect : t.shape) {
    case TextureShape::Rect: dl.AddRectFilled(a, b, col); break;
    case TextureShape::Circle: dl.AddCircleFilled(ImVec2(centre.x, centre.y), std::min(r.width, r.height) * 0.5f, col, 32); break;
    case TextureShape::Ring:
      dl.AddCircle(ImVec2(centre.x, centre.y), std::min(r.width, r.height) * 0.5f - thick * 0.5f, col, 32, thick);
      break;
    case TextureShape::Cross:
      dl.AddRectFilled(ImVec2(r.x, centre.y - thick * 0.5f), ImVec2(r.xMax(), centre.y + thick * 0.5f), col);
      dl.AddRectFilled(ImVec2(centre.x - thick * 0.5f, r.y), ImVec2(centre.x + thick * 0.5f, centre.y - thick * 0.5f), col);
      dl.AddRectFilled(ImVec2(centre.x - thick * 0.5f, centre.y + thick * 0.5f), ImVec2(centre.x + thick * 0.5f, r.yMax()), col);
      break;
  }
}

void GuiPainter::PaintText(ImDrawList& dl, const GuiCommand& c, const Rect& area) {
  float size = c.style.fontSize > 0 ? static_cast<float>(c.style.fontSize) : 12.0f;
  // <size=N> tags are reference pixels like the layout: split at the unscaled size, then
  // scale every run alike.
  const float k = c.scale > 0 ? c.scale : 1.0f;
  auto runs = RichText::Split(c.text, Tint(c.style.textColor, c.color), size / k, c.style.richText);
  for (StyledRun& run : runs) run.size *= k;
  // Text at the reference size or larger keeps the one large rasterisation it always had.
  ImFont* font = font_;
  if (k < 1.0f)
    for (ImFont* f : smallFonts_)
      if (f->FontSize >= size * 0.95f) {
        font = f;
        break;
      }
  auto measure = [font](std::string_view text, float px) {
    return font->CalcTextSizeA(px, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  };
  for (const PlacedRun& p : RichText::Layout(runs, area, c.style.alignment, c.style.wordWrap, measure)) {
    const std::string& t = p.run.text;
    ImU32 col = ToImColor(p.run.color);
    dl.AddText(font, p.run.size, ImVec2(p.x, p.y), col, t.data(), t.data() + t.size());
    if (p.run.bold) dl.AddText(font, p.run.size, ImVec2(p.x + std::max(1.0f, c.scale), p.y), col, t.data(), t.data() + t.size());
  }
}

}  // namespace gorrim
