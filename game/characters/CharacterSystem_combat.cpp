// Attacks of a character: animations on every peer, ranged and melee damage through the
// rays with the shooter's predicted hit sound, idle and hit sounds, and the vector list text
// that carries a shot's directions.
#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterGear.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/core/CharacterRecords.h"
#include "game/core/Fendrel.h"
#include "game/core/WeaponCatalog.h"

namespace gorrim {

// Stores the style before delegating, because the overload without arguments and
// UpdateAnimationState both read AttackType rather than take a parameter.
void CharacterSystem::AttackAnimation(int32_t attacktype) {
  AttackType = attacktype;
  AttackAnimation();
}

void CharacterSystem::AttackAnimation() {
  // RpcTarget::All includes this peer, so in a network game its own animation also starts through
  // the attackAnimation handler. Playing it here as well would start it twice.
  if (NetworkRunning() && networkViewer) {
    networkViewer->RPC(kAttackAnimationRpc, RpcTarget::All, AttackType);
  } else {
    PlayAttackAnimation(true, AttackType);
  }
}

// Leaves AttackType untouched, so a later UpdateAnimationState still sends the style last stored
// there. The direction travels with the call, but the handler uses only the style.
void CharacterSystem::AttackTo(Vec3 direction, int32_t attacktype) {
  if (NetworkRunning() && networkViewer) {
    networkViewer->RPC(kAttackToRpc, RpcTarget::All, direction, attacktype);
  } else {
    PlayAttackAnimation(true, attacktype);
  }
}

void CharacterSystem::UpdateAnimationState() {
  // Goes to the other peers only, and does nothing offline. The receiving handler passes false for
  // attacking, which tells the animation hook that no attack is starting.
  if (NetworkRunning() && networkViewer) networkViewer->RPC(kUpdateAnimationRpc, RpcTarget::Others, AttackType);
}

void CharacterSystem::attackAnimation(int32_t attacktype, const MessageInfo&) { PlayAttackAnimation(true, attacktype); }

void CharacterSystem::attackTo(Vec3, int32_t attacktype, const MessageInfo&) { PlayAttackAnimation(true, attacktype); }

void CharacterSystem::updateAnimation(int32_t attacktype, const MessageInfo&) { PlayAttackAnimation(false, attacktype); }

namespace {
// A shot or swing starts at the body: the host refuses one a client fires from further away.
constexpr float kShotOriginReach = 3.0f;
// Counted after parsing: 64 directions pass, 65 are refused.
constexpr size_t kMostDirectionsPerShot = 64;

// The most a shot or swing of this character can do: its own attack or the strongest, furthest
// reaching and most penetrating weapon of the catalog. A client's shot beyond that (or one that
// heals with negative damage) was never fired by the game.
WeaponReach MostOf(const CharacterSystem& c) {
  // The floors keep the limits usable when a field is negative. Penetrate is at least 1, so the
  // fixed 1 that CheckOverlapDamage passes is within the limit.
  WeaponReach most{std::max(c.Damage, 0), std::max(c.DamageLength, 0.0f), std::max(c.Penetrate, 1)};
  if (const WeaponCatalog* catalog = Fendrel::itemManager().As<WeaponCatalog>()) {
    const WeaponReach weapons = catalog->MostOfWeapons();
    // Each limit rises on its own, so the result may mix sources: an own attack of damage 2,
    // distance 1 and penetration 1 against catalog limits of 50, 0.5 and 3 gives 50, 1 and 3.
    // Without a catalog the character's own values stand.
    most.damage = std::max(most.damage, weapons.damage);
    most.distance = std::max(most.distance, weapons.distance);
    most.penetrate = std::max(most.penetrate, weapons.penetrate);
  }
  return most;
}

// Returns null to accept and the reason as text to refuse, like the Check methods that end by
// calling it.
const char* CheckStrength(const CharacterSystem& c, int32_t damage, float distance, int32_t penetrate) {
  const WeaponReach most = MostOf(c);
  if (damage < 0 || damage > most.damage) return "the attack deals more damage than any weapon of the game";
  // Written as a negated range so that a NaN distance, which fails both comparisons, is refused
  // too. The 0.01 is slack on the limit: with a limit of 1, a distance of 1.005 passes and 1.02
  // does not.
  if (!(distance >= 0 && distance <= most.distance + 0.01f)) return "the attack reaches further than any weapon of the game";
  if (penetrate > most.penetrate) return "the attack passes through more than any weapon of the game";
  return nullptr;
}
}  // namespace

const char* CharacterSystem::CheckDoDamage(Vec3 origin, const std::string& directions, int32_t damage, float distance,
                                           int32_t penetrate, const std::string&, const std::string&, const MessageInfo&) {
  std::vector<Vec3> list;
  // The list is parsed here only to be judged; doDamage receives the text and parses it again.
  if (!ReadArrayFromString(directions, list)) return "the shot's directions are unreadable";
  if (list.size() > kMostDirectionsPerShot) return "the shot has too many directions";
  // The distance is measured from the body's position, while the built-in attack starts at
  // DamageOffset from it, so the offset's length is added to the reach. With the default offset of
  // (0, 1, 0) the limit is 4 units.
  if (glm::length(origin - transform().position()) > kShotOriginReach + glm::length(DamageOffset))
    return "the shot does not start at the character";
  return CheckStrength(*this, damage, distance, penetrate);
}

const char* CharacterSystem::CheckOverlapDamage(Vec3 origin, Vec3, int32_t damage, float distance, float, const std::string&,
                                                const std::string&, const MessageInfo&) {
  if (glm::length(origin - transform().position()) > kShotOriginReach + glm::length(DamageOffset))
    return "the swing does not start at the character";
  // A swing carries no penetration value, so the smallest limit MostOf can return is used.
  return CheckStrength(*this, damage, distance, 1);
}

void CharacterSystem::DoDamage(Vec3 origin, const std::vector<Vec3>& directions, int32_t damage, float distance,
                               int32_t penetrate, std::string id, std::string team) {
  if (NetworkRunning() && networkViewer) {
    networkViewer->RPC(kDoDamageRpc, RpcTarget::All, origin, ConvertArrayToString(directions), damage, distance, penetrate, id,
                       team);
    // The shooter hears its hit at once instead of a round trip later.
    if (rayActive && rayActive->ShootRayTest(origin, directions, damage, distance, penetrate, id, team)) PlayDamageSound();
    // The damage itself arrives through doDamage, on this peer as well; falling through to
    // RunDamage would run the shot here a second time.
    return;
  }
  RunDamage(origin, directions, damage, distance, penetrate, id, team);
}

void CharacterSystem::DoDamage() {
  DoDamage(transform().position() + DamageOffset, {transform().forward()}, Damage, DamageLength, Penetrate, ID, Team);
}

void CharacterSystem::doDamage(Vec3 origin, std::string directions, int32_t damage, float distance, int32_t penetrate,
                               std::string id, std::string team, const MessageInfo& info) {
  std::vector<Vec3> list;
  // Text that cannot be parsed drops the whole shot before any ray or weapon action. Empty text is
  // not an error: it gives an empty list and goes on to RunDamage.
  if (!ReadArrayFromString(directions, list)) {
    world().log().Warning(fmt::format("Refused \"doDamage\" from peer {} on '{}': unreadable directions \"{}\"", info.sender,
                                      gameObject().name, directions));
    return;
  }
  RunDamage(origin, list, damage, distance, penetrate, id, team);
}

void CharacterSystem::RunDamage(Vec3 origin, const std::vector<Vec3>& directions, int32_t damage, float distance,
                                int32_t penetrate, const std::string& id, const std::string& team) {
  // The result of the rays decides only the sound; the weapon action below runs on a miss too.
  if (rayActive && rayActive->ShootRay(origin, directions, damage, distance, penetrate, id, team)) PlayDamageSound();
  // Remote copies show the third-person weapon's action; the local player's first-person
  // item shows its own.
  if (inventory && !IsMine) inventory->EquipmentOnAction();
}

void CharacterSystem::DoOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot, std::string id,
                                      std::string team) {
  if (NetworkRunning() && networkViewer) {
    // A swing has a single direction, so it travels as a vector and needs no list text. As with a
    // shot, the return below leaves the real run to the handler.
    networkViewer->RPC(kDoOverlapDamageRpc, RpcTarget::All, origin, direction, damage, distance, dot, id, team);
    if (rayActive && rayActive->OverlapTest(origin, direction, damage, distance, dot, id, team)) PlayDamageSound();
    return;
  }
  RunOverlapDamage(origin, direction, damage, distance, dot, id, team);
}

void CharacterSystem::doOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot, std::string id,
                                      std::string team, const MessageInfo& info) {
  (void)info;
  RunOverlapDamage(origin, direction, damage, distance, dot, id, team);
}

void CharacterSystem::RunOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot,
                                       const std::string& id, const std::string& team) {
  if (rayActive && rayActive->Overlap(origin, direction, damage, distance, dot, id, team)) PlayDamageSound();
  if (inventory && !IsMine) inventory->EquipmentOnAction();
}

void CharacterSystem::Checking(Vec3 origin, Vec3 direction) {
  if (rayActive) rayActive->CheckingRay(origin, direction);
}

void CharacterSystem::Interactive(Vec3 origin, Vec3 direction) {
  if (rayActive) rayActive->ActiveRay(origin, direction);
}

void CharacterSystem::PlayRandom(const std::vector<AudioClipRef>& clips) {
  AudioSource* source = Audiosource.get();
  // The empty check has to come before the draw, since no index is valid for an empty list.
  if (!source || clips.empty()) return;
  // The index is used unchecked, so this relies on Range leaving out its upper bound: with 3 clips
  // it must give 0, 1 or 2.
  const int i = world().random().Range(0, static_cast<int>(clips.size()));
  source->PlayOneShot(clips[static_cast<size_t>(i)], 1.0f);
}

void CharacterSystem::PlayIdleSound() { PlayRandom(SoundIdle); }

void CharacterSystem::PlayDamageSound() { PlayRandom(DamageSound); }

void CharacterSystem::ApplyData(std::string text) {
  if (CharacterRecords* save = Fendrel::playerSave().As<CharacterRecords>()) save->ReceiveDataAndApply(text, this);
}

// Bars go between vectors, never at the end, because the reader refuses a trailing one. (0.5, 1.5,
// -2.5) and (0.25, 3.5, 4.5) become "0.5,1.5,-2.5|0.25,3.5,4.5"; an empty list becomes empty text.
std::string CharacterSystem::ConvertArrayToString(const std::vector<Vec3>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += '|';
    out += fmt::format("{},{},{}", list[i].x, list[i].y, list[i].z);
  }
  return out;
}

namespace {

bool ParseFloat(std::string_view text, float& out) {
  // std::from_chars does not accept a leading plus sign, so one is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up, which refuses "1.5x". The finite test is needed because
  // from_chars also reads "inf" and "nan".
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

bool CharacterSystem::ReadArrayFromString(std::string_view text, std::vector<Vec3>& out) {
  std::vector<Vec3> list;
  // Empty text means an empty list. Without this test the loop would see one empty item and refuse
  // it.
  if (!text.empty()) {
    size_t start = 0;
    while (true) {
      const size_t bar = text.find('|', start);
      const std::string_view item = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
      float v[3];
      size_t from = 0;
      for (int k = 0; k < 3; ++k) {
        const size_t comma = item.find(',', from);
        const bool last = k == 2;
        // A comma must follow the first two numbers and must not follow the third: "1,2" fails at
        // k = 1 and "1,2,3,4" at k = 2.
        if (last != (comma == std::string_view::npos)) return false;
        if (!ParseFloat(item.substr(from, last ? std::string_view::npos : comma - from), v[k])) return false;
        // After the third number comma is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        from = comma + 1;
      }
      list.emplace_back(v[0], v[1], v[2]);
      if (bar == std::string_view::npos) break;
      // After a trailing bar, as in "1,2,3|", start equals the text's length; the next item is
      // then empty and the text is refused.
      start = bar + 1;
    }
  }
  // Assigned only once every vector has parsed, which is what keeps the caller's list unchanged on
  // failure.
  out = std::move(list);
  return true;
}

}  // namespace gorrim
