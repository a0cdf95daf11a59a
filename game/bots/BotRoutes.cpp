#include "game/bots/BotRoutes.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchLookPad.h"
#include "game/ai/node_AIMovement.h"
#include "game/bots/BotActions.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamageManager.h"
#include "game/characters/FPSController.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/DoorFrame.h"
#include "game/items/DoorOpener.h"
#include "game/items/FPSItemEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/OpenDraw.h"
#include "game/net/CharacterManager.h"
#include "game/net/PlayerManager.h"
#include "game/scenario/ScenarioNames.h"
#include "game/ui/DropShortcut.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

namespace {

// Scene and object names of the game's own content (content/scenes/*.json, templates/HUD.json).
constexpr std::string_view kHouse = "house";
constexpr std::string_view kBasement = "basement";
constexpr std::string_view kChapter1Button = "Menu Canvas/Chapter 1 Button";
constexpr std::string_view kChapter2Button = "Menu Canvas/Chapter 2 Button";
constexpr std::string_view kSkipButton = "Menu Canvas/Intro/Skip Button";
constexpr std::string_view kSlides[] = {"Menu Canvas/Intro/Slide 1", "Menu Canvas/Intro/Slide 2", "Menu Canvas/Intro/Slide 3"};
constexpr std::string_view kInventoryPanel = "HUD/HUD Canvas/Inventory";
constexpr std::string_view kInventoryGrid = "HUD/HUD Canvas/Inventory/Items";
constexpr std::string_view kInGameMenu = "HUD/HUD Canvas/InGameMenu";

using Step = std::function<bool(World&, float)>;

// Calls `act` at most once every `period` seconds of the step; the first call at once.
struct Every {
  float period;
  float last = -1e9f;
  bool Due(float t) {
    if (t - last < period) return false;
    last = t;
    return true;
  }
};

// Walks the points in order, stopping at the last; true once there.
Step Walk(std::vector<Vec3> points) {
  auto next = std::make_shared<size_t>(0);
  return [points = std::move(points), next](World& w, float) {
    while (*next < points.size() && BotActions::WalkTo(w, points[*next], *next + 1 == points.size())) ++*next;
    return *next >= points.size();
  };
}

bool InScene(World& w, std::string_view scene) { return w.activeSceneName() == scene; }

bool Shown(World& w, std::string_view path) {
  GameObject* o = w.Find(path);
  return o && o->activeInHierarchy();
}

Step MenuShown() {
  return [](World& w, float) { return InScene(w, scenario::kMainMenuScene) && Shown(w, kChapter1Button); };
}

// The intro's slides cover the menu until they are over: a later launch offers the skip
// button, which the bot clicks; on a first launch any key moves the slides on.
Step IntroSeen() {
  auto every = std::make_shared<Every>(Every{0.5f});
  auto said = std::make_shared<bool>(false);
  return [every, said](World& w, float t) {
    bool slide = false;
    for (std::string_view s : kSlides) slide = slide || Shown(w, s);
    if (!slide) return true;
    if (!every->Due(t)) return false;
    if (Shown(w, kSkipButton)) {
      if (!*said) w.log().Info("Bot: skipping the intro");
      BotActions::Click(w, kSkipButton);
    } else {
      if (!*said) w.log().Info("Bot: first launch, moving the slides on with a key");
      BotActions::Tap(w, KeyCode::Space);
    }
    *said = true;
    return false;
  };
}

// Clicks the button where it is drawn (again every second while the scene stays) until
// `scene` has loaded.
Step ClickAndLoad(std::string_view button, std::string_view scene) {
  auto every = std::make_shared<Every>(Every{1.0f});
  return [button, scene, every](World& w, float t) {
    if (InScene(w, scene)) return true;
    if (every->Due(t)) BotActions::Click(w, button);
    return false;
  };
}

Step PlayerSpawned(std::string_view scene) {
  return [scene](World& w, float) {
    GameObject* p = BotActions::Player(w);
    return InScene(w, scene) && p && p->GetComponent<CharacterSystem>() && BotActions::View(w);
  };
}

// Walks to `stand`, puts the crosshair on the object at `path` and presses the use key
// (F) until `done` holds.
Step UseUntil(Vec3 stand, std::string path, std::function<bool(World&)> done) {
  auto walk = Walk({stand});
  auto every = std::make_shared<Every>(Every{0.6f});
  return [walk, path, done, every](World& w, float t) {
    if (done(w)) return true;
    if (!walk(w, t)) return false;
    GameObject* target = w.Find(path);
    if (!target) return false;
    if (BotActions::Aim(w, target->transform().position(), 1.5f) && every->Due(t)) BotActions::Tap(w, KeyCode::F);
    return false;
  };
}

// Walks to `stand` and takes the item at `path` with the use key: done once it is gone.
Step Take(Vec3 stand, std::string path) {
  return UseUntil(stand, path, [path](World& w) { return !w.Find(path); });
}

CharacterInventory* Bag(World& w) {
  GameObject* p = BotActions::Player(w);
  auto* c = p ? p->GetComponent<CharacterSystem>() : nullptr;
  return CharacterInventory::Of(c);
}

bool Holding(World& w, std::string_view viewName) {
  CharacterInventory* bag = Bag(w);
  FPSItemEquipment* held = bag ? bag->FPSEquipment.get() : nullptr;
  return held && held->gameObject().name == viewName;
}

// Holds the item named `itemName` the way a player does: E opens the inventory, its slot is
// dragged onto shortcut slot 1, E closes the inventory and key 1 holds the item. Done once
// the item's view (`viewName`) is in the player's hands.
Step Equip(std::string itemName, std::string viewName) {
  auto phase = std::make_shared<int>(0);
  auto every = std::make_shared<Every>(Every{0.5f});
  auto from = std::make_shared<Vec2>(), to = std::make_shared<Vec2>();
  return [itemName, viewName, phase, every, from, to](World& w, float t) {
    if (Holding(w, viewName)) return true;
    Input& in = w.system<Input>();
    BotActions::StandStill(w);
    switch (*phase) {
      case 0: {  // open the inventory
        if (Shown(w, kInventoryPanel)) {
          *phase = 1;
        } else if (every->Due(t)) {
          BotActions::Tap(w, KeyCode::E);
        }
        return false;
      }
      case 1: {  // find the item's slot and the first shortcut slot where they are drawn
        GameObject* grid = w.Find(kInventoryGrid);
        GameObject* slot = nullptr;
        for (GUIItemCollector* c : grid ? grid->GetComponentsInChildren<GUIItemCollector>() : std::vector<GUIItemCollector*>{})
          if (c->Item && c->Item->Item && c->Item->Item->ItemName == itemName) slot = &c->gameObject();
        GameObject* shortcut = nullptr;
        for (DropShortcut* d : w.FindObjectsOfType<DropShortcut>())
          if (d->ShortcutIndex == 0) shortcut = &d->gameObject();
        if (!slot || !shortcut || !BotActions::ScreenPoint(w, *slot, *from) || !BotActions::ScreenPoint(w, *shortcut, *to))
          return false;
        in.MovePointer(*from);
        *phase = 2;
        return false;
      }
      case 2: in.PressPointer(0), *phase = 3; return false;
      case 3: in.MovePointer(*from + (*to - *from) * 0.25f), *phase = 4; return false;
      case 4: in.MovePointer(*from + (*to - *from) * 0.75f), *phase = 5; return false;
      case 5: in.MovePointer(*to), *phase = 6; return false;
      case 6: in.ReleasePointer(0), *phase = 7; return false;
      case 7: {  // close the inventory, then the shortcut key
        if (Shown(w, kInventoryPanel)) {
          if (every->Due(t)) BotActions::Tap(w, KeyCode::E);
          return false;
        }
        if (every->Due(t)) BotActions::Tap(w, KeyCode::Alpha1);
        // A drag that went astray: start over.
        if (t > 12.0f && !Holding(w, viewName)) *phase = 0;
        return false;
      }
    }
    return false;
  };
}

// Walks to `stand`, aims the held key at the lock `lock` and throws it with the primary
// button (Fire1) until the lock opens.
Step Unlock(Vec3 stand, std::string lock) {
  auto walk = Walk({stand});
  auto every = std::make_shared<Every>(Every{2.0f});
  return [walk, lock, every](World& w, float t) {
    GameObject* object = w.Find(lock);
    auto* opener = object ? object->GetComponent<DoorOpener>() : nullptr;
    if (!opener) return false;
    if (!opener->locked) return true;
    if (!walk(w, t)) return false;
    // The key leaves from the hand, 0.2 right of and below the crosshair, and flies parallel
    // to it: aim that much left of and above the plate's centre.
    Vec3 eye;
    if (!BotActions::Eye(w, eye)) return false;
    const Vec3 plate = object->transform().position();
    Vec3 ahead{plate.x - eye.x, 0.0f, plate.z - eye.z};
    if (glm::length(ahead) < 1e-3f) return false;
    ahead = glm::normalize(ahead);
    const Vec3 right{ahead.z, 0.0f, -ahead.x};
    const Vec3 at = plate - right * 0.2f + Vec3(0.0f, 0.2f, 0.0f);
    const bool aimed = BotActions::Aim(w, at, 1.0f);
    if (aimed && every->Due(t)) {
      Input& in = w.system<Input>();
      in.PressPointer(0);
      in.ReleasePointer(0);
    }
    return false;
  };
}

// Presses the use key at the lock plate `lock` until its door `leaf` stands open, then
// waits for the swing.
Step OpenDoor(std::string lock, std::string leaf) {
  auto openedAt = std::make_shared<float>(-1.0f);
  auto every = std::make_shared<Every>(Every{1.0f});
  return [lock, leaf, openedAt, every](World& w, float t) {
    GameObject* door = w.Find(leaf);
    auto* frame = door ? door->GetComponent<DoorFrame>() : nullptr;
    GameObject* plate = w.Find(lock);
    if (!frame || !plate) return false;
    if (frame->IsOpen) {
      if (*openedAt < 0) *openedAt = t;
      return t - *openedAt > 1.2f;  // the leaf turns for a second
    }
    if (BotActions::Aim(w, plate->transform().position(), 1.5f) && every->Due(t)) BotActions::Tap(w, KeyCode::F);
    return false;
  };
}

// Escape shows the in-game menu (the pointer is freed), a click on "Resume" where it is drawn
// closes it and gives the view the mouse again.
Step PauseAndResume() {
  auto every = std::make_shared<Every>(Every{0.5f});
  auto resumed = std::make_shared<bool>(false);
  return [every, resumed](World& w, float t) {
    if (Shown(w, kInGameMenu)) {
      if (every->Due(t)) *resumed = BotActions::Click(w, std::string(kInGameMenu) + "/Resume") || *resumed;
      return false;
    }
    if (*resumed) return MouseLock::MouseLocked();
    if (every->Due(t)) BotActions::Tap(w, KeyCode::Escape);
    return false;
  };
}

// Escape shows the in-game menu, a click on "Main menu" where it is drawn goes back to the
// game's menu.
Step MenuFromPause() {
  auto every = std::make_shared<Every>(Every{0.5f});
  return [every](World& w, float t) {
    if (InScene(w, scenario::kMainMenuScene)) return Shown(w, kChapter1Button);
    if (!every->Due(t)) return false;
    if (Shown(w, kInGameMenu)) BotActions::Click(w, std::string(kInGameMenu) + "/Main Menu");
    else BotActions::Tap(w, KeyCode::Escape);
    return false;
  };
}

node_AIMovement* Gorrim(World& w) {
  GameObject* body = w.Find(scenario::kGorrimBody);
  return body ? body->GetComponent<node_AIMovement>() : nullptr;
}

BotRoute StartChapter1(std::string name, std::string summary) {
  BotRoute r{std::move(name), std::move(summary), {}};
  r.Then("menu shown", 10, MenuShown())
      .Then("intro seen", 30, IntroSeen())
      .Then("chapter 1 started", 10, ClickAndLoad(kChapter1Button, kHouse))
      .Then("player in the house", 10, PlayerSpawned(kHouse));
  return r;
}

BotRoute HouseRoute() {
  BotRoute r = StartChapter1("house", "menu, chapter 1, pause, key 1, door 1, caught by the Gorrim, respawn");
  auto caughtPlayer = std::make_shared<const GameObject*>(nullptr);
  auto deadName = std::make_shared<std::string>();
  r.Then("paused and resumed", 15, PauseAndResume())
      .Then("took key 1", 40, Take({-6.0f, 0.0f, 5.3f}, "Key 1"))
      .Then("holding key 1", 30, Equip("Key 1", "KeyView1(Clone)"))
      .Then("unlocked door 1", 20, Unlock({-5.4f, 0.0f, 4.05f}, "DoorKey1"))
      .Then("opened door 1", 10, OpenDoor("DoorKey1", "Door1 Leaf"))
      .Then("entered the living room", 20, Walk({{-5.2f, 0, 3.0f}, {-2.6f, 0, 3.0f}, {-1.0f, 0, 3.0f}}))
      .Then("noticed by the Gorrim", 60,
            [](World& w, float) {
              node_AIMovement* ai = Gorrim(w);
              if (!ai || !BotActions::Player(w)) return false;
              if (ai->checkingForPlayer || ai->chase) return true;
              // Stay in the open, in his way, until he looks.
              BotActions::WalkTo(w, {1.0f, 0, 3.0f});
              return false;
            })
      .Then("chased", 30,
            [caughtPlayer](World& w, float) {
              node_AIMovement* ai = Gorrim(w);
              *caughtPlayer = BotActions::Player(w);
              BotActions::StandStill(w);
              return ai && ai->chase;
            })
      .Then("caught by the catch volume", 30,
            [deadName](World& w, float t) {
              GameObject* p = BotActions::Player(w);
              if (!p) return true;  // removed by the catch volume
              if (auto* dm = p->GetComponent<DamageManager>(); dm && dm->DeadReplacement)
                *deadName = dm->DeadReplacement->name + "(Clone)";
              // Frozen for a moment, then a step toward him if he stops short.
              if (t > 3.0f)
                if (node_AIMovement* ai = Gorrim(w)) BotActions::WalkTo(w, ai->transform().position());
              return false;
            })
      .Then("dead replacement placed", 5,
            [deadName](World& w, float) {
              if (deadName->empty()) {
                w.log().Warning("Bot house: the player template configures no dead replacement");
                return true;
              }
              return w.Find(*deadName) != nullptr;
            })
      .Then("session lost the player", 5,
            [caughtPlayer](World& w, float) {
              // The player manager's reference reads empty once the caught character is gone,
              // or already points at the next one it asked for.
              auto* pm = Fendrel::playerManager().get();
              return pm && (!pm->playingCharacter || &pm->playingCharacter->gameObject() != *caughtPlayer);
            })
      .Then("player spawned again", 15, [caughtPlayer](World& w, float) {
        GameObject* p = BotActions::Player(w);
        return p && p != *caughtPlayer && InScene(w, kHouse);
      });
  return r;
}

BotRoute BasementRoute() {
  BotRoute r = StartChapter1("basement", "menu, chapter 1, hall drawer, key 2, door 2, basement, chapter 2, back to the menu");
  r.Then("opened the hall drawer", 40,
         UseUntil({-10.0f, 0, 0.0f}, "Hall Drawer",
                  [](World& w) {
                    GameObject* drawer = w.Find("Hall Drawer");
                    auto* draw = drawer ? drawer->GetComponent<OpenDraw>() : nullptr;
                    return draw && draw->isOpen == 1;
                  }))
      .Then("took key 2", 20, Take({-10.0f, 0, 0.0f}, "Key 2"))
      .Then("holding key 2", 30, Equip("Key 2", "KeyView2(Clone)"))
      .Then("unlocked door 2", 30, Unlock({-6.95f, 0, -6.6f}, "DoorKey2"))
      .Then("opened door 2", 10, OpenDoor("DoorKey2", "Door2 Leaf"))
      .Then("entered the basement", 30,
            [walk = Walk({{-8.0f, 0, -7.0f}, {-8.0f, 0, -8.8f}, {-8.0f, 0, -11.0f}})](World& w, float t) {
              if (InScene(w, scenario::kMainMenuScene)) return true;
              walk(w, t);
              return false;
            })
      .Then("chapter 2 unlocked", 10,
            [](World& w, float) {
              GameObject* button = w.Find(kChapter2Button);
              return prefs::GetInt(scenario::kChapter2Key, 0) == 1 && button && button->activeInHierarchy();
            })
      .Then("chapter 2 started", 10, ClickAndLoad(kChapter2Button, kBasement))
      .Then("player in the basement", 10, PlayerSpawned(kBasement))
      .Then("back in the menu from the pause menu", 15, MenuFromPause());
  return r;
}

// --- the touch route: fingers on the on-screen controls only ---

constexpr std::string_view kStick = "Touch Controls/Move Stick";
constexpr std::string_view kLookPad = "Touch Controls/Look Pad";
constexpr std::string_view kUseButton = "Touch Controls/Use Button";

// A tap of a finger where the UI draws `path`.
bool TapAt(World& w, std::string_view path, int finger) {
  GameObject* o = w.Find(path);
  Vec2 at;
  if (!o || !BotActions::ScreenPoint(w, *o, at)) return false;
  Input& in = w.system<Input>();
  in.BeginTouch(finger, at);
  in.EndTouch(finger);
  return true;
}

// Two fingers on the controls: one swipes the look pad toward `target` (lifted and put down
// again before it leaves the pad), one holds the stick forward while the view faces it.
struct Fingers {
  static constexpr int kStickFinger = 0, kLookFinger = 1, kTapFinger = 2;
  bool stickDown = false, lookDown = false;
  Vec2 stickAt, lookAt, lookHome;

  // One frame toward `target`; true once the crosshair is within `tolerance` degrees of it
  // (`walk`: also walking there, true once arrived).
  bool Toward(World& w, const Vec3& target, bool walk, float tolerance) {
    Input& in = w.system<Input>();
    GameObject* player = BotActions::Player(w);
    FPSController* fps = BotActions::View(w);
    Camera* cam = fps ? fps->FPSCamera.get() : nullptr;
    GameObject* pad = w.Find(kLookPad);
    GameObject* stick = w.Find(kStick);
    if (!player || !cam || !pad || !stick) return false;
    const Vec3 eye = cam->transform().position(), f = cam->transform().forward();
    const Vec3 aimAt = walk ? Vec3(target.x, eye.y, target.z) : target;
    const Vec3 to = aimAt - eye;
    const float flat = std::hypot(to.x, to.z);
    float yawErr = glm::degrees(std::atan2(to.x, to.z)) - glm::degrees(std::atan2(f.x, f.z));
    yawErr = std::fmod(yawErr + 540.0f, 360.0f) - 180.0f;
    const float pitchErr =
        glm::degrees(std::atan2(to.y, std::max(flat, 1e-3f))) - glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    // The pad turns the view sensitivity x the view's 15 degrees per axis unit.
    auto* lookPad = pad->GetComponent<TouchLookPad>();
    const float perPixel = (lookPad ? lookPad->sensitivity : 0.01f) * fps->sensitivityX;
    if (!lookDown) {
      if (!BotActions::ScreenPoint(w, *pad, lookHome)) return false;
      lookAt = lookHome;
      in.BeginTouch(kLookFinger, lookAt);
      lookDown = true;
    } else {
      const Vec2 step{std::clamp(yawErr * 0.25f / perPixel, -40.0f, 40.0f),
                      std::clamp(pitchErr * 0.25f / perPixel, -40.0f, 40.0f)};
      lookAt += step;
      if (glm::length(lookAt - lookHome) > 200.0f) {  // near the pad's edge: lift, start again
        in.EndTouch(kLookFinger);
        lookDown = false;
      } else {
        in.MoveTouch(kLookFinger, lookAt);
      }
    }
    const bool facing = std::fabs(yawErr) <= tolerance && (walk || std::fabs(pitchErr) <= tolerance);
    if (!walk) return facing;
    const Vec3 here = player->transform().position();
    const bool there = std::hypot(target.x - here.x, target.z - here.z) <= BotActions::kArrived;
    const bool go = !there && std::fabs(yawErr) < 25.0f;
    if (go && !stickDown) {
      if (!BotActions::ScreenPoint(w, *stick, stickAt)) return false;
      in.BeginTouch(kStickFinger, stickAt);
      stickDown = true;
    } else if (go) {
      in.MoveTouch(kStickFinger, stickAt + Vec2(0.0f, 80.0f));  // full deflection forward (up)
    } else if (stickDown) {
      in.EndTouch(kStickFinger);
      stickDown = false;
    }
    return there;
  }
  void LiftAll(World& w) {
    Input& in = w.system<Input>();
    if (stickDown) in.EndTouch(kStickFinger);
    if (lookDown) in.EndTouch(kLookFinger);
    stickDown = lookDown = false;
  }
};

BotRoute TouchRoute() {
  BotRoute r{"touch", "menu by taps, chapter 1, key 1 taken with the stick, the look pad and the Use button", {}};
  auto fingers = std::make_shared<Fingers>();
  auto every = std::make_shared<Every>(Every{0.6f});
  r.Then("menu shown", 10, MenuShown())
      .Then("intro seen", 30,
            [every](World& w, float t) {
              bool slide = false;
              for (std::string_view s : kSlides) slide = slide || Shown(w, s);
              if (!slide) return true;
              if (every->Due(t) && !TapAt(w, kSkipButton, Fingers::kTapFinger)) {
                Input& in = w.system<Input>();  // a tap anywhere moves the slides on
                in.BeginTouch(Fingers::kTapFinger, {640, 360});
                in.EndTouch(Fingers::kTapFinger);
              }
              return false;
            })
      .Then("chapter 1 started", 10,
            [every](World& w, float t) {
              if (InScene(w, kHouse)) return true;
              if (every->Due(t)) TapAt(w, kChapter1Button, Fingers::kTapFinger);
              return false;
            })
      .Then("player in the house", 10, PlayerSpawned(kHouse))
      .Then("touch controls shown", 5, [](World& w, float) { return w.system<Input>().touchInUse() && Shown(w, kStick); })
      .Then("walked to key 1", 40,
            [fingers](World& w, float) {
              return fingers->Toward(w, {-6.0f, 0.0f, 5.3f}, true, 10.0f);
            })
      .Then("took key 1", 20, [fingers, every](World& w, float t) {
        GameObject* key = w.Find("Key 1");
        if (!key) {
          fingers->LiftAll(w);
          return true;
        }
        if (fingers->Toward(w, key->transform().position(), false, 1.5f) && every->Due(t))
          TapAt(w, kUseButton, Fingers::kTapFinger);
        return false;
      });
  return r;
}

}  // namespace

std::vector<std::string> BotRoutes::Names() { return {"house", "basement", "touch"}; }

std::optional<BotRoute> BotRoutes::Make(std::string_view name) {
  if (name == "house") return HouseRoute();
  if (name == "basement") return BasementRoute();
  if (name == "touch") return TouchRoute();
  return std::nullopt;
}

}  // namespace gorrim
