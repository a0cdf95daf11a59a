/*
 * Drops, walks, starves and feeds characters in a single world and checks the numbers that come
 * out: fall damage, motor input, animation states, hits and hit points. Most tests build a body
 * from a small template, let the world step so its components can start, then call the character
 * directly and read the motor, animator, audio counts or a probe on a target. Bodies can be
 * destroyed while the world steps, so tests that may kill one hold it through a Ref and look at
 * that before using it. The text format for vector lists is tested without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/AnimalCharacter.h"
#include "game/characters/CharacterLiving.h"
#include "tests/game/characters/player/PlayerTestSupport.h"

namespace gorrim {
namespace {

using test::CharacterWorld;

TEST_F(CharacterWorld, AFallFasterThanTwentyUnitsASecondKillsAPlayerAndOnlyPainsAHuman) {
  struct Case {
    const char* type;
    float height;
    bool survives;
    int32_t hp;
  };
  // 30 units of fall pass 20 units per second; 3 units stay well below it.
  const Case cases[] = {{"PlayerCharacter", 30, false, 0},
                        {"HumanCharacter", 30, true, 100},
                        {"AnimalCharacter", 30, false, 0},
                        {"PlayerCharacter", 3, true, 100}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " from " + std::to_string(c.height));
    // Plays add up over the whole test, so each case counts from where the last one ended.
    const int painBefore = world().system<Audio>().CountPlays("pain");
    // Bodies stand 4 units apart, at x = 0, 4, 8 and 12, so a survivor is not under the next one
    // to fall.
    GameObject& go = Body("Faller" + std::to_string(n), c.type, {4.0f * static_cast<float>(n), c.height, 0});
    ++n;
    // The Ref reads null once the character is destroyed, where a plain reference would dangle
    // after Advance.
    Ref<CharacterSystem> character = &CharacterOf(go);
    Advance(4.0f);
    EXPECT_EQ(character.get() != nullptr, c.survives);
    if (character) {
      EXPECT_EQ(character->HP, c.hp);
    }
    const int pains = world().system<Audio>().CountPlays("pain") - painBefore;
    // The 20 here is a height that tells the 30 unit drops from the 3 unit one. It is not the
    // speed limit.
    EXPECT_EQ(pains > 0, c.height > 20);  // a deadly-fast fall always plays the pain sound
  }
}

// A body put down with its middle at the floor (as a spawner dropping a template whose origin
// is its centre does) sits wedged in the floor: its capsule cannot move down and finds no
// ground. Its motor must not count that as a fall: a fall speed the body never makes would
// kill a player on the spot and, sent to the other peers, sink their copies into the floor.
TEST_F(CharacterWorld, ABodyWedgedInTheFloorGainsNoFallSpeedWhileItWalks) {
  for (const char* type : {"PlayerCharacter", "HumanCharacter"}) {
    SCOPED_TRACE(type);
    Ref<CharacterSystem> c = &CharacterOf(Body(std::string("Wedged") + type, type, {type[0] == 'P' ? -5.0f : 5.0f, 0.0f, 0}));
    // Both start at zero and keep the minimum, so they record movement downwards and nothing else.
    float lowest = 0.0f, slowest = 0.0f;
    for (int frame = 0; frame < 180 && c; ++frame) {
      // The goal is moved along to stay 5 units ahead, beyond the last unit where walking slows
      // down.
      c->MoveToPosition(c->transform().position() + Vec3(0, 0, 5));
      world().Step();
      // The step may have destroyed the body, so it is checked again before its position is read.
      if (!c) break;
      lowest = std::min(lowest, c->transform().position().y);
      slowest = std::min(slowest, c->Motor->velocity.y);
    }
    ASSERT_TRUE(c) << "killed by a fall it never made";
    EXPECT_EQ(c->HP, 100);
    EXPECT_GT(c->transform().position().z, 1.0f) << "it walked";
    EXPECT_GT(slowest, -1.0f) << "the motor reports a plunge";
    EXPECT_GT(lowest, -0.05f) << "it stays where the floor holds it";
  }
}

TEST_F(CharacterWorld, MoveToPositionSlowsDownInsideOneUnitAndIgnoresHeight) {
  GameObject& go = Body("Walker", "HumanCharacter", {0, 1, 0});
  CharacterSystem& c = CharacterOf(go);
  c.MoveSpeed = 2.0f;
  const Quat before = go.transform().rotation();
  world().Step();

  // Inside one unit the distance scales the speed: 0.5 x 2 gives 1.
  c.MoveToPosition(go.transform().position() + Vec3(0.5f, 0, 0));
  EXPECT_NEAR(glm::length(MotorOf(go).inputMoveDirection), 1.0f, 1e-4);  // half of 2
  EXPECT_NEAR(MotorOf(go).inputMoveDirection.x, 1.0f, 1e-4);

  c.MoveToPosition(go.transform().position() + Vec3(4, 0, 0));
  EXPECT_NEAR(glm::length(MotorOf(go).inputMoveDirection), 2.0f, 1e-4);  // full speed from 1 unit on
  // With Sprint set, MoveSpeedMax takes the place of MoveSpeed, so a goal 9 units off gives 6.
  c.Sprint = true;
  c.MoveSpeedMax = 6.0f;
  c.MoveToPosition(go.transform().position() + Vec3(0, 0, 9));
  EXPECT_NEAR(glm::length(MotorOf(go).inputMoveDirection), 6.0f, 1e-4);

  // The rotation is put back first so that the check sees just the last call. A goal straight
  // overhead has no level distance, so there is nothing to walk toward or turn to.
  go.transform().SetRotation(before);
  c.MoveToPosition(go.transform().position() + Vec3(0, 5, 0));
  EXPECT_EQ(MotorOf(go).inputMoveDirection, Vec3(0.0f));
  EXPECT_TRUE(math::NearlyEqual(go.transform().rotation(), before));
}

TEST_F(CharacterWorld, ReceivedTransformsMoveHalfwayButASeatedCharacterKeepsItsPlace) {
  GameObject& go = Body("Copy", "PlayerCharacter", {0, 1, 0});
  CharacterSystem& c = CharacterOf(go);
  const Quat turned = math::Euler(0, 90, 0);
  // Position and rotation go half the way, 0 to 4 giving 2 and 0 to 90 degrees giving 45, while
  // the velocity is taken whole.
  c.UpdateTransform({4, 1, 0}, turned, {0, 0, 3});
  EXPECT_TRUE(math::NearlyEqual(go.transform().position(), Vec3(2, 1, 0)));
  EXPECT_NEAR(go.transform().eulerAngles().y, 45.0f, 1e-3);
  EXPECT_EQ(MotorOf(go).velocity, Vec3(0, 0, 3));

  GameObject& seat = world().CreateObject("Seat");
  seat.transform().SetPosition({10, 1, 10});
  go.transform().SetParent(&seat.transform());
  // Read after SetParent, so the check does not depend on what parenting does to the position.
  const Vec3 seated = go.transform().position();
  c.UpdateTransform({-6, 1, -6}, math::kIdentity, {1, 0, 0});
  EXPECT_TRUE(math::NearlyEqual(go.transform().position(), seated));
  // A seated body still turns: halfway from 45 back to 0 is 22.5.
  EXPECT_NEAR(go.transform().eulerAngles().y, 22.5f, 1e-3);
  EXPECT_EQ(MotorOf(go).velocity, Vec3(1, 0, 0));
}

TEST_F(CharacterWorld, MoveAnimationStartsAboveFourTenthsOfAUnitPerSecond) {
  struct Case {
    const char* type;
    const char* parameter;
  };
  for (const Case& c :
       {Case{"PlayerCharacter", "LowerState"}, Case{"HumanCharacter", "LowerState"}, Case{"AnimalCharacter", "StateAnimation"}}) {
    SCOPED_TRACE(c.type);
    GameObject& go = Body(std::string("Anim") + c.type, c.type, {0, 1, 0});
    world().Step();
    Animator& animator = *go.GetComponent<Animator>();
    CharacterOf(go).PlayMoveAnimation(0.41f);
    EXPECT_EQ(animator.GetInteger(c.parameter), 1);
    // Exactly 0.4 must count as standing, so the comparison has to be strict.
    CharacterOf(go).PlayMoveAnimation(0.4f);
    EXPECT_EQ(animator.GetInteger(c.parameter), 0);
    // The next body is put at the same spot, so this one has to go first.
    world().Destroy(&go);
  }
}

TEST_F(CharacterWorld, AnAnimalsBiteStopsItAndReachesWhatIsAhead) {
  GameObject& animal = Body("Dog", "AnimalCharacter", {0, 1, 0});
  GameObject& target = world().CreateObject("Target");
  // The box's near face is at z = 1, within the bite's reach of 2, and its height matches the
  // animal once that has been raised from 1 to 2.
  target.transform().SetPosition({0, 2, 1.5f});
  target.AddComponent<BoxCollider>();
  auto* probe = target.AddComponent<test::MessageProbe>();
  world().Step();
  EXPECT_NEAR(animal.transform().position().y, 2.0f, 0.05f);  // raised by 1 unit when it starts
  // The cast holds because Body was asked for an AnimalCharacter. With another type it would be
  // undefined.
  auto& dog = static_cast<AnimalCharacter&>(CharacterOf(animal));
  dog.Damage = 7;
  dog.DamageLength = 2.0f;
  dog.Team = "dogs";
  dog.Bite();
  dog.AttackAnimation(1);
  ASSERT_EQ(probe->hits.size(), 1u);
  EXPECT_EQ(probe->hits[0].Damage, 7);
  EXPECT_EQ(probe->hits[0].Team, "dogs");
  EXPECT_EQ(dog.spdMovAtkMult, 0.0f);
}

TEST_F(CharacterWorld, TheBuiltInShotHitsAheadAndPlaysTheHitSound) {
  GameObject& go = Body("Shooter", "HumanCharacter", {0, 1, 0});
  CharacterSystem& c = CharacterOf(go);
  // Any clip from the repository content would do. The exact count below needs nothing else in the
  // test to play it.
  c.DamageSound = {"footstep"};
  c.Damage = 5;
  c.DamageLength = 4.0f;
  GameObject& target = world().CreateObject("Target");
  target.transform().SetPosition({0, 2, 3});
  target.AddComponent<BoxCollider>();
  auto* probe = target.AddComponent<test::MessageProbe>();
  world().Step();
  c.DoDamage();
  ASSERT_EQ(probe->hits.size(), 1u);
  EXPECT_EQ(probe->hits[0].Damage, 5);
  EXPECT_EQ(world().system<Audio>().CountPlays("footstep"), 1);
  // The box's near face is at z = 2.5, inside the first reach of 4 and outside this one.
  c.DamageLength = 1.0f;  // out of reach: no hit, no sound
  c.DoDamage();
  EXPECT_EQ(probe->hits.size(), 1u);
  EXPECT_EQ(world().system<Audio>().CountPlays("footstep"), 1);
}

TEST(VectorListText, WritesBarSeparatedTriplesAndReadsOnlyWholeOnes) {
  EXPECT_EQ(CharacterSystem::ConvertArrayToString({{0, 1, 0}, {1, 0, 0}}), "0,1,0|1,0,0");
  EXPECT_EQ(CharacterSystem::ConvertArrayToString({{0.25f, -1.5f, 1e-7f}}), "0.25,-1.5,1e-07");
  EXPECT_EQ(CharacterSystem::ConvertArrayToString({}), "");
  const std::vector<Vec3> list{{0.1f, -2.0f, 3.3f}, {1e6f, 0, -0.0001f}};
  std::vector<Vec3> back;
  ASSERT_TRUE(CharacterSystem::ReadArrayFromString(CharacterSystem::ConvertArrayToString(list), back));
  // Compared exactly, so the text must carry enough digits to give back the same floats.
  EXPECT_EQ(back, list);
  // The list still holds two vectors here, so empty text has to clear it and count as success.
  ASSERT_TRUE(CharacterSystem::ReadArrayFromString("", back));
  EXPECT_TRUE(back.empty());

  const std::vector<Vec3> kept{{1, 2, 3}};
  // In "1,2,3|4,5" the first triple is good, yet the output must stay untouched, so nothing may be
  // handed over before the whole text has been read.
  for (const char* bad : {"1,2", "1,2,3,4", "1,2,3|", "a,b,c", "1,2,nan", "1,,3", "1,2,3|4,5", "1 ,2,3"}) {
    SCOPED_TRACE(bad);
    back = kept;
    EXPECT_FALSE(CharacterSystem::ReadArrayFromString(bad, back));
    EXPECT_EQ(back, kept);
  }
}

TEST_F(CharacterWorld, WithoutFoodAndWaterACharacterLosesThreeHitPointsASecond) {
  // The extra JSON starts with a comma because Body appends it after the last component in the
  // list.
  GameObject& go = Body("Hungry", "HumanCharacter", {0, 1, 0}, R"(, {"type": "CharacterLiving", "Hungry": 0, "Water": 0})");
  CharacterSystem& c = CharacterOf(go);
  Advance(0.5f);
  EXPECT_EQ(c.HP, 100);
  Advance(1.0f);  // the first stomach check comes 1 s after the start
  EXPECT_EQ(c.HP, 97);
  // At 4.5 s the checks at 1, 2, 3 and 4 s have run: 100 - 4 x 3 = 88. Reading on the half second
  // keeps clear of the moment a check falls.
  Advance(3.0f);
  EXPECT_EQ(c.HP, 88);
}

TEST_F(CharacterWorld, FoodAndWaterRunDownOnTheirOwnClocksAndStayInRange) {
  GameObject& go = Body("Eater", "HumanCharacter", {0, 1, 0}, R"(, {"type": "CharacterLiving"})");
  auto& living = *go.GetComponent<CharacterLiving>();
  // Both lose their first point at 1 s. After that water falls every 10 s and food every 15 s.
  Advance(1.2f);
  EXPECT_EQ(living.Hungry, 99);
  EXPECT_EQ(living.Water, 99);
  Advance(10.0f);  // 11.2 s: water fell again at 11 s, food waits for 16 s
  EXPECT_EQ(living.Hungry, 99);
  EXPECT_EQ(living.Water, 98);
  EXPECT_EQ(CharacterOf(go).HP, 100);

  // 99 + 50 is held at 100 and 98 - 500 at 0.
  living.Eating(50);
  living.Drinking(-500);
  world().Step();
  EXPECT_EQ(living.Hungry, 100);
  EXPECT_EQ(living.Water, 0);
  // No step runs between setting HP and reading it, so the empty water cannot take hit points and
  // 50 + 20 gives exactly 70.
  CharacterOf(go).HP = 50;
  living.Healing(20);
  EXPECT_EQ(CharacterOf(go).HP, 70);
}

}  // namespace
}  // namespace gorrim
