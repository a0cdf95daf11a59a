#include "game/bots/BotRoutes.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ai/node_AIMovement.h"
#include "game/bots/BotActions.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamageManager.h"
#include "game/core/CharacterManager.h"
#include "game/core/Fendrel.h"
#include "game/core/PlayerManager.h"
#include "game/items/DoorFrame.h"
#include "game/items/DoorOpener.h"
#include "game/items/OpenDraw.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

namespace {

// Scene and object names of the game's own content (content/scenes/*.json).
constexpr std::string_view kHouse = "house";
constexpr std::string_view kBasement = "basement";
constexpr std::string_view kChapter1Button = "Menu Canvas/Chapter 1 Button";
constexpr std::string_view kChapter2Button = "Menu Canvas/Chapter 2 Button";
constexpr std::string_view kSkipButton = "Menu Canvas/Intro/Skip Button";

using Step = std::function<bool(World&, float)>;

// Walks the points in order; true once at the last.
Step Walk(std::vector<Vec3> points) {
  auto next = std::make_shared<size_t>(0);
  return [points = std::move(points), next](World& w, float) {
    while (*next < points.size() && BotActions::WalkTo(w, points[*next])) ++*next;
    return *next >= points.size();
  };
}

bool InScene(World& w, std::string_view scene) { return w.activeSceneName() == scene; }

Step MenuShown() {
  return [](World& w, float) {
    GameObject* button = w.Find(kChapter1Button);
    return InScene(w, scenario::kMainMenuScene) && button && button->activeInHierarchy();
  };
}

// A later launch offers the skip button: the bot takes it. A first launch offers none.
Step IntroSeen() {
  return [](World& w, float) {
    GameObject* skip = w.Find(kSkipButton);
    if (skip && skip->activeInHierarchy()) {
      BotActions::Press(w, kSkipButton);
      w.log().Info("Bot: skipped the intro");
    } else {
      w.log().Info("Bot: first launch, the intro cannot be skipped");
    }
    return true;
  };
}

Step PressAndLoad(std::string_view button, std::string_view scene) {
  auto pressed = std::make_shared<bool>(false);
  return [button, scene, pressed](World& w, float) {
    if (!*pressed) *pressed = BotActions::Press(w, button);
    return *pressed && InScene(w, scene);
  };
}

Step PlayerSpawned(std::string_view scene) {
  return [scene](World& w, float) {
    GameObject* p = BotActions::Player(w);
    return InScene(w, scene) && p && p->GetComponent<CharacterSystem>();
  };
}

// Walks to `stand`, then uses the object at `path` until it is gone (an item taken).
Step Take(Vec3 stand, std::string name) {
  auto walk = Walk({stand});
  auto tries = std::make_shared<int>(0);
  return [walk, name, tries](World& w, float t) {
    if (!w.Find(name)) return true;
    if (!walk(w, t)) return false;
    Vec3 at;
    if (BotActions::PositionOf(w, name, at) && (*tries)++ % 20 == 0) BotActions::UseAt(w, at);
    return false;
  };
}

// Throws key `number` at lock `lock` until the lock opens.
Step Unlock(Vec3 stand, int number, std::string lock) {
  auto walk = Walk({stand});
  auto thrown = std::make_shared<float>(-10.0f);
  return [walk, number, lock, thrown](World& w, float t) {
    GameObject* object = w.Find(lock);
    auto* opener = object ? object->GetComponent<DoorOpener>() : nullptr;
    if (!opener) return false;
    if (!opener->locked) return true;
    if (!walk(w, t)) return false;
    if (t - *thrown > 2.0f) {  // a key that missed is gone; throw the next one
      *thrown = t;
      BotActions::ThrowKey(w, number, lock);
    }
    return false;
  };
}

// Uses the lock plate `lock` until its door `leaf` stands open, then waits for the swing.
Step OpenDoor(std::string lock, std::string leaf) {
  auto openedAt = std::make_shared<float>(-1.0f);
  auto lastUse = std::make_shared<float>(-10.0f);
  return [lock, leaf, openedAt, lastUse](World& w, float t) {
    GameObject* door = w.Find(leaf);
    auto* frame = door ? door->GetComponent<DoorFrame>() : nullptr;
    if (!frame) return false;
    if (frame->IsOpen) {
      if (*openedAt < 0) *openedAt = t;
      return t - *openedAt > 1.2f;  // the leaf turns for a second
    }
    Vec3 at;
    if (t - *lastUse > 1.0f && BotActions::PositionOf(w, lock, at)) {
      *lastUse = t;
      BotActions::UseAt(w, at);
    }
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
      .Then("intro seen", 1, IntroSeen())
      .Then("chapter 1 started", 10, PressAndLoad(kChapter1Button, kHouse))
      .Then("player in the house", 10, PlayerSpawned(kHouse));
  return r;
}

BotRoute HouseRoute() {
  BotRoute r = StartChapter1("house", "menu, chapter 1, key 1, door 1, caught by the Gorrim, respawn");
  auto caughtPlayer = std::make_shared<const GameObject*>(nullptr);
  auto deadName = std::make_shared<std::string>();
  r.Then("took key 1", 40, Take({-6.0f, 0.0f, 5.3f}, "Key 1"))
      .Then("unlocked door 1", 20, Unlock({-5.2f, 0.0f, 3.0f}, 1, "DoorKey1"))
      .Then("opened door 1", 10, OpenDoor("DoorKey1", "Door1 Leaf"))
      .Then("entered the living room", 20, Walk({{-5.2f, 0, 3.0f}, {-2.6f, 0, 3.0f}, {-1.0f, 0, 3.0f}}))
      .Then("noticed by the Gorrim", 60,
            [](World& w, float) {
              node_AIMovement* ai = Gorrim(w);
              if (!ai || !BotActions::Player(w)) return false;
              if (ai->checkingForPlayer || ai->chase) return true;
              // Stay in the open, in his way, until he looks.
              BotActions::WalkTo(w, {1.0f, 0, 3.0f}, 1.0f);
              return false;
            })
      .Then("chased", 30,
            [caughtPlayer](World& w, float) {
              node_AIMovement* ai = Gorrim(w);
              *caughtPlayer = BotActions::Player(w);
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
                if (node_AIMovement* ai = Gorrim(w)) BotActions::WalkTo(w, ai->transform().position(), 1.0f);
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
  BotRoute r = StartChapter1("basement", "menu, chapter 1, hall drawer, key 2, door 2, basement, chapter 2");
  r.Then("opened the hall drawer", 40,
         [walk = Walk({{-10.0f, 0, -2.0f}, {-10.0f, 0, 0.0f}}), lastUse = std::make_shared<float>(-10.0f)](World& w, float t) {
           GameObject* drawer = w.Find("Hall Drawer");
           auto* draw = drawer ? drawer->GetComponent<OpenDraw>() : nullptr;
           if (!draw) return false;
           if (draw->isOpen == 1) return true;
           if (!walk(w, t)) return false;
           if (t - *lastUse > 1.0f) {
             *lastUse = t;
             BotActions::UseAt(w, drawer->transform().position());
           }
           return false;
         })
      .Then("took key 2", 20, Take({-10.0f, 0, 0.0f}, "Key 2"))
      .Then("unlocked door 2", 30, Unlock({-7.4f, 0, -6.9f}, 2, "DoorKey2"))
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
      .Then("chapter 2 started", 10, PressAndLoad(kChapter2Button, kBasement))
      .Then("player in the basement", 10, PlayerSpawned(kBasement));
  return r;
}

}  // namespace

std::vector<std::string> BotRoutes::Names() { return {"house", "basement"}; }

std::optional<BotRoute> BotRoutes::Make(std::string_view name) {
  if (name == "house") return HouseRoute();
  if (name == "basement") return BasementRoute();
  return std::nullopt;
}

}  // namespace gorrim
