/*
 * Turns the movement component's attackOk flag into repeated shots. The per-frame step compares
 * that flag with attacking and acts only when they differ, so the alarm and the animation change
 * once per transition. The alarm runs Shoot, and a confirmed hit goes through ShotEffects, whose
 * routine hides the line again.
 */
#include "game/ai/node_AIShooting.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/ai/node_AIHealth.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

namespace {
constexpr float kAimHeight = 0.65f;
constexpr float kLineTime = 0.2f;
}  // namespace

void node_AIShooting::OnStart() {
  if (GameObject* p = world().FindWithTag("Player")) player = p;
  if (laserShotLine) laserShotLine->SetEnabled(false);
  aiM = gameObject().GetComponent<node_AIMovement>();
  myAnim = gameObject().GetComponent<Animator>();
}

void node_AIShooting::OnUpdate() {
  if (!aiM) return;
  if (!attacking && aiM->attackOk) {
    InvokeRepeating(kShoot, fireRate, fireRate);
    attacking = true;
    if (myAnim) myAnim->SetBool("Fire", true);
  }
  if (attacking && !aiM->attackOk) {
    CancelInvoke();
    attacking = false;
    if (myAnim) myAnim->SetBool("Fire", false);
  }
  // Both ends are rewritten each frame while the line shows, so it follows a moving shooter and
  // player. The far end uses playerHeightOffSet, independent of the height the shot is cast at.
  if (laserShotLine && laserShotLine->enabled() && player) {
    laserShotLine->SetPosition(0, laserShotLine->transform().position());
    laserShotLine->SetPosition(1, player->transform().position() + Vec3(0, playerHeightOffSet, 0));
  }
}

void node_AIShooting::Shoot() {
  if (!player) return;
  auto h = physics::Linecast(transform().position(), player->transform().position() + Vec3(0, kAimHeight, 0), {interactLayers});
  if (!h || h->gameObject->layer() != player->layer()) return;
  // Held as a Ref and tested again after the effects, so an object destroyed in between gets no
  // message.
  Ref<GameObject> struck = h->gameObject;
  ShotEffects();
  if (struck) struck->SendMessageUpwards(kDamage, baseDamage);
}

void node_AIShooting::ShotEffects() {
  if (laserShotLine) laserShotLine->SetEnabled(true);
  StartRoutine(laserKill(kLineTime));
  audio::PlayClipAtPoint(shotClip, transform().position());
}

Routine node_AIShooting::laserKill(float chillTime) {
  co_await WaitForSeconds(chillTime);
  if (laserShotLine) laserShotLine->SetEnabled(false);
}

}  // namespace gorrim
