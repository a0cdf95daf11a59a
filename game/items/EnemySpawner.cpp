/*
 * While a player is near enough, this creates one character at a time from a list of templates and
 * keeps the number alive under a limit. An update settles the activity flag, drops dead or
 * vanished entries from the list, and then tests the count and the timer. The template for the
 * next creation is drawn ahead of time, in OnStart and after each attempt. The timer also starts
 * in OnStart, so the first character appears only after a full TimeSpawn.
 */
#include "game/items/EnemySpawner.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/characters/DamageManager.h"
#include "game/items/SpawnPlacement.h"

namespace gorrim {

void EnemySpawner::OnStart() {
  World& w = world();
  indexSpawn_ = Objectman.empty() ? 0 : w.random().Range(0, static_cast<int>(Objectman.size()));
  timetemp_ = w.time();
}

void EnemySpawner::OnUpdate() {
  World& w = world();
  const Vec3 here = transform().position();
  OnActive = !PlayerEnter;
  if (PlayerEnter) {
    const float radius = transform().localScale().x;
    for (GameObject* p : w.FindGameObjectsWithTag(PlayerTag))
      if (glm::distance(p->transform().position(), here) < radius) {
        OnActive = true;
        break;
      }
  }
  if (!OnActive) return;
  // Pruning comes before the count is taken, because a place freed here is what lets a new
  // character through. An entry without a DamageManager counts until its object is gone.
  spawnList_.erase(std::remove_if(spawnList_.begin(), spawnList_.end(),
                                  [](const Ref<GameObject>& r) {
                                    if (!r) return true;
                                    const DamageManager* d = r->GetComponent<DamageManager>();
                                    return d && !d->isAlive;
                                  }),
                   spawnList_.end());
  ObjectsNumber = static_cast<int32_t>(spawnList_.size());
  // With no templates the index stays 0, and 0 >= 0 returns here before the element access.
  if (indexSpawn_ < 0 || indexSpawn_ >= static_cast<int32_t>(Objectman.size())) return;
  const Ref<GameObject>& next = Objectman[static_cast<size_t>(indexSpawn_)];
  if (!next || ObjectsNumber >= MaxObject || !(w.time() > timetemp_ + TimeSpawn)) return;
  timetemp_ = w.time();
  Vec3 at = here + spawn::RandomOffset(w.random(), transform().localScale());
  // On the ground: a character whose origin is its middle stands on it rather than in it.
  if (auto ground = spawn::GroundBelow(w, at, &transform())) at = *ground + Vec3(0.0f, spawn::StandingLift(*next), 0.0f);
  Network* net = w.findSystem<Network>();
  GameObject* made = nullptr;
  // A client reaches neither branch: `made` stays null and its list does not grow, though its
  // timer and index advance as elsewhere.
  if (!net || !(net->isServer() || net->isClient())) made = &w.Instantiate(*next, at, math::kIdentity);
  else if (net->isServer()) made = net->Instantiate(*next, at, math::kIdentity, kGroup);
  if (made) spawnList_.push_back(made);
  indexSpawn_ = w.random().Range(0, static_cast<int>(Objectman.size()));
}

}  // namespace gorrim
