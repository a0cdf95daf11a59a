#pragma once
// The drive of a vehicle on physics wheels (WheelCollider children of its rigid body): the
// driver's controls become the wheels' motor torque, brake torque and steering.
//
//   Drive(input, brake)  input.y is the throttle (-1 full reverse .. 1 full ahead), input.x the
//                        steering (-1 left .. 1 right), each clamped to that range (anything not
//                        finite counts as 0); brake holds BrakeTorque on every wheel. The input
//                        holds until the next call and lapses kInputHold seconds after the last
//                        one, so a vehicle whose driver left (or whose driver's peer went quiet)
//                        rolls to a stop on IdleBrake.
//   Every wheel drives; the wheels ahead of the body's centre (local z > 0) steer. Above
//   MaxSpeed the throttle in the direction of travel is cut.
//
// Network play: one peer simulates the vehicle, the owner of its identity (the host, for a
// vehicle placed in a level). It sends the pose, velocity and steering ("vehicleTransform")
// 20 times a second while the vehicle moves and once a second at rest; every other peer holds
// the body kinematic and follows the reported pose. A driver on another peer sends its
// controls to the owner ("vehicleDrive"), which takes them only from the peer that the seat
// logic names as the driver (SetDriverPeer). Without a NetworkView, or offline, the vehicle
// simply simulates here.
#include "engine/core/Component.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace gorrim {

class NetworkView;
class Rigidbody;

class WheelVehicle : public Component {
 public:
  // A driver's controls, to the peer that simulates the vehicle.
  static constexpr RemoteCall kVehicleDriveRpc{"vehicleDrive", RpcFrom::Any, RpcDelivery::State()};
  // The simulating peer's pose of the vehicle, to everyone else.
  static constexpr RemoteCall kVehicleTransformRpc{"vehicleTransform", RpcFrom::Host, RpcDelivery::State()};

  static constexpr float kInputHold = 0.25f;      // seconds an input lasts without a new one
  static constexpr double kDriveInterval = 0.08;  // a remote driver's sends, at least this often

  float MotorTorque = 200.0f;   // newton metres per wheel at full throttle
  float BrakeTorque = 1500.0f;  // newton metres per wheel while braking
  float IdleBrake = 200.0f;     // newton metres per wheel with no throttle
  float MaxSteerAngle = 25.0f;  // degrees at full steering
  float MaxSpeed = 8.0f;        // metres a second

  void Drive(Vec2 input, bool brake);
  // Which peer drives: the peer number of the driver's player, -1 for nobody. Set by the
  // seats on every peer; on the simulating peer only that peer's "vehicleDrive" is taken.
  void SetDriverPeer(int peer) { driverPeer_ = peer; }
  int driverPeer() const { return driverPeer_; }
  // Whether this peer runs the vehicle's physics (offline, or the owner of its identity).
  bool Simulates() const;
  Vec2 input() const { return input_; }
  bool braking() const { return brake_; }

  // --- remote-call handlers ---
  void vehicleDrive(float steer, float throttle, bool brake, const MessageInfo& info);
  // The host's check: only the peer that drives, with finite controls.
  const char* CheckDrive(float steer, float throttle, bool brake, const MessageInfo& info);
  void vehicleTransform(Vec3 position, Quat rotation, Vec3 velocity, float steer, const MessageInfo& info);

  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

 private:
  void TakeInput(Vec2 input, bool brake);
  void ApplyToWheels(float steerAngle, bool simulating);
  void SendPose();
  void FollowPose();
  NetworkView* View() const;

  Vec2 input_{0.0f};
  bool brake_ = false;
  double inputTime_ = -1e9;
  int driverPeer_ = -1;
  bool contentKinematic_ = false;
  // A remote driver's last send.
  Vec2 sentInput_{0.0f};
  bool sentBrake_ = false;
  double sentInputAt_ = -1e9;
  // The simulating peer's last send.
  Vec3 sentPosition_{0.0f};
  Quat sentRotation_{1, 0, 0, 0};
  double sentPoseAt_ = -1e9;
  // The other peers' last report.
  bool following_ = false;
  Vec3 reportedPosition_{0.0f}, reportedVelocity_{0.0f};
  Quat reportedRotation_{1, 0, 0, 0};
  float reportedSteer_ = 0;
  double reportedAt_ = 0;
};

}  // namespace gorrim
