/*
 * Map turns each SDL event into zero, one or two engine events and appends them to the caller's
 * vector. Keys go through a fixed table, and positions are scaled by the sizes last given to
 * SetSurface, so that call must follow a resize before more events are mapped. Touches also depend
 * on stored state: fingers_ holds an entry from a finger's down event to its up event, and moves
 * and ups are matched against it.
 */
#include "engine/app/SdlInputMapper.h"

#include <algorithm>

namespace gorrim {

void SdlInputMapper::SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Sizes of 0 or less become 1, so the divisions by the window size below stay defined.
  windowW_ = std::max(1, windowWidth);
  windowH_ = std::max(1, windowHeight);
  drawW_ = std::max(1, drawableWidth);
  drawH_ = std::max(1, drawableHeight);
}

// Scales first and flips y afterwards, in drawable pixels. With a 1280x720 window and a 2560x1440
// drawable the scale is 2, so (100, 50) becomes (200, 1440 - 100) = (200, 1340).
Vec2 SdlInputMapper::FromWindow(float x, float y) const {
  float sx = static_cast<float>(drawW_) / static_cast<float>(windowW_);
  float sy = static_cast<float>(drawH_) / static_cast<float>(windowH_);
  return {x * sx, static_cast<float>(drawH_) - y * sy};
}

KeyCode SdlInputMapper::KeyForScancode(SDL_Scancode code) {
  // The three range mappings add an offset to the first key, so A to Z, Alpha1 to Alpha9 and F1 to
  // F12 must each stay consecutive in KeyCode.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  // SDL places the 0 key after 9, so it falls outside this range and is handled in the switch.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    // The keypad's Enter shares a key with the main one; listeners cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// Returns the finger's small id. An unknown finger gets a new one if allocate is true, otherwise
// -1, which lets Map ignore moves and ups that had no down.
int SdlInputMapper::FingerId(SDL_FingerID f, bool allocate) {
  auto it = fingers_.find(f);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Searches for the lowest free id: with 0 and 2 taken, the next finger gets 1. With n fingers
  // stored the search ends at n or earlier.
  int id = 0;
  for (;; ++id) {
    bool used = false;
    for (const auto& [k, v] : fingers_) used = used || v == id;
    if (!used) break;
  }
  fingers_.emplace(f, id);
  return id;
}

void SdlInputMapper::Map(const SDL_Event& e, bool cursorCaptured, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys stay held; repeats are for text
      KeyCode k = KeyForScancode(e.key.keysym.scancode);
      if (k != KeyCode::None) out.push_back(InputEvent::KeyEvent(k, e.type == SDL_KEYDOWN));
      return;
    }
    case SDL_TEXTINPUT: out.push_back(InputEvent::TextEvent(e.text.text)); return;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      if (cursorCaptured) {
        // Deltas need the pixel scale but no height offset. Negating y makes upward motion
        // positive: yrel -3 at scale 2 becomes +6.
        float sx = static_cast<float>(drawW_) / static_cast<float>(windowW_);
        float sy = static_cast<float>(drawH_) / static_cast<float>(windowH_);
        out.push_back(
            InputEvent::PointerDeltaEvent({static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy}));
      } else {
        out.push_back(InputEvent::PointerMoveEvent(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      }
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      // Buttons beyond left, right and middle produce no event.
      if (button < 0) return;
      // The position goes out before the button, so the press or release is read at the place
      // where it happened. A captured cursor has no meaningful position, so none is sent.
      if (!cursorCaptured)
        out.push_back(InputEvent::PointerMoveEvent(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
      out.push_back(InputEvent::KeyEvent(MouseButtonKey(button), e.type == SDL_MOUSEBUTTONDOWN));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // SDL negates the wheel values in flipped mode; multiplying by -1 undoes that.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.push_back(InputEvent::ScrollEvent({static_cast<float>(e.wheel.x) * dir, static_cast<float>(e.wheel.y) * dir}));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 across the window, top to bottom.
      Vec2 p{e.tfinger.x * static_cast<float>(drawW_), (1.0f - e.tfinger.y) * static_cast<float>(drawH_)};
      if (e.type == SDL_FINGERDOWN) {
        int id = FingerId(e.tfinger.fingerId, true);
        out.push_back(InputEvent::TouchBeginEvent(id, p));
      } else if (e.type == SDL_FINGERMOTION) {
        int id = FingerId(e.tfinger.fingerId, false);
        if (id >= 0) out.push_back(InputEvent::TouchMoveEvent(id, p));
      } else {
        int id = FingerId(e.tfinger.fingerId, false);
        if (id < 0) return;
        out.push_back(InputEvent::TouchEndEvent(id));
        // Erasing comes after the lookup and the end event, since it frees the id for the next
        // finger.
        fingers_.erase(e.tfinger.fingerId);
      }
      return;
    }
    default: return;
  }
}

}  // namespace gorrim
