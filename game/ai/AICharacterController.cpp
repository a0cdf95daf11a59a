#include "game/ai/AICharacterController.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayHitVisitor.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"

namespace gorrim {

bool AICharacterController::Decides() const {
  const Network* net = world().findSystem<Network>();
  return !net || !net->isClient();
}

void AICharacterController::OnCreate() {
  World& w = world();
  character = gameObject().GetComponent<CharacterSystem>();
  positionTemp = transform().position();
  aiState = 0;
  const float now = w.time();
  attackTemp = lifeTimeTemp = jumpTemp = soundTime = now;
  soundTimeDuration = w.random().Range(0.0f, IdleSoundDelay);
  if (CharacterSystem* c = character.get()) c->ID.clear();
}

void AICharacterController::OnUpdate() {
  CharacterSystem* c = character.get();
  if (!c) return;
  World& w = world();
  const float now = w.time();
  if (now > soundTime + soundTimeDuration) {
    c->PlayIdleSound();
    soundTimeDuration = w.random().Range(0.0f, IdleSoundDelay);
    soundTime = now;
  }
  if (!Decides()) return;
  if (now > lifeTimeTemp + LifeTime) {
    c->HP = 0;
    c->dieByLifeTime = true;
  }
  Decide(true);
}

void AICharacterController::Turn(Vec3 direction, bool evenIfZero) {
  // The body turns about the vertical only: a goal above or below it (a patrol point on the
  // ground under its middle, a target on a step) must not tip it over.
  direction.y = 0.0f;
  const bool zero = glm::dot(direction, direction) < 1e-12f;
  if (zero && !evenIfZero) return;
  // The factor grows with the time since the game started, so after the first tenth of a
  // second (at the default speed) the character faces its goal at once.
  const float t = std::min(1.0f, TurnSpeed * world().time());
  const Quat look = zero ? math::kIdentity : math::LookRotation(direction);
  transform().SetRotation(math::Lerp(transform().rotation(), look, t));
}

void AICharacterController::NewPatrolPoint() {
  Random& r = world().random();
  const float dx = r.Range(-PatrolRange, PatrolRange);
  const float dz = r.Range(-PatrolRange, PatrolRange);
  PositionTarget = positionTemp + Vec3(dx, 0, dz);
}

void AICharacterController::Decide(bool own) {
  CharacterSystem* c = character.get();
  if (!c) return;
  World& w = world();
  Random& r = w.random();
  DistanceAttack = c->PrimaryWeaponDistance;
  const Vec3 position = transform().position();
  const float d = glm::distance(PositionTarget, position);
  const Vec3 direction = PositionTarget - position;
  if (own) targetDirectiom = direction;
  Turn(direction, !own);
  if (own) FrontObstacleChecker();

  if (!ObjectTarget) {
    float best = std::numeric_limits<float>::max();
    for (const std::string& tag : TargetTag)
      for (GameObject* candidate : w.FindGameObjectsWithTag(tag)) {
        const float e = glm::distance(candidate->transform().position(), position);
        if (e <= best && (e <= DistanceMoveTo || e <= DistanceAttack || RushMode) && candidate != ObjectTarget.get()) {
          ObjectTarget = candidate;
          best = e;
        }
      }
    if (aiState == 0) {
      aiState = 1;
      aiTime = r.Range(10, 200);
      NewPatrolPoint();
    }
    if (aiTime < 1) {
      aiState = r.Range(0, 4);
      aiTime = r.Range(10, 200);
    } else {
      --aiTime;
    }
  } else {
    if (own) lifeTimeTemp = w.time();
    PositionTarget = ObjectTarget->transform().position();
    if (aiTime < 1) {
      aiState = r.Range(0, 4);
      aiTime = r.Range(10, 100);
    } else {
      --aiTime;
    }
    if (d <= DistanceAttack) {
      if (aiState == 0 || BrutalMode) Attack(direction);
    } else if (d <= DistanceMoveTo) {
      Turn(direction, !own);
    } else {
      ObjectTarget = nullptr;
      if (aiState == 0) {
        aiState = 1;
        aiTime = r.Range(10, 500);
        NewPatrolPoint();
      }
    }
  }
  Move(MovePosition());
}

Vec3 AICharacterController::MovePosition() { return PositionTarget; }

void AICharacterController::Move(Vec3 position) {
  CharacterSystem* c = character.get();
  if (!c) return;
  if (c->NetworkRunning() && c->networkViewer) {
    c->networkViewer->RPC(CharacterSystem::kMoveToPositionRpc, RpcTarget::All, position);
  } else {
    c->MoveToPosition(position);
  }
}

void AICharacterController::Attack(Vec3 direction) {
  CharacterSystem* c = character.get();
  if (!c) return;
  const float now = world().time();
  if (!(now > attackTemp + AttackDelay)) return;
  c->DoDamage(transform().position() + c->DamageOffset, {math::Normalized(direction)}, c->Damage, c->DamageLength, c->Penetrate,
              "", c->Team);
  c->AttackAnimation();
  attackTemp = now;
}

void AICharacterController::AIDoAttack() { Attack(targetDirectiom); }

namespace {

// Stops at the first collider ahead that is not a part of the character itself.
struct FirstObstacle final : RayHitVisitor {
  explicit FirstObstacle(const Transform& s) : self(s) {}
  float OnHit(const RaycastHit& h) override {
    if (h.transform == &self || h.transform->IsChildOf(self)) return kInfinity;
    found = true;
    return 0;
  }
  const Transform& self;
  bool found = false;
};

}  // namespace

void AICharacterController::FrontObstacleChecker() {
  CharacterSystem* c = character.get();
  CharacterMotor* motor = c ? c->Motor.get() : nullptr;
  Physics* physics = world().findSystem<Physics>();
  if (!motor || !physics) return;
  // The ray leaves from the middle of the body (the controller's centre), not from the feet
  // where it would graze the floor. It looks for the level's walls and obstacles only: the
  // capsules of walking characters (its own, the player it closes in on, its kind crowding
  // ahead of it) are passed over whatever layer they are on, or it would climb onto their
  // heads. A mask of the characters' layers was the alternative; it would depend on every
  // level putting its characters on the right layers.
  Vec3 origin = transform().position();
  if (const CharacterController* cc = c->controller.get()) origin = transform().TransformPoint(cc->center());
  FirstObstacle ahead(transform());
  physics->CastRay(origin, transform().forward(), 1.0f,
                   {.layerMask = kAllLayers, .triggers = QueryTriggers::Ignore, .controllers = false}, ahead);
  if (!ahead.found) {
    // The way is clear: walk on. A jump input left set from the last wall would otherwise
    // keep the character hopping over open ground (and onto whatever it meets there).
    motor->inputJump = false;
    return;
  }
  const float now = world().time();
  if (now >= jumpTemp + jumpTime) {
    motor->inputJump = true;
    jumpTime = static_cast<float>(world().random().Range(0, std::max(1, JumpRate))) * 0.1f;
    jumpTemp = now;
  } else {
    motor->inputJump = false;
  }
}

}  // namespace gorrim
