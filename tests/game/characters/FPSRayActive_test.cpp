/*
 * Tests the rays and area damage a caster sends out, then the hit marks that pass such damage on
 * to a health component. The first fixture places boxes whose probes record the messages they
 * receive, so a test can see who was struck, how often and with what package. Queries run without
 * stepping the world, so Sync must follow any placement and precede the cast. The second fixture
 * reuses the caster but mostly calls a part's OnHit directly, and reads the health, position,
 * effect or crosshair that results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/characters/Crosshair.h"
#include "game/characters/HitMark.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "tests/game/characters/CharacterTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

using test::MessageProbe;

// A caster at the origin looking along +Z, and half-unit boxes placed around it.
class FPSRayActiveTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterCharacterTestTypes();
    scope_.emplace(world());
    caster_ = &world().CreateObject("Caster");
    rays_ = caster_->AddComponent<FPSRayActive>();
  }
  void TearDown() override { scope_.reset(); }

  // The position is set in world space after parenting, so a box lands at the given point whatever
  // its parent. The near face lies 0.25 before the centre: a box at z 2 is met at 1.75.
  MessageProbe& Box(const std::string& name, Vec3 position, const std::string& tag = "Untagged", Transform* parent = nullptr) {
    GameObject& go = world().CreateObject(name, parent);
    go.transform().SetPosition(position);
    go.tag = tag;
    go.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    return *go.AddComponent<MessageProbe>();
  }
  // Hands the current transforms to the physics world, which would otherwise answer from older
  // positions.
  void Sync() { world().system<Physics>().SyncTransforms(); }
  // Sends the real shot and the test run with identical arguments, so their return values can be
  // compared directly.
  bool Shoot(std::vector<Vec3> dirs, int hitmax, bool test = false) {
    Sync();
    return test ? rays_->ShootRayTest({0, 0, 0}, dirs, 30, 20.0f, hitmax, "0", "red")
                : rays_->ShootRay({0, 0, 0}, dirs, 30, 20.0f, hitmax, "0", "red");
  }

  std::optional<World::Scope> scope_;
  GameObject* caster_ = nullptr;
  FPSRayActive* rays_ = nullptr;
};

TEST_F(FPSRayActiveTest, InteractionRaysReachEveryObjectWithinThreeUnitsWhateverItsTag) {
  auto* me = caster_->AddComponent<CharacterSystem>();
  // The near faces lie at 0.75, 1.75 and 3.75, so the last box is beyond the reach of 3. The Door
  // does not shield the Key behind it, and the Player tag makes no difference to these rays.
  MessageProbe& door = Box("Door", {0, 0, 1}, "Door");
  MessageProbe& key = Box("Key", {0, 0, 2}, "Player");
  MessageProbe& far = Box("Far", {0, 0, 4});
  Sync();
  rays_->CheckingRay({0, 0, 0}, {0, 0, 1});
  rays_->ActiveRay({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(door.infos, 1);
  EXPECT_EQ(key.infos, 1);
  EXPECT_EQ(far.infos, 0);
  EXPECT_EQ(door.pickups, std::vector<CharacterSystem*>{me});
  EXPECT_EQ(key.pickups, std::vector<CharacterSystem*>{me});
  EXPECT_TRUE(far.pickups.empty());

  // A caster without a character still asks; the argument is then empty.
  auto* bare = world().CreateObject("Bare").AddComponent<FPSRayActive>();
  // This caster has no CharacterSystem, so the door's second pickup carries null.
  bare->ActiveRay({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(door.pickups, (std::vector<CharacterSystem*>{me, nullptr}));
}

TEST_F(FPSRayActiveTest, PenetratingRaysStrikeTheNearestHitmaxObjectsInOrder) {
  // The boxes are created out of distance order, so striking the nearest first cannot be a
  // by-product of creation order.
  MessageProbe& far = Box("Far", {0, 0, 6});
  MessageProbe& nearest = Box("Near", {0, 0, 2});
  MessageProbe& mid = Box("Mid", {0, 0, 4});
  struct Case {
    int hitmax;
    int near, mid, far;
  };
  // The limit counts objects from the nearest outwards: 2 reaches Near and Mid, 5 is more than
  // there are and reaches all three, and 0 strikes nothing and returns false.
  for (const Case c : {Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{5, 1, 1, 1}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.hitmax);
    for (MessageProbe* p : {&nearest, &mid, &far}) p->hits.clear();
    const bool any = c.hitmax > 0;
    EXPECT_EQ(Shoot({{0, 0, 1}}, c.hitmax, true), any);
    EXPECT_TRUE(nearest.hits.empty());  // the test run sends nothing
    EXPECT_EQ(Shoot({{0, 0, 1}}, c.hitmax), any);
    EXPECT_EQ(static_cast<int>(nearest.hits.size()), c.near);
    EXPECT_EQ(static_cast<int>(mid.hits.size()), c.mid);
    EXPECT_EQ(static_cast<int>(far.hits.size()), c.far);
  }
  Shoot({{0, 0, 1}}, 1);
  ASSERT_EQ(nearest.hits.size(), 1u);
  const DamagePackage& hit = nearest.hits[0];
  EXPECT_TRUE(math::NearlyEqual(hit.Position, {0, 0, 1.75f}));
  EXPECT_TRUE(math::NearlyEqual(hit.Normal, {0, 0, -1}));
  EXPECT_EQ(hit.Direction, Vec3(0, 0, 1));
  EXPECT_EQ(hit.Damage, 30);
  EXPECT_EQ(hit.ID, "0");
  EXPECT_EQ(hit.Team, "red");
}

TEST_F(FPSRayActiveTest, ASceneTaggedWallTakesTheShotAndStopsIt) {
  MessageProbe& wall = Box("Wall", {0, 0, 2}, "scene");
  MessageProbe& behind = Box("Behind", {0, 0, 4});
  // With a limit of 5 there is room for the box behind, so it is the scene tag that ends the ray.
  EXPECT_TRUE(Shoot({{0, 0, 1}}, 5));
  EXPECT_EQ(wall.hits.size(), 1u);
  EXPECT_TRUE(behind.hits.empty());
}

TEST_F(FPSRayActiveTest, PlayerObjectsAndTheCastersOwnBodyAreInvisibleToDamageRays) {
  MessageProbe& arm = Box("Arm", {0, 0, 1}, "Untagged", &caster_->transform());
  MessageProbe& ally = Box("Ally", {0, 0, 2}, "Player");
  MessageProbe& enemy = Box("Enemy", {0, 0, 4});
  Box("Friend", {3, 0, 0}, "Player");
  // The limit of 1 shows that skipped objects do not use it up, since the enemy is still reached
  // past the arm and the ally. The sideways ray meets only the friend, so the true result comes
  // from the forward one.
  EXPECT_TRUE(Shoot({{1, 0, 0}, {0, 0, 1}}, 1));
  EXPECT_TRUE(arm.hits.empty());
  EXPECT_TRUE(ally.hits.empty());
  EXPECT_EQ(enemy.hits.size(), 1u);
  EXPECT_FALSE(Shoot({{1, 0, 0}}, 1, true));
  EXPECT_FALSE(Shoot({{1, 0, 0}}, 1));
}

TEST_F(FPSRayActiveTest, ASingleShotStrikesOnlyTheFirstObjectUnlessItIsTheCaster) {
  MessageProbe& first = Box("First", {0, 0, 10}, "Player");
  MessageProbe& second = Box("Second", {0, 0, 20});
  MessageProbe& beyond = Box("Beyond", {5, 0, 150});
  Sync();
  // Unlike the penetrating rays, this shot does strike an object tagged Player, and it ends there.
  rays_->ShootRayOnce({0, 0, 0}, {0, 0, 1}, "4", "blue");
  rays_->ShootRayOnce({5, 0, 0}, {0, 0, 1}, "4", "blue");
  ASSERT_EQ(first.hits.size(), 1u);
  EXPECT_EQ(first.hits[0].Damage, 50);
  EXPECT_EQ(first.hits[0].ID, "4");
  EXPECT_EQ(first.hits[0].Team, "blue");
  EXPECT_TRUE(second.hits.empty());
  EXPECT_TRUE(beyond.hits.empty());  // past 100 units

  // The caster's own collider is now the first thing in the way. It uses up the shot, so the count
  // on First stays at 1.
  caster_->AddComponent<BoxCollider>()->SetCenter({0, 0, 1});
  Sync();
  rays_->ShootRayOnce({0, 0, 0}, {0, 0, 1}, "4", "blue");
  EXPECT_EQ(first.hits.size(), 1u);
}

TEST_F(FPSRayActiveTest, ConeDamageReachesWhatLiesWithinTheDotOfTheForwardDirection) {
  MessageProbe& ahead = Box("Ahead", {0, 0, 2});
  GameObject& zombie = world().CreateObject("Zombie");
  MessageProbe& side = Box("ZombieArm", {2, 0, 0}, "Untagged", &zombie.transform());
  MessageProbe& behind = Box("Behind", {0, 0, -2});
  MessageProbe& outside = Box("Outside", {0, 0, 5});
  MessageProbe& own = Box("OwnArm", {0, 0, 0.5f}, "Untagged", &caster_->transform());
  struct Case {
    float dot;
    int ahead, side, behind;
  };
  // Seen from the origin along +Z, the boxes have dots of 1 ahead, 0 to the side and -1 behind.
  // The threshold is inclusive: 1.0 still takes the one straight ahead, and -1.0 takes the whole
  // circle. Outside is beyond the radius of 3, and OwnArm is skipped as part of the caster.
  for (const Case c : {Case{1.0f, 1, 0, 0}, Case{0.0f, 1, 1, 0}, Case{-1.0f, 1, 1, 1}}) {
    SCOPED_TRACE(c.dot);
    for (MessageProbe* p : {&ahead, &side, &behind, &outside, &own}) p->hits.clear();
    Sync();
    EXPECT_TRUE(rays_->OverlapTest({0, 0, 0}, {0, 0, 1}, 40, 3.0f, c.dot, "0", ""));
    EXPECT_TRUE(ahead.hits.empty());
    EXPECT_TRUE(rays_->Overlap({0, 0, 0}, {0, 0, 1}, 40, 3.0f, c.dot, "0", ""));
    EXPECT_EQ(static_cast<int>(ahead.hits.size()), c.ahead);
    EXPECT_EQ(static_cast<int>(side.hits.size()), c.side);
    EXPECT_EQ(static_cast<int>(behind.hits.size()), c.behind);
    EXPECT_TRUE(outside.hits.empty());
    EXPECT_TRUE(own.hits.empty());
  }
  // Side was last struck in the -1.0 case. The package gives the object's position and not a point
  // on its surface, the direction is the caster's forward, and the normal points from the caster
  // to the target.
  const DamagePackage& hit = side.hits.at(0);
  EXPECT_EQ(hit.Position, Vec3(2, 0, 0));
  EXPECT_EQ(hit.Direction, Vec3(0, 0, 1));
  EXPECT_TRUE(math::NearlyEqual(hit.Normal, {1, 0, 0}));
  EXPECT_EQ(hit.Damage, 40);
  // Each collider considered is logged by the name of its root.
  EXPECT_TRUE(log().Contains("Zombie"));
  EXPECT_TRUE(log().Contains("Behind"));
  EXPECT_FALSE(log().Contains("Caster"));

  // All the boxes lie in the plane y = 0, so their dot with the upward direction is 0, which falls
  // short of 1.
  EXPECT_FALSE(rays_->OverlapTest({0, 0, 0}, {0, 1, 0}, 40, 3.0f, 1.0f, "0", ""));
  EXPECT_FALSE(rays_->Overlap({0, 0, 0}, {0, 1, 0}, 40, 3.0f, 1.0f, "0", ""));
}

// A damageable body part struck directly, as a ray or an explosion does.
class HitMarkTest : public FPSRayActiveTest {
 protected:
  HitMark& Part(bool withHealth = true) {
    GameObject& go = world().CreateObject("Torso");
    if (withHealth) go.AddComponent<DamageManager>();
    return *go.AddComponent<HitMark>();
  }
  // The direction has length 2 so that a push of exactly one unit shows it was normalised first.
  // The default id is the one the crosshair test gives to the local player.
  static DamagePackage Pack(int damage, const std::string& id = "3") {
    return {{1, 1, 1}, {0, 0, 2}, {0, 1, 0}, damage, id, "blue"};
  }
};

TEST_F(HitMarkTest, ThePartScalesTheDamageTowardZero) {
  struct Case {
    int damage;
    float mult;
    int passed;
  };
  // The product is cut toward zero: 25 times 0.5 is 12.5 and passes 12, while -25 times 0.5 passes
  // -12 and not -13. That last case heals to 112, which must be read before a step cuts it to the
  // maximum of 100.
  for (const Case c : {Case{25, 0.5f, 12}, Case{25, 1.0f, 25}, Case{25, 0.3f, 7}, Case{25, 0.0f, 0}, Case{-25, 0.5f, -12}}) {
    SCOPED_TRACE(c.mult);
    HitMark& part = Part();
    part.DamageMult = c.mult;
    Step();
    part.gameObject().SendMessage(FPSRayActive::kOnHit, Pack(c.damage));
    EXPECT_EQ(part.gameObject().GetComponent<DamageManager>()->HP, 100 - c.passed);
    world().Destroy(&part.gameObject());
    Step();
  }
}

TEST_F(HitMarkTest, AShotReachesTheHealthThroughTheHitMarkAndSparesTheTeam) {
  HitMark& part = Part();
  part.gameObject().transform().SetPosition({0, 0, 3});
  part.gameObject().AddComponent<BoxCollider>();
  auto* health = part.gameObject().GetComponent<DamageManager>();
  health->Team = "red";
  Step();
  Sync();
  // The blue shot takes 30 and leaves 70. The red one comes from the target's own team and takes
  // nothing.
  rays_->ShootRay({0, 0, 0}, {{0, 0, 1}}, 30, 10.0f, 1, "0", "blue");
  rays_->ShootRay({0, 0, 0}, {{0, 0, 1}}, 30, 10.0f, 1, "0", "red");
  EXPECT_EQ(health->HP, 70);
  EXPECT_EQ(health->LastHitByID, "0");
}

TEST_F(HitMarkTest, AnUnfrozenPartIsPushedOneUnitAlongTheShot) {
  HitMark& loose = Part();
  loose.Freeze = false;
  Step();
  loose.OnHit(Pack(1));
  EXPECT_TRUE(math::NearlyEqual(loose.transform().position(), {0, 0, 1}));
  HitMark& fixed = Part();
  Step();
  fixed.OnHit(Pack(1));
  EXPECT_EQ(fixed.transform().position(), Vec3(0, 0, 0));
}

TEST_F(HitMarkTest, EveryHitLeavesAnEffectFacingTheNormalForThreeSecondsEvenWithoutHealth) {
  world().CreateTemplateObject("Spark");
  HitMark& part = Part(false);
  part.HitFX = world().Template("Spark");
  Step();
  part.OnHit(Pack(10));
  GameObject* fx = Find("Spark(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform().position(), Vec3(1, 1, 1));
  EXPECT_TRUE(math::NearlyEqual(fx->transform().forward(), {0, 1, 0}));
  Advance(2.9f);
  EXPECT_NE(Find("Spark(Clone)"), nullptr);
  Advance(0.2f);
  EXPECT_EQ(Find("Spark(Clone)"), nullptr);
}

TEST_F(HitMarkTest, TheLocalPlayersHitsMarkTheCrosshairOfTheHeldItem) {
  HitMark& part = Part();
  GameObject& me = world().CreateObject("Me");
  auto* character = me.AddComponent<CharacterSystem>();
  GameObject& pistol = world().CreateObject("Pistol", &me.transform());
  auto* crosshair = pistol.AddComponent<Crosshair>();
  // Moves the clock off zero; otherwise a marked crosshair would show the same time as an
  // untouched one.
  Advance(1.0f);
  GameObject& managers = world().CreateObject("Managers");
  auto* gm = managers.AddComponent<GameManager>();
  auto* pm = managers.AddComponent<PlayerManager>();
  Fendrel::gameManager().Set(gm);
  Fendrel::playerManager().Set(pm);
  gm->PlayerID = "3";
  pm->playingCharacter = character;

  part.OnHit(Pack(1, "5"));  // someone else's hit
  EXPECT_EQ(crosshair->lastHitTime(), 0.0f);
  part.OnHit(Pack(1, "3"));
  EXPECT_EQ(crosshair->lastHitTime(), world().time());

  // Holding no first-person item: nothing to mark, and the damage still lands.
  pistol.SetActive(false);
  const int hp = part.gameObject().GetComponent<DamageManager>()->HP;
  part.OnHit(Pack(1, "3"));
  EXPECT_EQ(part.gameObject().GetComponent<DamageManager>()->HP, hp - 1);
}

}  // namespace
}  // namespace gorrim
