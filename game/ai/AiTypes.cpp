/*
 * Enters the AI components into the global type registry after making sure the engine and vehicle
 * types are there. Besides fields, the chains bind member functions to identifiers in three
 * separate ways: Message, Routine and Method. A function called through the registry has to be
 * bound under the kind and identifier its caller uses. Members that the components fill in
 * themselves at run time are mostly left out, so the lists show what a scene is expected to
 * configure.
 */
#include "game/ai/AiTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/Audio.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/LineRenderer.h"
#include "engine/input/Input.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "game/ai/AICharacterController.h"
#include "game/ai/AICharacterControllerNav.h"
#include "game/ai/AIManager.h"
#include "game/ai/AIStateLog.h"
#include "game/ai/MassiveAIController.h"
#include "game/ai/NavAgent.h"
#include "game/ai/ScriptedWalker.h"
#include "game/ai/node_AIAnimation.h"
#include "game/ai/node_AIHealth.h"
#include "game/ai/node_AIMovement.h"
#include "game/ai/node_AIShooting.h"
#include "game/ai/node_ConditionalText.h"
#include "game/ai/node_ConditionalWayPointHandler.h"
#include "game/ai/node_DemoSpawner.h"
#include "game/ai/node_Gizmo.h"
#include "game/ai/node_MoveWayPoint.h"
#include "game/ai/node_Node.h"
#include "game/ai/node_NodeManager.h"
#include "game/ai/node_WayPointConditional.h"
#include "game/vehicles/VehicleTypes.h"

namespace gorrim {

void RegisterAiTypes() {
  // Calling the prerequisites here lets RegisterAiTypes be used alone, without RegisterAllTypes.
  // When both are used these run twice, which relies on each of them being idempotent.
  RegisterPhysicsTypes();
  RegisterNavTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterInputTypes();
  RegisterVehicleTypes();

  auto& r = TypeRegistry::Global();
  // The fields ending in Settings are whole option records. Their inner fields are listed by the
  // Describe function of each record in AIOptions.h, so a new option is added there and needs no
  // change here; only a new group needs a line in this chain. wakeUp is bound as a message, while
  // updatePlayerPos and wakeUpTimeOut are bound as routines.
  r.Register<node_AIMovement>("node_AIMovement")
      .Field("aiType", &node_AIMovement::aiType)
      .Field("interactionLayers", &node_AIMovement::interactionLayers)
      .Field("enemyLayers", &node_AIMovement::enemyLayers)
      .Field("myBody", &node_AIMovement::myBody)
      .Field("wanderSettings", &node_AIMovement::wanderSettings)
      .Field("nodeWanderSettings", &node_AIMovement::nodeWanderSettings)
      .Field("wayPointSettings", &node_AIMovement::wayPointSettings)
      .Field("speedSettings", &node_AIMovement::speedSettings)
      .Field("distanceSettings", &node_AIMovement::distanceSettings)
      .Field("markerSettings", &node_AIMovement::markerSettings)
      .Field("detectionSettings", &node_AIMovement::detectionSettings)
      .Field("advancedSettings", &node_AIMovement::advancedSettings)
      .Message<&node_AIMovement::wakeUp>(kWakeUp)
      .Routine<&node_AIMovement::updatePlayerPos>(kUpdatePlayerPos)
      .Routine<&node_AIMovement::wakeUpTimeOut>(kWakeUpTimeOut)
      .Method<&node_AIMovement::alertOthers>(kAlertOthers);

  // Timers such as attackTemp and lifeTimeTemp are not listed, since OnCreate sets them from the
  // world clock, and character is looked up on the same object. Two listed fields do not keep a
  // value given early: OnCreate resets aiState to 0, and every decision overwrites DistanceAttack
  // with the character's PrimaryWeaponDistance. AIDoAttack is bound by name so that an animation
  // event can trigger the attack.
  r.Register<AICharacterController>("AICharacterController")
      .Field("TargetTag", &AICharacterController::TargetTag)
      .Field("ObjectTarget", &AICharacterController::ObjectTarget)
      .Field("PositionTarget", &AICharacterController::PositionTarget)
      .Field("DistanceAttack", &AICharacterController::DistanceAttack)
      .Field("DistanceMoveTo", &AICharacterController::DistanceMoveTo)
      .Field("TurnSpeed", &AICharacterController::TurnSpeed)
      .Field("BrutalMode", &AICharacterController::BrutalMode)
      .Field("RushMode", &AICharacterController::RushMode)
      .Field("PatrolRange", &AICharacterController::PatrolRange)
      .Field("aiState", &AICharacterController::aiState)
      .Field("AttackDelay", &AICharacterController::AttackDelay)
      .Field("LifeTime", &AICharacterController::LifeTime)
      .Field("IdleSoundDelay", &AICharacterController::IdleSoundDelay)
      .Field("JumpRate", &AICharacterController::JumpRate)
      .Method<&AICharacterController::AIDoAttack>("AIDoAttack");
  // Only NavObject is new here; tags, distances and timings are listed on the base. nav is left
  // out because OnStart fills it from the copied guide.
  r.Register<AICharacterControllerNav, AICharacterController>("AICharacterControllerNav")
      .Field("NavObject", &AICharacterControllerNav::NavObject);
  r.Register<NavAgent>("NavAgent").Field("Owner", &NavAgent::Owner).Field("DistanceLimit", &NavAgent::DistanceLimit);
  r.Register<MassiveAIController>("MassiveAIController");
  // TargetObject is not a field, as OnStart empties it; tags enter through Searching instead.
  r.Register<AIManager>("AIManager").Field("LoopInterval", &AIManager::LoopInterval);

  r.Register<node_NodeManager>("node_NodeManager")
      .Field("nodesAreChildren", &node_NodeManager::nodesAreChildren)
      .Field("nodes", &node_NodeManager::nodes);
  r.Register<node_Node>("node_Node")
      .Field("myColor", &node_Node::myColor)
      .Field("myRadius", &node_Node::myRadius)
      .Field("nodeGroup", &node_Node::nodeGroup);
  r.Register<node_Gizmo>("node_Gizmo")
      .Field("gizmoShape", &node_Gizmo::gizmoShape)
      .Field("gizmoColor", &node_Gizmo::gizmoColor)
      .Field("gizmoSize", &node_Gizmo::gizmoSize);
  r.Register<node_ConditionalWayPointHandler>("node_ConditionalWayPointHandler")
      .Field("myTargetWayPoint", &node_ConditionalWayPointHandler::myTargetWayPoint)
      .Field("usePatrol", &node_ConditionalWayPointHandler::usePatrol)
      .Field("wayPointIndex", &node_ConditionalWayPointHandler::wayPointIndex);
  r.Register<node_WayPointConditional>("node_WayPointConditional")
      .Field("conditionalWayPoint", &node_WayPointConditional::conditionalWayPoint)
      .Field("wayPointName", &node_WayPointConditional::wayPointName);
  r.Register<node_MoveWayPoint>("node_MoveWayPoint").Field("myAI", &node_MoveWayPoint::myAI);
  r.Register<node_ConditionalText>("node_ConditionalText").Field("demoText", &node_ConditionalText::demoText);

  // Both animator callbacks are bound as messages under shared constants, so the sender and this
  // chain must use the same ones.
  r.Register<node_AIAnimation>("node_AIAnimation")
      .Field("useIK", &node_AIAnimation::useIK)
      .Field("lookOffset", &node_AIAnimation::lookOffset)
      .Message<&node_AIAnimation::OnAnimatorIK>(kOnAnimatorIK)
      .Message<&node_AIAnimation::OnAnimatorMove>(kOnAnimatorMove);
  // Damage is bound as a message, so a sender can address it by kDamage without knowing this
  // class.
  r.Register<node_AIHealth>("node_AIHealth")
      .Field("HP", &node_AIHealth::HP)
      .Field("spawnOnDeath", &node_AIHealth::spawnOnDeath)
      .Message<&node_AIHealth::Damage>(kDamage);
  // Shoot is a Method, unlike Damage above, so it is found under a different kind of binding.
  r.Register<node_AIShooting>("node_AIShooting")
      .Field("interactLayers", &node_AIShooting::interactLayers)
      .Field("baseDamage", &node_AIShooting::baseDamage)
      .Field("shotClip", &node_AIShooting::shotClip)
      .Field("laserShotLine", &node_AIShooting::laserShotLine)
      .Field("fireRate", &node_AIShooting::fireRate)
      .Field("playerHeightOffSet", &node_AIShooting::playerHeightOffSet)
      .Method<&node_AIShooting::Shoot>(kShoot);
  r.Register<node_DemoSpawner>("node_DemoSpawner")
      .Field("pieces", &node_DemoSpawner::pieces)
      .Field("spawnLocations", &node_DemoSpawner::spawnLocations)
      .Field("randomYRotation", &node_DemoSpawner::randomYRotation)
      .Field("agent", &node_DemoSpawner::agent)
      .Field("agentSpawnLocation", &node_DemoSpawner::agentSpawnLocation)
      .Field("myNavMeshSurface", &node_DemoSpawner::myNavMeshSurface);

  // With the flag at its default of false the component writes nothing, yet it still tracks the
  // state.
  r.Register<AIStateLog>("AIStateLog").Field("logStateChanges", &AIStateLog::logStateChanges);
  // speeds and speed are separate fields whose names differ by one letter; a slip in scene data
  // would address the other one.
  r.Register<ScriptedWalker>("ScriptedWalker")
      .Field("points", &ScriptedWalker::points)
      .Field("waits", &ScriptedWalker::waits)
      .Field("speeds", &ScriptedWalker::speeds)
      .Field("speed", &ScriptedWalker::speed)
      .Field("loop", &ScriptedWalker::loop)
      .Field("logProgress", &ScriptedWalker::logProgress);
}

}  // namespace gorrim
