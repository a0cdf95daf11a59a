/*
 * Turns a click into a ray from the main camera, moves this object to the hit and restarts the
 * agent through its own arrival routine.
 */
#include "game/ai/node_MoveWayPoint.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

void node_MoveWayPoint::OnStart() {
  newPosition = transform().position();
  if (myAI) myAIM = myAI->GetComponent<node_AIMovement>();
}

void node_MoveWayPoint::OnUpdate() {
  if (!input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay(input::mousePosition());
  auto h = physics::Raycast(ray.origin, ray.direction);
  if (!h || !h->collider->gameObject().CompareTag("floor")) return;
  newPosition = h->point + Vec3(0, 1.0f, 0);
  transform().SetPosition(newPosition);
  // Passing true keeps wayPointIndex unchanged. The move comes first because the routine can read
  // the waypoint's position in its first step.
  if (myAIM) myAIM->StartRoutine(myAIM->wayPointHit(0.0f, true));
}

}  // namespace gorrim
