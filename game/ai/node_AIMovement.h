#pragma once
// The antagonist's agent: walks the navigation mesh in one of four patrol modes, notices the
// player by sight and by noise, reacts, chases, loses the trail, camps at the last known
// spot, returns to its patrol and wakes other agents nearby.
//
// Behaviour lives in flags and counters (chase, cautious, checkingForPlayer, ...), changed
// by the per-frame loop and by timed routines whose first step runs at once when started.
// The alert marker's renderer colour is the agent's visible state: scenario zones compare
// it with markerUnawareColor / markerCautionColor / markerAttackColor.
//
// Needs, on its own object: a NavMeshAgent and a Rigidbody. Optional: node_AIAnimation,
// node_ConditionalWayPointHandler (with useWayPointScript). The player is the object tagged
// "Player" when the agent sets up (first frame); without one the agent patrols forever.
//
// Named messages received: "wakeUp". Routines started by name: "updatePlayerPos",
// "wakeUpTimeOut". Method called by the repeating alarm: "alertOthers".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MessageName.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/ai/AIOptions.h"
#include "game/ai/LayerBits.h"

namespace gorrim {

class Collider;
class NavMeshAgent;
class Rigidbody;
class node_AIAnimation;
class node_NodeManager;

inline constexpr MessageName kWakeUp{"wakeUp"};
inline constexpr Name kUpdatePlayerPos = "updatePlayerPos";
inline constexpr Name kWakeUpTimeOut = "wakeUpTimeOut";
inline constexpr Name kAlertOthers = "alertOthers";

// What the last sight ray hit (the collider reads as absent once it is destroyed).
struct AISightHit {
  Ref<Collider> collider;
  Vec3 point{0.0f};
};

class node_AIMovement : public Component {
 public:
  // --- configuration ---
  AIType aiType = AIType::wander;
  LayerBits interactionLayers;  // what sight rays may hit (walls that block sight belong here)
  LayerBits enemyLayers;        // searched by alertOthers
  Ref<GameObject> myBody;       // turning head or torso; optional
  WanderOptions wanderSettings;
  NodeWanderOptions nodeWanderSettings;
  WayPointOptions wayPointSettings;
  SpeedOptions speedSettings;
  DistanceOptions distanceSettings;
  MarkerOptions markerSettings;
  DetectionOptions detectionSettings;
  AdvancedOptions advancedSettings;

  // --- public run-time state ---
  bool canSeePlayer = false;  // the last sight test during a chase succeeded
  bool chase = false;
  bool attackOk = false;   // chasing and within attackingDistance
  Ref<GameObject> target;  // the player
  Ref<GameObject> targetWayPoint;
  float distance = 0;          // to the player; kept while there is no target
  float stoppingDistance = 0;  // chase stop distance
  NavMeshAgent* agent = nullptr;

  // --- internal state, public for the companions, tools and tests ---
  bool adjustRotation = false;
  bool cautious = false;
  bool campLastKnownSpot = false;
  bool checkingForPlayer = false;
  bool lostTrailCheck = false;
  bool moveToGoalNode = false;
  bool moveToWanderSpot = false;
  bool moveToWayPoint = false;
  bool returnToGuardSpot = false;
  bool timerReset = false;
  bool useWander = false;
  bool useWayPoints = false;
  bool useNodeWander = false;
  bool useGuard = false;
  bool wokenUp = false;
  bool wanderSpotFound = false;
  bool signal = false;  // a noise switched omniVision on until the next fixed step
  float isInFront = 0;
  float guardSpotDistance = 0, nodeGoalDistance = 0, wayPointDistance = 0, wanderSpotDistance = 0;
  float m_TurnAmount = 0, m_ForwardAmount = 0;
  float step = 0;  // radians of explicit turn allowed this frame
  float reactionTime = 0;
  float startTime = 0;
  float tempReactionTime = 0;
  float tempFloater = 0;
  node_AIAnimation* myAnim = nullptr;
  Ref<node_NodeManager> nManager;
  int32_t findWanderSpotTimeOutMax = 1000;
  int32_t timeOutClock = 0;
  int32_t nodeWanderSequenceID = 0;
  int32_t wayPointIndex = 0;
  std::vector<Ref<GameObject>> myNodes;
  AISightHit hit;
  Rigidbody* m_Rigidbody = nullptr;
  Ref<GameObject> goalNode, guardSpot, wanderSpot;
  Vec3 rotationTarget{0.0f};
  RoutineHandle trailCheck, playerGone, locatePlayer;

  // --- set-up helpers ---
  // Up to 30 samples of center + (random point in the unit sphere) * range, each moved onto
  // the mesh within 1 m. True with the mesh point on the first success; false with zero.
  bool RandomPoint(const Vec3& center, float range, Vec3& result);
  // Samples reachable spots around the agent until one has a complete path or
  // findWanderSpotTimeOutMax attempts are used; on success moves wanderSpot there and heads
  // for it. Runs within the calling frame. Needs wanderSpot.
  void FindWanderSpot();
  // Every rigid body in the hierarchy gets `newValue`, then the root's body the opposite.
  void setKinematic(bool newValue);

  // --- movement ---
  void Move(Vec3 move, bool crouch, bool jump);  // crouch and jump are ignored
  void ApplyExtraTurnRotation();
  void lookAtPlayer();  // needs myBody and target

  // --- perception and chase ---
  // One ray from myEyes toward the player (raised by heightOffset), visionDistance long,
  // on interactionLayers: true when the first hit lies on the player's layer and the line
  // back from that hit to the eyes meets nothing else (eyes inside a wall up to 2 m thick
  // see nothing).
  // False without eyes or target. Sets `hit`.
  bool playerVisible();
  void pursuePlayer(bool playerInSight);
  void activateMark();
  void alertOthers();
  void wakeUp();
  Routine detectPlayer();
  Routine updatePlayerPos();
  Routine lostTrailTimeOut();
  Routine playerEscaped();
  Routine wakeUpTimeOut();

  // --- arrival handlers ---
  Routine nodeWanderHit(float pointWaitTime, bool resumePatrol);
  void guardSpotHit();
  Routine wayPointHit(float wayPointWaitTime, bool resumePatrol);
  Routine wanderSpotHit(float pointWaitTime, bool resumePatrol);

  // --- hooks ---
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnTriggerStay(Collider& other) override;

 private:
  // The last sight line cast during the current per-frame pass, with its answer.
  struct SightMemo {
    bool valid = false;
    Vec3 eyes{0.0f}, aim{0.0f};
    float reach = 0;
    uint32_t layers = 0;
    int targetLayer = 0;
    AISightHit hit;
    bool seen = false;
  };
  // The sight test from `eyes` toward `aim`; needs the target.
  bool SightLine(const Vec3& eyes, const Vec3& aim);
  void UpdateFrame();  // the body of OnUpdate
  SightMemo sightMemo_;
  bool inUpdate_ = false;

  // Farther than kNearSightDistance from the player, a chasing agent's sight is tested every
  // kNearSightFrames frames, and farther than kFarSightDistance every kFarSightFrames (see
  // ChaseSight). kFarSightFrames is a multiple of kNearSightFrames.
  static constexpr float kNearSightDistance = 20.0f;
  static constexpr float kFarSightDistance = 60.0f;
  static constexpr uint32_t kNearSightFrames = 4;
  static constexpr uint32_t kFarSightFrames = 8;
  // The chase's sight test of this frame, or the last one of a far agent.
  bool ChaseSight();
  struct ChaseSightMemo {
    bool valid = false;
    uint64_t frame = 0;
    bool seen = false;
  };
  ChaseSightMemo chaseSight_;
  uint32_t sightPhase_ = 0;  // which frame of the cycle this agent looks on

  void SetMarkColor(const Color& c);
  float NavSpeed() const;
  void SetNavSpeed(float s);
  void SetDestination(const Vec3& p);
  float ArrivalDistance() const;  // the navigation agent's stopping distance plus the tolerance
  GameObject& MakeGuardSpot();
};

}  // namespace gorrim
