/*
 * Keeps the mesh and collider off until the alert marker is found, then matches them to its colour
 * each frame.
 */
#include "game/scenario/Forceup.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void Forceup::OnCreate() {
  mesh = gameObject().GetComponent<MeshRenderer>();
  collis = gameObject().GetComponent<Collider>();
  Show(false);
}

void Forceup::Show(bool on) {
  // Hiding always applies but showing needs ActiveMesh, so without it the collider can be on while
  // the mesh stays hidden.
  if (mesh && (!on || ActiveMesh)) mesh->SetEnabled(on);
  if (collis) collis->SetEnabled(on);
}

void Forceup::OnUpdate() {
  // Searched again each frame until found, since the marker may appear after this object.
  if (!Marker)
    if (GameObject* cone = world().Find(scenario::kAlertMarker)) Marker = cone->GetComponent<Renderer>();
  if (Marker) Show(Marker->material().color == Active);
}

}  // namespace gorrim
