/*
 * Fills the item card with a name and description, sizes it to the text and leaves the positioning
 * to the base class. The live card is kept per world, so callers can reach it without a reference
 * of their own. The height rests on a line estimate made from an average character width, not on
 * real glyph measurements.
 */
#include "game/ui/TooltipDetails.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/MouseLock.h"
#include "game/items/ItemData.h"
#include "game/ui/TooltipUsing.h"

namespace gorrim {

namespace {
// A world system, so each world has its own card reference.
struct LiveCard : WorldSystem {
  explicit LiveCard(World&) {}
  Ref<TooltipDetails> card;
};
}  // namespace

TooltipDetails* TooltipDetails::Instance() {
  World* w = World::Current();
  if (!w) return nullptr;
  Ref<TooltipDetails>& live = w->system<LiveCard>().card;
  // The search runs only while no live card is stored; a hit is stored, so later calls skip the
  // walk over all objects.
  if (!live)
    for (GameObject* o : w->AllObjects())
      if (auto* c = o->GetComponent<TooltipDetails>()) {
        live = c;
        break;
      }
  return live.get();
}

void TooltipDetails::OnCreate() {
  world().system<LiveCard>().card = this;
  TooltipInstance::OnCreate();
}

void TooltipDetails::ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos) {
  const ItemData* item = itemCol ? itemCol->Item.get() : nullptr;
  if (!item || MouseLock::MouseLocked()) return;
  if (Text* t = Header.get()) t->text = item->ItemName;
  if (Text* t = Content.get()) t->text = item->Description;
  if (TooltipUsing* menu = TooltipUsing::Instance(); menu && menu->shown()) hover = false;
  // Must run before the base call, which uses the card's height to keep it inside the screen.
  FitToText();
  TooltipInstance::ShowTooltip(itemCol, pos);
}

// Wraps greedily, word by word. At width 110 and font size 20 a character takes 10.4, so 10 fit on
// a line; "hello world" needs 5 + 1 + 5 = 11 and therefore gives 2 lines.
int TooltipDetails::EstimateLines(std::string_view text, float width, int fontSize) {
  const float advance = kAdvance * static_cast<float>(std::max(fontSize, 1));
  const int perLine = std::max(1, static_cast<int>(width / advance));
  int lines = 0, used = 0;  // characters on the current line
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      ++lines;
      used = 0;
      ++i;
      continue;
    }
    // Spaces are skipped here and a single one is added back between words, so a run of spaces
    // counts as one.
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string_view::npos) end = text.size();
    int word = 0;  // UTF-8: count characters, not bytes
    for (size_t k = i; k < end; ++k) word += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80;
    const int need = used > 0 ? used + 1 + word : word;
    if (used > 0 && need > perLine) {
      ++lines;
      used = 0;
    }
    if (used == 0 && word > perLine) {
      // Counts the full lines and leaves the rest open: 25 characters at 10 per line add 2 lines
      // with 5 used. Subtracting 1 keeps an exact multiple such as 20 from opening an empty third
      // line.
      lines += (word - 1) / perLine;
      used = (word - 1) % perLine + 1;
    } else {
      used = used > 0 ? used + 1 + word : word;
    }
    i = end;
  }
  // The open line counts only if it holds something, so a trailing newline adds no extra line.
  return used > 0 ? lines + 1 : lines;
}

void TooltipDetails::FitToText() {
  auto* card = gameObject().GetComponent<RectTransform>();
  const Text* content = Content.get();
  const RectTransform* area = content ? content->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!card || !area) return;
  // Content spans the card below the header: its top is anchoredPosition.y down from the
  // card's, its bottom margin is what is left of the stretch (-sizeDelta.y - top).
  const float top = area->anchoredPosition.y;
  // With top 40 and sizeDelta.y -50, the bottom margin is 10.
  const float bottom = std::max(0.0f, -area->sizeDelta.y - top);
  // The stretched area's sizeDelta.x is relative to the card, so a card of 300 with -20 leaves 280
  // for the text.
  const float width = card->sizeDelta.x + area->sizeDelta.x;
  const int lines = std::max(1, EstimateLines(content->text, width, content->fontSize));
  const float lineHeight = std::ceil(kLineSpacing * static_cast<float>(content->fontSize));
  // For example, top 40, three lines at font size 14 (16.1 rounded up to 17 each) and bottom 10
  // give 101.
  const float height = top + static_cast<float>(lines) * lineHeight + bottom;
  float room = static_cast<float>(Screen::height());
  if (const UiSystem* ui = world().findSystem<UiSystem>(); ui && transform().parent())
    room = ui->LocalSize(transform().parent()->gameObject()).y;
  card->sizeDelta.y = std::min(height, room);
}

}  // namespace gorrim
