#pragma once
// A door: open or closed, toggled by a use at most once per `Cooldown`, played by the
// animation bool "IsOpen" (set every frame).
//
// Network play: the host decides. A client's use sends "accessDoor" with `DoorKey` to the
// host (through the door's network identity) and changes nothing here; the host applies it
// and sends "doorUpdate" (1 open, 0 closed) to every other peer every frame. Offline the use
// applies at once.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

class Animator;
class CharacterSystem;
class NetworkView;

class DoorFrame : public Component {
 public:
  Ref<Animator> animator;  // configured, or the one on this object when the door starts
  bool IsOpen = false;
  float Cooldown = 0.5f;  // seconds between two accepted toggles
  std::string DoorKey;    // the door's name; a use must name it to toggle it

  // The use button on this door; the character is not needed to decide anything.
  void Access(CharacterSystem* character);
  // Flips the door when `key` is this door's key and the cooldown since the last toggle
  // has passed; otherwise does nothing.
  void AccessDoor(const std::string& key);

  // --- remote-call handlers ---
  // "accessDoor" from any peer: runs on the host only.
  void accessDoor(std::string key, const MessageInfo& info);
  // The host's check of a player's "accessDoor": the player's character stands within reach.
  const char* CheckAccessDoor(const std::string& key, const MessageInfo& info);
  // "doorUpdate" from the host: 1 opens, 0 closes, any other value is ignored.
  void doorUpdate(int32_t state);

  void OnStart() override;
  void OnUpdate() override;

 private:
  float timeTemp = 0;  // time of the last toggle
  Ref<NetworkView> networkViewer;
};

}  // namespace gorrim
