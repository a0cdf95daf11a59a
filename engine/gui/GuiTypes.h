#pragma once
// Styles, skins, textures and the recorded draw commands of the GUI layers.
//
// Every layer that draws on screen (the immediate-mode GUI, the retained UI canvases and the
// on-screen touch controls) records GuiCommands into the world's Gui system; the windowed
// runner draws them and headless tests read them. Coordinates are screen pixels with the
// origin at the upper left and y downward.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Field.h"
#include "engine/math/Math.h"

namespace gorrim {

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
std::span<const std::string_view> GorrimEnumNames(TextAnchor);

struct GuiStyle {
  int fontSize = 12;
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wordWrap = false;
  // Fill behind the content (boxes, buttons, fields); a zero alpha draws no fill.
  Color background{0, 0, 0, 0};

  static void Describe(RecordFields<GuiStyle>& f);
};

// A named set of styles. Skins are shared: changing a style of the current skin changes it
// for every later draw that uses that skin, as the game expects of its shared skins.
struct GuiSkin {
  std::string name = "default";
  GuiStyle label;
  GuiStyle button{12, Color::White(), TextAnchor::MiddleCenter, true, false, Color(0.25f, 0.25f, 0.28f, 0.9f)};
  GuiStyle box{12, Color::White(), TextAnchor::UpperCenter, true, false, Color(0.08f, 0.08f, 0.1f, 0.75f)};
  GuiStyle textField{12, Color::White(), TextAnchor::MiddleLeft, false, false, Color(0.02f, 0.02f, 0.02f, 0.9f)};
  GuiStyle toggle{12, Color::White(), TextAnchor::MiddleLeft, true, false, Color(0.25f, 0.25f, 0.28f, 0.9f)};

  static void Describe(RecordFields<GuiSkin>& f);
};

// How the renderer paints a texture that is described rather than loaded from pixels.
enum class TextureShape : uint8_t { Rect, Circle, Ring, Cross };
std::span<const std::string_view> GorrimEnumNames(TextureShape);

// A texture: its pixel size and, for the greybox renderer, a flat colour and a shape.
// Textures are described in content/textures/<name>.json:
//   {"width": 31, "height": 31, "color": "#FF00FF", "shape": "Cross", "thickness": 3}
struct Texture {
  std::string name;
  int width = 1;
  int height = 1;
  Color color = Color::White();
  TextureShape shape = TextureShape::Rect;
  int thickness = 2;  // line width of Ring and Cross, pixels

  static void Describe(RecordFields<Texture>& f);
};

enum class GuiCommandKind : uint8_t {
  Label,      // text in `rect`, aligned by style.alignment; `runs` carry the colours
  Box,        // style.background fill, then text like a label
  Button,     // like Box; `hover` / `active` tell the pointer state
  TextField,  // like Box; `active` while it has keyboard focus
  Toggle,     // a check box at the left of `rect` (`on`), then the text
  Texture,    // `texture` stretched over `rect` and tinted by `color`; an empty texture
              // name fills `rect` with `color`
  Blur,       // draws nothing: while the background blur is on, a window blurs and darkens
              // everything painted before it (BackdropBlur)
};

// A stretch of text in one colour (rich-text colour tags split the text into runs).
struct TextRun {
  std::string text;
  Color color;
};

// One thing drawn, in screen pixels (origin upper left, y down).
struct GuiCommand {
  GuiCommandKind kind = GuiCommandKind::Label;
  Rect rect;
  std::string text;       // as given, with rich-text tags
  std::string plainText;  // tags removed
  std::vector<TextRun> runs;
  GuiStyle style;
  Color color = Color::White();  // the GUI tint at the time of drawing (multiplies everything)
  int depth = 0;                 // lower depth draws on top of higher depth
  Rect clip{0, 0, 0, 0};         // scissor rectangle; zero size means the whole screen
  Texture texture;               // Texture commands; name empty for a plain fill
  bool hover = false;
  bool active = false;
  bool on = false;
  // Screen pixels per layout pixel of the layer that drew it (the GUI scale or the canvas
  // scale): the painter scales its fixed insets, corners and check boxes by it.
  float scale = 1.0f;
};

// Removes rich-text tags (<color=...>, </color>, <b>, </b>, <i>, </i>, <size=..>, </size>).
std::string StripRichText(const std::string& text);
// Splits text into colour runs. <color=name> and <color=#RRGGBB[AA]> push a colour, </color>
// pops it; other known tags are dropped; unknown colour names keep the current colour.
std::vector<TextRun> ParseRichText(const std::string& text, Color base);
// A colour by its rich-text name ("lime", "red", ...) or "#RRGGBB"/"#RRGGBBAA"; false when
// it names none.
bool ParseRichColor(std::string_view name, Color& out);

}  // namespace gorrim
