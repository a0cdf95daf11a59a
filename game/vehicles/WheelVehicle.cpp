/*
 * Runs a wheeled vehicle on one peer and mirrors it on the others. Drive stores the controls where
 * the vehicle is simulated and otherwise sends them to the server, whose handler stores them the
 * same way; OnFixedUpdate then turns them into wheel torques and steering. OnUpdate sends the
 * resulting pose, or on a follower moves the body towards the last reported one. Simulates picks
 * the side on every call, so a change of ownership takes effect at the next step.
 */
#include "game/vehicles/WheelVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim {

namespace {

constexpr double kPoseInterval = 0.05;  // 20 a second while moving
constexpr double kPoseKeepAlive = 1.0;
constexpr double kLongestGuess = 0.25;  // seconds a follower runs ahead on the reported velocity
constexpr float kSamePosition = 0.002f;
// Measured against the dot product of two rotations, the cosine of half the angle between them:
// 0.99999 is a turn of about half a degree.
constexpr float kSameRotation = 0.99999f;

// std::clamp would let a NaN through, so finiteness is tested first; an infinite value gives 0,
// not full deflection.
float Control(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

bool NetworkRunning(const World& w) {
  const Network* net = w.findSystem<Network>();
  return net && (net->isServer() || net->isClient());
}

}  // namespace

NetworkView* WheelVehicle::View() const { return gameObject().GetComponent<NetworkView>(); }

bool WheelVehicle::Simulates() const {
  const NetworkView* view = View();
  return !view || !NetworkRunning(world()) || view->isMine();
}

void WheelVehicle::OnStart() {
  // Saved before OnUpdate can force a follower's body kinematic, so that a peer that later becomes
  // the owner can restore it.
  if (const Rigidbody* body = gameObject().GetComponent<Rigidbody>()) contentKinematic_ = body->isKinematic;
}

void WheelVehicle::TakeInput(Vec2 input, bool brake) {
  input_ = Vec2(Control(input.x), Control(input.y));
  brake_ = brake;
  inputTime_ = world().time();
}

void WheelVehicle::Drive(Vec2 input, bool brake) {
  if (Simulates()) return TakeInput(input, brake);
  // Another peer runs the vehicle: the controls go there, on change and often enough that they
  // never lapse while held.
  NetworkView* view = View();
  if (!view) return;
  const Vec2 wanted(Control(input.x), Control(input.y));
  const double now = world().time();
  // Unchanged controls are repeated every 0.08 s, so sends at 0.08, 0.16 and 0.24 s fit into the
  // 0.25 s hold and a single lost one does not release the throttle. A clock that went back sends
  // at once.
  if (wanted == sentInput_ && brake == sentBrake_ && now - sentInputAt_ < kDriveInterval && now >= sentInputAt_) return;
  sentInput_ = wanted;
  sentBrake_ = brake;
  sentInputAt_ = now;
  view->RPC(kVehicleDriveRpc, RpcTarget::Server, wanted.x, wanted.y, brake);
}

void WheelVehicle::vehicleDrive(float steer, float throttle, bool brake, const MessageInfo&) {
  if (Simulates()) TakeInput(Vec2(steer, throttle), brake);
}

const char* WheelVehicle::CheckDrive(float steer, float throttle, bool, const MessageInfo& info) {
  if (!std::isfinite(steer) || !std::isfinite(throttle)) return "the controls are not numbers";
  if (info.sender != driverPeer_) return "the peer does not drive this vehicle";
  return nullptr;
}

void WheelVehicle::vehicleTransform(Vec3 position, Quat rotation, Vec3 velocity, float steer, const MessageInfo&) {
  if (Simulates()) return;
  // One NaN or infinite component spoils the sum, so a single test covers the rotation; a
  // quaternion near zero length has no direction to normalise.
  if (!math::IsFinite(position) || !math::IsFinite(velocity) || !std::isfinite(steer) ||
      !std::isfinite(rotation.w + rotation.x + rotation.y + rotation.z) || glm::length(rotation) < 0.5f)
    return;
  following_ = true;
  reportedPosition_ = position;
  reportedRotation_ = glm::normalize(rotation);
  reportedVelocity_ = velocity;
  reportedSteer_ = std::clamp(steer, -90.0f, 90.0f);
  reportedAt_ = world().time();
}

void WheelVehicle::OnUpdate() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (Simulates()) {
    if (body && body->isKinematic != contentKinematic_) body->isKinematic = contentKinematic_;
    if (NetworkRunning(world())) SendPose();
    return;
  }
  // A follower: the body goes where the simulating peer has it, pushed by nothing here.
  if (body && !body->isKinematic) body->isKinematic = true;
  FollowPose();
}

void WheelVehicle::SendPose() {
  NetworkView* view = View();
  if (!view) return;
  const Vec3 position = transform().position();
  const Quat rotation = transform().rotation();
  const double now = world().time();
  // The absolute value is needed because q and -q are the same rotation.
  const bool moved =
      glm::length(position - sentPosition_) > kSamePosition || std::abs(glm::dot(rotation, sentRotation_)) < kSameRotation;
  const double since = now - sentPoseAt_;
  if (since >= 0 && since < (moved ? kPoseInterval : kPoseKeepAlive)) return;
  sentPosition_ = position;
  sentRotation_ = rotation;
  sentPoseAt_ = now;
  const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  view->RPC(kVehicleTransformRpc, RpcTarget::Others, position, rotation, body ? body->velocity() : Vec3(0.0f),
            input_.x * MaxSteerAngle);
}

void WheelVehicle::FollowPose() {
  if (!following_) return;
  // A report 0.1 s old at 8 m/s is carried 0.8 m ahead; after 0.25 s the target stops, 2 m on,
  // until the next report. Age is measured on this peer's clock from arrival.
  const float ahead = static_cast<float>(std::clamp(world().time() - reportedAt_, 0.0, kLongestGuess));
  transform().SetPosition(math::Lerp(transform().position(), reportedPosition_ + reportedVelocity_ * ahead, 0.5f));
  transform().SetRotation(math::Slerp(transform().rotation(), reportedRotation_, 0.5f));
  ApplyToWheels(reportedSteer_, false);
}

void WheelVehicle::OnFixedUpdate() {
  if (!Simulates()) return;
  if (world().time() - inputTime_ > kInputHold) {
    input_ = Vec2(0.0f);
    brake_ = false;
  }
  ApplyToWheels(input_.x * MaxSteerAngle, true);
}

void WheelVehicle::ApplyToWheels(float steerAngle, bool simulating) {
  const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  const Vec3 velocity = body ? body->velocity() : Vec3(0.0f);
  const float forwardSpeed = glm::dot(velocity, transform().forward());
  float throttle = input_.y;
  // At top speed the throttle stops pushing the way the vehicle already goes.
  if (std::abs(forwardSpeed) >= MaxSpeed && throttle * forwardSpeed > 0) throttle = 0;
  for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>()) {
    if (transform().InverseTransformPoint(wheel->transform().TransformPoint(wheel->center())).z > 0)
      wheel->steerAngle = steerAngle;
    if (!simulating) continue;
    wheel->motorTorque = throttle * MotorTorque;
    // The brake outranks the idle brake but leaves the motor torque on. A throttle cut at top
    // speed counts as none, so IdleBrake then holds the vehicle back.
    wheel->brakeTorque = brake_ ? BrakeTorque : (throttle == 0 ? IdleBrake : 0.0f);
  }
}

}  // namespace gorrim
