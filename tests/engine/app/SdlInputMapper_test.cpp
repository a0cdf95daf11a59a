/*
 * Feeds hand-built SDL events to the mapper and checks the engine input events that come out, with
 * no window opened. The fixture sets a surface with twice as many pixels as window units, so a
 * missed scale or y flip shows up in the expected numbers. Map returns the output of one call
 * alone, while the mapper lives for the whole test, so finger ids carry over from one event to the
 * next.
 */
#include "engine/app/SdlInputMapper.h"

#include <gtest/gtest.h>

namespace gorrim {
namespace {

class SdlInputMapperTest : public ::testing::Test {
 protected:
  // A 640 x 360 window drawn at twice the pixels, as on a high-DPI screen.
  void SetUp() override { mapper.SetSurface(640, 360, 1280, 720); }
  // Starts from an empty list, so a size check counts what one SDL event produced. With `captured`
  // set, motion comes out as a delta instead of a position.
  std::vector<InputEvent> Map(const SDL_Event& e, bool captured = false) {
    std::vector<InputEvent> out;
    mapper.Map(e, captured, out);
    return out;
  }
  static SDL_Event Key(SDL_Scancode code, bool down, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
  }
  // x and y are fractions of the window from 0 to 1 with y down, as SDL reports touches, not
  // window units.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SdlInputMapper mapper;
};

TEST_F(SdlInputMapperTest, KeysMapByPositionAndRepeatsAreDropped) {
  struct Case {
    SDL_Scancode code;
    KeyCode key;
  } cases[] = {{SDL_SCANCODE_A, KeyCode::A},
               {SDL_SCANCODE_Z, KeyCode::Z},
               {SDL_SCANCODE_1, KeyCode::Alpha1},
               {SDL_SCANCODE_9, KeyCode::Alpha9},
               {SDL_SCANCODE_0, KeyCode::Alpha0},
               {SDL_SCANCODE_F12, KeyCode::F12},
               {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
               {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
               {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
               {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
               {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
               {SDL_SCANCODE_CAPSLOCK, KeyCode::None}};
  for (const auto& c : cases) EXPECT_EQ(SdlInputMapper::KeyForScancode(c.code), c.key) << SDL_GetScancodeName(c.code);

  auto down = Map(Key(SDL_SCANCODE_E, true));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0], InputEvent::KeyEvent(KeyCode::E, true));
  // A held key sends further downs with repeat set; passed on, they would look like new presses.
  EXPECT_TRUE(Map(Key(SDL_SCANCODE_E, true, 1)).empty());
  EXPECT_EQ(Map(Key(SDL_SCANCODE_E, false))[0], InputEvent::KeyEvent(KeyCode::E, false));
  EXPECT_TRUE(Map(Key(SDL_SCANCODE_CAPSLOCK, true)).empty());
}

TEST_F(SdlInputMapperTest, PointerPositionsArePixelsFromTheLowerLeft) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  move.motion.xrel = 3;
  move.motion.yrel = 4;
  auto free = Map(move);
  ASSERT_EQ(free.size(), 1u);
  // x is 100 * 2 = 200; y is flipped against the pixel height, 720 - 50 * 2 = 620.
  EXPECT_EQ(free[0], InputEvent::PointerMoveEvent({200, 620}));
  // Captured: motion only, y up.
  auto captured = Map(move, true);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0], InputEvent::PointerDeltaEvent({6, -8}));

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.x = 0;
  click.button.y = 360;
  auto pressed = Map(click);
  ASSERT_EQ(pressed.size(), 2u);
  // The move precedes the press, so the pointer is already in place when the button goes down.
  // Window y 360 is the lower edge, hence pixel 0.
  EXPECT_EQ(pressed[0], InputEvent::PointerMoveEvent({0, 0}));
  EXPECT_EQ(pressed[1], InputEvent::KeyEvent(KeyCode::Mouse1, true));
  click.button.button = SDL_BUTTON_X1;
  EXPECT_TRUE(Map(click).empty());

  // The copy SDL makes of a touch as a mouse event is not a second pointer.
  move.motion.which = SDL_TOUCH_MOUSEID;
  click.button.which = SDL_TOUCH_MOUSEID;
  click.button.button = SDL_BUTTON_LEFT;
  EXPECT_TRUE(Map(move).empty());
  EXPECT_TRUE(Map(click).empty());
}

TEST_F(SdlInputMapperTest, FingersGetSmallIdsThatAreReusedOnceLifted) {
  auto a = Map(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  auto b = Map(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
  ASSERT_EQ(a.size(), 1u);
  // x is 0.25 * 1280 = 320, y is 720 - 0.25 * 720 = 540. Ids count from 0 whatever SDL's own
  // number is.
  EXPECT_EQ(a[0], InputEvent::TouchBeginEvent(0, {320, 540}));
  EXPECT_EQ(b[0], InputEvent::TouchBeginEvent(1, {640, 0}));
  EXPECT_EQ(Map(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f))[0], InputEvent::TouchMoveEvent(1, {640, 360}));
  EXPECT_EQ(Map(Finger(SDL_FINGERUP, 9001, 0, 0))[0], InputEvent::TouchEndEvent(0));
  EXPECT_EQ(Map(Finger(SDL_FINGERDOWN, 7, 0, 0))[0].id, 0) << "the lifted finger's id is free again";
  // Fingers 42 and 7 are down; 9001 was lifted.
  EXPECT_EQ(mapper.fingersDown(), 2u);
  // A finger never seen going down is ignored rather than invented.
  EXPECT_TRUE(Map(Finger(SDL_FINGERMOTION, 5, 0, 0)).empty());
  EXPECT_TRUE(Map(Finger(SDL_FINGERUP, 5, 0, 0)).empty());
}

}  // namespace
}  // namespace gorrim
