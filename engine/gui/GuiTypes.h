#pragma once
// Styles, skins and recorded draw commands of the immediate-mode GUI.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

enum class TextAnchor : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct GuiStyle {
  int fontSize = 12;
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wordWrap = false;
};

// A named set of styles. Changing a style of the current skin changes it for every later
// draw that uses that skin, as the game expects of its shared skins.
struct GuiSkin {
  std::string name = "default";
  GuiStyle label;
  GuiStyle button{12, Color::White(), TextAnchor::MiddleCenter, true, false};
  GuiStyle box{12, Color::White(), TextAnchor::UpperCenter, true, false};
  GuiStyle textField;
};

enum class GuiCommandKind : uint8_t { Label, Box, Button, TextField, Texture };

// One thing drawn in a GUI pass, in screen pixels (origin upper left).
struct GuiCommand {
  GuiCommandKind kind;
  Rect rect;
  std::string text;       // as given, with rich-text tags
  std::string plainText;  // tags removed
  GuiStyle style;
  Color color;            // the GUI colour at the time of drawing
  int depth = 0;
};

// Removes rich-text tags (<color=...>, </color>, <b>, </b>, <i>, </i>, <size=..>, </size>).
std::string StripRichText(const std::string& text);

}  // namespace gorrim
