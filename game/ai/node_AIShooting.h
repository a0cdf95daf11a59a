#pragma once
// The agent's ranged hit-scan attack. While the agent's attackOk is set, Shoot runs every
// fireRate seconds (the first shot fireRate after attackOk was set) and the animation bool
// "Fire" is true. A shot is a line cast to 0.65 m above the player on interactLayers; only
// a confirmed hit on the player's layer shows the line, plays the clip and sends "Damage"
// (baseDamage) upward from the collider hit.
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "game/ai/LayerBits.h"

namespace gorrim {

class Animator;
class LineRenderer;
class node_AIMovement;

inline constexpr Name kShoot = "Shoot";

class node_AIShooting : public Component {
 public:
  LayerBits interactLayers;
  float baseDamage = 1;
  AudioClipRef shotClip;
  Ref<LineRenderer> laserShotLine;  // the visible shot; without it shots show nothing
  float fireRate = 0.75f;
  float playerHeightOffSet = 0.4f;
  Ref<GameObject> player;
  node_AIMovement* aiM = nullptr;
  bool attacking = false;
  Animator* myAnim = nullptr;

  void Shoot();
  void ShotEffects();
  Routine laserKill(float chillTime);

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
