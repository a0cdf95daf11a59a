/*
 * Binds string names to member pointers of the navigation components, and forwards a settings
 * block to the Navigation system of whichever world is passed in.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"

namespace gorrim {

void RegisterNavTypes() {
  // Navigation reads speed, acceleration and isStopped again in each OnAfterUpdate, so a changed
  // value reaches a placed agent without a setter. A changed areaMask picks a new route only at
  // the next path request.
  TypeRegistry::Global()
      .Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Method<&NavMeshAgent::ResetPath>("ResetPath");
  TypeRegistry::Global()
      .Register<NavMeshSurface>("NavMeshSurface")
      .Field("walkableLayers", &NavMeshSurface::walkableLayers)
      .Method<&NavMeshSurface::BuildNavMesh>("BuildNavMesh");
  SettingsRegistry::Global().Register("navigation",
                                      [](World& w, const nlohmann::json& block, SettingsScope scope, std::string& error) {
                                        // A project-scope block becomes active at once, while any
                                        // other scope is held until OnSceneBuilt. A false result
                                        // means the block was refused and the settings stay as
                                        // they were.
                                        return w.system<Navigation>().ApplySettings(block, scope, error);
                                      });
}

}  // namespace gorrim
