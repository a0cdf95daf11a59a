#pragma once
// A character that walks the navigation mesh.
//
// The Navigation system moves every enabled agent once per frame, after the per-frame hooks
// and before the late hooks, through one crowd simulation: agents steer along their paths,
// accelerate and brake, and avoid each other. The simulated position is written to the
// object's Transform (plus `baseOffset` upwards) when `updatePosition` is on, and the object
// turns toward its movement at `angularSpeed` when `updateRotation` is on.
//
// Paths are computed at once: pathPending is false as soon as SetDestination returns.
// Moving the Transform from outside (a teleport, a push) moves the agent with it.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace gorrim {

class Navigation;

class NavMeshAgent : public Component {
 public:
  // --- tunable fields ---
  float speed = 3.5f;             // top speed, m/s (0 halts the agent but keeps its path)
  float acceleration = 8.0f;      // m/s²
  float angularSpeed = 120.0f;    // turn rate toward the movement, degrees/s
  float stoppingDistance = 0.0f;  // the agent halts this far (along the path) from its destination
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;  // height of the object's origin above the mesh
  // 0 is the most important, 99 the least: less important agents swerve more to give way.
  int avoidancePriority = 50;
  bool autoBraking = true;  // slow down so as to halt at the stopping distance
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;  // halts on the path (decelerating) until cleared
  int areaMask = -1;       // areas the agent may walk (bit i = area i)

  // Computes a path to `target` and follows it. Returns false (and keeps no path) when the
  // agent is not on the mesh or `target` is not near the mesh. A target that cannot be
  // reached gives a Partial path that ends as close to it as the mesh allows.
  // Asked again for the destination it already walks to along a complete path, the agent
  // keeps that path (a search from a point on it would find the same way). A destination
  // that moved less than a metre from where the path was searched for, and still lies on the
  // polygon the path ends on, keeps the path too and moves its end.
  bool SetDestination(const Vec3& target);
  // Where the current path ends: the requested point moved onto the mesh (for a partial path,
  // the reachable point closest to it). The agent's position when it has no path.
  Vec3 destination() const;
  // Distance along the path to its end; 0 without a path.
  float remainingDistance() const;
  // remainingDistance() > distance, without walking the path when the straight line to its
  // end (never longer than the path) already says so.
  bool RemainingDistanceExceeds(float distance) const;
  // Velocity the agent wants this frame (steering plus avoidance), before acceleration limits.
  Vec3 desiredVelocity() const;
  Vec3 velocity() const;
  NavMeshPathStatus pathStatus() const { return hasPath_ ? status_ : NavMeshPathStatus::Invalid; }
  bool hasPath() const { return hasPath_; }
  bool pathPending() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // Moves the agent to `position` (onto the mesh) at once, keeping its destination. Returns
  // false, and leaves the agent where it was, when no mesh is near `position`.
  bool Warp(const Vec3& position);
  // Forgets the path; the agent halts.
  void ResetPath();
  // The simulated position (with baseOffset); differs from the Transform when updatePosition is off.
  Vec3 nextPosition() const;
  // Path from the agent's position to `target` over its areas, without following it.
  bool CalculatePath(const Vec3& target, NavMeshPath& path) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  int crowdIndex_ = -1;
  int slot_ = -1;  // index in the system's agent list
  bool hasPath_ = false;
  bool wantsDestination_ = false;  // a destination to re-apply when the agent is (re)placed
  bool offMeshReported_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
  int pathAreaMask_ = -1;   // the areas the current path was planned over
  Vec3 requested_{0.0f};    // destination as asked
  Vec3 searched_{0.0f};     // destination the current path was searched for
  Vec3 target_{0.0f};       // destination on the mesh
  Vec3 simPos_{0.0f};       // position on the mesh (no baseOffset)
  Vec3 written_{0.0f};      // last position written to the Transform
  bool truncated_ = false;  // the corridor holds only the first part of a long path
  mutable uint64_t remainingFrame_ = ~0ull;
  mutable float remaining_ = 0;
  uint64_t pathVersion_ = 0;
  mutable uint64_t remainingVersion_ = ~0ull;
};

}  // namespace gorrim
