/*
 * Lowers food and water on timers and turns an empty level into damage. Each change goes through
 * role(): offline it is applied directly, a client only asks the host, and the host applies it and
 * tells the others. Food and water are sent as finished levels, healing as an amount to add, so a
 * healing message must be applied exactly once per copy.
 */
#include "game/characters/CharacterLiving.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"

namespace gorrim {

namespace {

// a + b without wrapping: a peer's request of any size cannot overflow a level.
int32_t Add(int32_t a, int32_t b) {
  // The sum is made in 64 bits and then limited: 2147483647 + 1 stays 2147483647.
  const int64_t r = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

CharacterLiving::Role CharacterLiving::role() const {
  const Network* net = world().findSystem<Network>();
  if (net && net->isServer()) return Role::Host;
  if (net && net->isClient()) return Role::Client;
  return Role::Offline;
}

void CharacterLiving::OnStart() {
  networkViewer = gameObject().GetComponent<NetworkView>();
  character = gameObject().GetComponent<CharacterSystem>();
  // The timers differ in pace: from a level of 100 with nothing consumed, food reaches 0 after 1 +
  // 99 * 15 = 1486 seconds, water after 991.
  InvokeRepeating("stomachUpdate", 1.0f, 1.0f);
  InvokeRepeating("hungryUpdate", 1.0f, 15.0f);
  InvokeRepeating("thirstilyUpdate", 1.0f, 10.0f);
}

void CharacterLiving::OnUpdate() {
  // Eating and Drinking may overshoot; the level is cut here on the next frame. The inner max
  // keeps the upper bound from falling below 0, which std::clamp does not allow.
  Hungry = std::clamp(Hungry, 0, std::max(0, HungryMax));
  Water = std::clamp(Water, 0, std::max(0, WaterMax));
}

void CharacterLiving::hungryUpdate() {
  // A client skips this because the host's level arrives through eatUpdate; asking as well would
  // count the hunger twice.
  if (role() != Role::Client) Eating(-1);
}

void CharacterLiving::thirstilyUpdate() {
  if (role() != Role::Client) Drinking(-1);
}

void CharacterLiving::Eating(int32_t num) {
  switch (role()) {
    case Role::Offline: Hungry = Add(Hungry, num); break;
    case Role::Client:
      if (networkViewer) networkViewer->RPC(kEatingRpc, RpcTarget::Server, num);
      break;
    case Role::Host:
      Hungry = Add(Hungry, num);
      if (networkViewer) networkViewer->RPC(kEatUpdateRpc, RpcTarget::Others, Hungry);
      break;
  }
}

void CharacterLiving::Drinking(int32_t num) {
  switch (role()) {
    case Role::Offline: Water = Add(Water, num); break;
    case Role::Client:
      if (networkViewer) networkViewer->RPC(kDrinkingRpc, RpcTarget::Server, num);
      break;
    case Role::Host:
      Water = Add(Water, num);
      if (networkViewer) networkViewer->RPC(kDrinkUpdateRpc, RpcTarget::Others, Water);
      break;
  }
}

void CharacterLiving::Healing(int32_t num) {
  CharacterSystem* c = character.get();
  switch (role()) {
    case Role::Offline:
      if (c) c->HP = Add(c->HP, num);
      break;
    case Role::Client:
      if (networkViewer) networkViewer->RPC(kHealthUpdateRpc, RpcTarget::Server, num);
      break;
    case Role::Host:
      if (c) c->HP = Add(c->HP, num);
      if (networkViewer) networkViewer->RPC(kHealthUpdateRpc, RpcTarget::Others, num);
      break;
  }
}

void CharacterLiving::stomachUpdate() {
  if (!character) return;
  // Both can apply in the same second, for 3 points in total.
  if (Water < 1) Hurt(2);
  if (Hungry < 1) Hurt(1);
}

void CharacterLiving::Hurt(int32_t amount) {
  CharacterSystem* c = character.get();
  if (!c) return;
  // An empty team: starvation hurts whoever starves.
  if (role() == Role::Host) {
    if (networkViewer)
      networkViewer->RPC(DamageManager::kApplyDamageRpc, RpcTarget::All, amount, math::kUp, c->ID, std::string());
    // The remote call replaces the direct one below, so the host does not charge the same damage
    // twice.
    return;
  }
  c->ApplyDamage(amount, math::kUp, c->ID, "");
}

const char* CharacterLiving::CheckRequest(int32_t, const MessageInfo& info) {
  // A player asks the host; the host applies it and tells the others.
  return info.toServer() ? nullptr : "a player's request goes to the host only";
}

// For a request to the host, -5 and 0 pass and 5 is refused.
const char* CharacterLiving::CheckHealthUpdate(int32_t num, const MessageInfo& info) {
  if (!info.toServer()) return "a player's request goes to the host only";
  // Hit points are the host's: a player may give up health, never grant it to itself.
  return num > 0 ? "a player may not raise its own hit points" : nullptr;
}

void CharacterLiving::EatingCall(int32_t num, const MessageInfo&) {
  if (role() == Role::Host) Eating(num);
}

void CharacterLiving::DrinkingCall(int32_t num, const MessageInfo&) {
  if (role() == Role::Host) Drinking(num);
}

void CharacterLiving::healthUpdate(int32_t num, const MessageInfo&) {
  // One name serves both directions: on the host it is a request, which Healing applies and passes
  // on; elsewhere it is the host's result. Calling Healing there would send it back as a new
  // request.
  if (role() == Role::Host) return Healing(num);
  // A copy follows the host's healing.
  if (CharacterSystem* c = character.get()) c->HP = Add(c->HP, num);
}

void CharacterLiving::eatUpdate(int32_t level) { Hungry = level; }

void CharacterLiving::drinkUpdate(int32_t level) { Water = level; }

}  // namespace gorrim
