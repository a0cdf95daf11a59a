#pragma once
// One entry of the lobby's level list, on a button: shows `Caption`, marks the entry the lobby
// has selected (`Selected` shown) and, when the build holds no scene `Level`, shows itself as
// unavailable (caption followed by " (unavailable)", dimmed, not clickable).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;
class MainMenuManager;
class Text;

class LobbyLevel : public Component {
 public:
  std::string Level;
  std::string Caption;
  Ref<MainMenuManager> Menu;
  Ref<Text> Label;
  Ref<GameObject> Selected;

  bool available() const { return available_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  bool available_ = false;
};

}  // namespace gorrim
