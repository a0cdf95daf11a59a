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
#include "game/characters/CharacterGear.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"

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
  inventory = go.GetComponent<CharacterGear>();
  spdMovAtkMult = 1.0f;
}

void CharacterSystem::OnUpdate() { UpdateFunction(); }

void CharacterSystem::UpdateFunction() {
  if (CharacterMotor* motor = Motor.get()) motor->characterID = ID;
  FollowReportedTransform();
  if (CharacterMotor* motor = Motor.get()) motor->followsOwner = following_;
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

CharacterSystem* CharacterSystem::OfPeer(World& world, int peer) {
  if (peer <= 0) return nullptr;
  for (CharacterSystem* c : world.FindObjectsOfType<CharacterSystem>()) {
    const NetworkView* view = c->networkViewer.get();
    if (!view) view = c->gameObject().GetComponent<NetworkView>();
    if (view && view->authority() == peer && !c->gameObject().destroyPending()) return c;
  }
  return nullptr;
}

bool CharacterSystem::PeerWithinReach(World& world, int peer, Vec3 position, float reach) {
  const CharacterSystem* c = OfPeer(world, peer);
  return c && glm::length(c->transform().position() - position) <= reach;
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
  const bool moved = glm::length(position - sentPosition_) > kSamePosition ||
                     glm::length(velocity - sentVelocity_) > kSamePosition ||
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

void CharacterSystem::receiveTransform(Vec3 position, Quat rotation, Vec3 velocity, const MessageInfo&) {
  if (!math::IsFinite(position) || !math::IsFinite(velocity)) return;
  UpdateTransform(position, rotation, velocity);
}

namespace {
// A player's reported position may run ahead of the host's view of it by this factor of the
// character's top speed, plus a fixed margin for jitter, landings and pushes; a gap between
// updates counts for at most a second, so waiting does not buy a long jump.
constexpr float kSpeedSlack = 1.5f;
constexpr float kDistanceMargin = 1.0f;
constexpr double kLongestGap = 1.0;
constexpr float kFallSpeed = 60.0f;          // units a second a falling body may drop
constexpr double kCorrectionInterval = 0.5;  // a flood of refused reports gets two answers a second
}  // namespace

void CharacterSystem::correctTransform(Vec3 position, const MessageInfo&) {
  if (!math::IsFinite(position) || transform().parent()) return;
  transform().SetPosition(position);
  if (CharacterMotor* motor = Motor.get()) motor->velocity = Vec3(0.0f);
}

const char* CharacterSystem::CheckTransform(Vec3 position, Quat, Vec3, const MessageInfo& info) {
  if (transform().parent()) return nullptr;  // seated: the seat places the body, not the report
  const double now = world().time();
  if (!hasAccepted_) {
    acceptedPosition_ = transform().position();
    acceptedTime_ = now;
    hasAccepted_ = true;
  }
  const float gap = static_cast<float>(std::clamp(now - acceptedTime_, 0.0, kLongestGap));
  const float speed = std::max(MoveSpeed, MoveSpeedMax) * std::max(1.0f, spdMovAtkMult);
  const float reach = speed * kSpeedSlack * gap + kDistanceMargin;
  // Measured from the last accepted report and from where the host has the body now (the
  // host may have moved it itself, by a respawn or a loaded save).
  auto fits = [&](Vec3 from) {
    Vec3 d = position - from;
    const float drop = -d.y;
    d.y = 0.0f;
    return glm::length(d) <= reach && drop <= kFallSpeed * gap + kDistanceMargin && -drop <= speed * gap + kDistanceMargin;
  };
  if (!fits(acceptedPosition_) && !fits(transform().position())) {
    NetworkView* view = networkView();
    if (view && info.sender > 0 && now - correctedAt_ >= kCorrectionInterval) {
      correctedAt_ = now;
      view->RPC(kCorrectTransformRpc, info.sender, transform().position());
    }
    return "the character cannot move that fast";
  }
  acceptedPosition_ = position;
  acceptedTime_ = now;
  return nullptr;
}

}  // namespace gorrim
