#pragma once
// The kit's simple hostile character: takes the nearest object with one of its target tags
// as target, walks to it and attacks it at weapon range in its aggressive mood, and
// otherwise patrols to random points around its spawn point. It drives the CharacterSystem
// on the same object.
//
// Network play: only the host (or an offline game) decides; every move goes to all peers as
// the remote call "MoveToPosition" of the character's network identity. Idle sounds play on
// every peer. A character that has had no target for LifeTime seconds dies; that is decided
// where the decisions are made (a client never renews the life time, so it must not judge
// it: the host's death reaches it through the damage manager).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterSystem;

class AICharacterController : public Component {
 public:
  std::vector<std::string> TargetTag{"Player"};
  Ref<GameObject> ObjectTarget;
  Vec3 PositionTarget{0.0f};
  Ref<CharacterSystem> character;
  float DistanceAttack = 2;   // taken from the character's PrimaryWeaponDistance every decision
  float DistanceMoveTo = 20;  // a target farther than this is dropped
  float TurnSpeed = 10;
  bool BrutalMode = false;  // attack in range whatever the mood
  bool RushMode = false;    // take the nearest tagged object at any distance
  float PatrolRange = 10;
  Vec3 positionTemp{0.0f};  // spawn point
  int32_t aiTime = 0;       // decisions until the mood is drawn again
  int32_t aiState = 0;      // mood: 0 aggressive, 1 to 3 passive
  float attackTemp = 0;
  float AttackDelay = 0.5f;
  float LifeTime = 30;
  float IdleSoundDelay = 10;
  float lifeTimeTemp = 0;
  float jumpTemp = 0;
  float jumpTime = 0;
  float soundTime = 0;
  float soundTimeDuration = 0;
  int32_t JumpRate = 20;  // a further jump waits 0 to JumpRate - 1 tenths of a second
  Vec3 targetDirectiom{0.0f};

  // One decision: target search or hunt, turn, attack, move. `own` is the character's own
  // per-frame update (stores the direction, renews the life time, checks for walls);
  // MassiveAIController decides without those.
  void Decide(bool own);
  void Attack(Vec3 direction);
  // The attack along the direction of the last decision (for animation events).
  void AIDoAttack();
  // A wall within 1 m ahead makes the character jump, then wait a random pause.
  void FrontObstacleChecker();
  // Whether this peer decides: offline or the host.
  bool Decides() const;

  void OnCreate() override;
  void OnUpdate() override;

 protected:
  // Where the character walks this decision.
  virtual Vec3 MovePosition();

 private:
  void Move(Vec3 position);
  void NewPatrolPoint();
  void Turn(Vec3 direction, bool evenIfZero);
};

}  // namespace gorrim
