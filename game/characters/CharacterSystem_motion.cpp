// Movement of a character: the motor input, walking to a point, and mirroring the owner's
// transform on the other peers.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/items/CharacterInventory.h"

namespace gorrim {

namespace {
// Closer than a millimetre (or a millimetre a second), and about a quarter of a degree, is
// the same pose.
constexpr float kSamePosition = 0.001f;
constexpr float kSameRotation = 0.999998f;
// A reported pose is carried on at its velocity for at most this long (a lost update).
constexpr double kLongestGuess = 0.25;
}  // namespace

void CharacterSystem::OnCreate() {
  DamageManager::OnCreate();
  world().DontDestroyOnLoad(gameObject());
  GameObject& go = gameObject();
  Motor = go.GetComponent<CharacterMotor>();
  controller = go.GetComponent<CharacterController>();
  animator = go.GetComponent<Animator>();
  rayActive = go.GetComponent<FPSRayActive>();
  inventory = go.GetComponent<CharacterInventory>();
  spdMovAtkMult = 1.0f;
}

void CharacterSystem::OnUpdate() { UpdateFunction(); }

void CharacterSystem::UpdateFunction() {
  if (CharacterMotor* motor = Motor.get()) motor->characterID = ID;
  FollowReportedTransform();
  UpdatePosition();
  DamageUpdate();
}

bool CharacterSystem::Falling() const {
  const CharacterMotor* motor = Motor.get();
  return motor && motor->velocity.y < kFatalFallSpeed;
}

bool CharacterSystem::NetworkRunning() const {
  const Network* net = world().findSystem<Network>();
  return net && (net->isServer() || net->isClient());
}

bool CharacterSystem::FromController(const MessageInfo& info, std::string_view call) const {
  if (info.local || info.sender == 0) return true;
  const NetworkView* view = networkViewer.get();
  if (view && view->owner() == info.sender) return true;
  if (!ID.empty() && ID == std::to_string(info.sender)) return true;
  world().log().Warning(
      fmt::format("Refused \"{}\" from peer {} on '{}': it does not control this character", call, info.sender, gameObject().name));
  return false;
}

void CharacterSystem::Move(Vec3 direction) {
  if (CharacterMotor* motor = Motor.get()) motor->inputMoveDirection = direction;
}

void CharacterSystem::MoveTo(Vec3 direction) {
  const float speed = Sprint ? MoveSpeedMax : MoveSpeed;
  Move(direction * speed * spdMovAtkMult);
  MoveAnimation();
}

void CharacterSystem::MoveToPosition(Vec3 target) {
  const float speed = Sprint ? MoveSpeedMax : MoveSpeed;
  Vec3 d = math::ClampMagnitude(target - transform().position(), 1.0f);
  d.y = 0.0f;
  const float length = glm::length(d);
  Move(math::Normalized(d) * speed * length * spdMovAtkMult);
  if (length > 0.0f) {
    const Quat look = math::LookRotation(d);
    transform().SetRotation(math::Slerp(transform().rotation(), look, world().deltaTime() * TurnSpeed * length));
  }
  MoveAnimation();
}

void CharacterSystem::MoveAnimation() {
  const CharacterMotor* motor = Motor.get();
  PlayMoveAnimation(motor ? glm::length(motor->velocity) : 0.0f);
}

void CharacterSystem::UpdatePosition() {
  NetworkView* view = networkViewer.get();
  if (!view || !NetworkRunning()) return;
  if (!IsMine && !(ID.empty() && view->isMine())) return;
  const CharacterMotor* motor = Motor.get();
  const Vec3 position = transform().position(), velocity = motor ? motor->velocity : Vec3(0.0f);
  const Quat rotation = transform().rotation();
  const bool moved = glm::length(position - sentPosition_) > kSamePosition || glm::length(velocity - sentVelocity_) > kSamePosition ||
                     std::abs(glm::dot(rotation, sentRotation_)) < kSameRotation;
  if (!transformPacer_.Due(world().time(), moved)) return;
  sentPosition_ = position;
  sentVelocity_ = velocity;
  sentRotation_ = rotation;
  view->RPC(kUpdateTransformRpc, RpcTarget::Others, position, rotation, velocity);
}

void CharacterSystem::FollowReportedTransform() {
  if (!following_ || reportedAt_ >= world().time()) return;  // the frame of a report has moved already
  if (!NetworkRunning() || IsMine) {
    following_ = false;
    return;
  }
  const float ahead = static_cast<float>(std::min(world().time() - reportedAt_, kLongestGuess));
  if (!transform().parent())
    transform().SetPosition(math::Lerp(transform().position(), reportedPosition_ + reportedVelocity_ * ahead, 0.5f));
  transform().SetRotation(math::Slerp(transform().rotation(), reportedRotation_, 0.5f));
}

void CharacterSystem::UpdateTransform(Vec3 position, Quat rotation, Vec3 velocity) {
  following_ = true;
  reportedPosition_ = position;
  reportedRotation_ = rotation;
  reportedVelocity_ = velocity;
  reportedAt_ = world().time();
  if (!transform().parent()) transform().SetPosition(math::Lerp(transform().position(), position, 0.5f));
  transform().SetRotation(math::Slerp(transform().rotation(), rotation, 0.5f));
  if (CharacterMotor* motor = Motor.get()) motor->velocity = velocity;
  MoveAnimation();
}

void CharacterSystem::receiveTransform(Vec3 position, Quat rotation, Vec3 velocity, const MessageInfo& info) {
  if (!FromController(info, kUpdateTransformRpc.text)) return;
  if (!math::IsFinite(position) || !math::IsFinite(velocity)) return;
  UpdateTransform(position, rotation, velocity);
}

}  // namespace gorrim
