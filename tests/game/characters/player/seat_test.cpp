/*
 * Puts two riders through the ways on and off a vehicle seat and checks both sides of the link:
 * the seat's Active flag and passenger, and the rider's DrivingSeat, parent transform and
 * collider. GetIn makes the whole change, while OnSeat only marks the seat, so the two can be
 * combined to reach states where passenger and child differ. A separate test on the same kind of
 * world counts the step sounds of a walking body.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterFootStep.h"
#include "game/characters/Seat.h"
#include "tests/game/characters/player/PlayerTestSupport.h"

namespace gorrim {
namespace {

class SeatTest : public test::CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    GameObject& car = world().CreateObject("Car");
    car.transform().SetPosition({10, 1, 10});
    seat = car.AddComponent<Seat>();
    a = Body("Rider", "HumanCharacter", {0, 1, 0}, R"(, {"type": "CharacterDriver"})").GetComponent<CharacterDriver>();
    b = Body("Other", "HumanCharacter", {3, 1, 0}, R"(, {"type": "CharacterDriver"})").GetComponent<CharacterDriver>();
    Step();
  }
  static bool ColliderOn(CharacterDriver* d) { return d->gameObject().GetComponent<CharacterController>()->enabled(); }
  Seat* seat = nullptr;
  CharacterDriver* a = nullptr;
  CharacterDriver* b = nullptr;
};

TEST_F(SeatTest, GettingInSeatsAndHoldsTheCharacterAndOutVehicleLetsItGo) {
  seat->GetIn(a);
  EXPECT_TRUE(seat->Active);
  EXPECT_EQ(seat->passenger.get(), a);
  EXPECT_EQ(a->DrivingSeat.get(), seat);
  EXPECT_EQ(a->LastSeat, "S1");
  EXPECT_EQ(a->transform().parent(), &seat->transform());
  EXPECT_FALSE(ColliderOn(a));
  // The Seat sits on the car object itself, so this moves the car; a rider that was only placed
  // once, not held, would stay at (10, 1, 10).
  seat->transform().SetPosition({-4, 1, 2});  // the vehicle drives off with it
  Advance(0.1f);
  EXPECT_TRUE(math::NearlyEqual(a->transform().position(), Vec3(-4, 1, 2)));
  EXPECT_TRUE(seat->Active);
  EXPECT_EQ(seat->CharacterID, CharacterOf(a->gameObject()).ID);

  a->OutVehicle();
  EXPECT_FALSE(seat->Active);
  EXPECT_FALSE(a->DrivingSeat);
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(ColliderOn(a));
  Advance(0.1f);  // not put back
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(SeatTest, GettingOutDetachesTheGivenDriverEvenWhenAnotherIsThePassenger) {
  seat->GetIn(a);
  // The passenger is now b while a is still the seat's child, which is the mismatch GetOut has to
  // cope with.
  seat->OnSeat(b, true);  // marked taken by b, without moving it
  EXPECT_EQ(seat->passenger.get(), b);
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_FALSE(ColliderOn(b));
  // GetOut works on its argument, not on the recorded passenger, yet it clears the seat as a
  // whole.
  seat->GetOut(a);
  EXPECT_FALSE(seat->Active);
  EXPECT_FALSE(seat->passenger);
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(ColliderOn(a));
  seat->OnSeat(b, false);
  EXPECT_TRUE(ColliderOn(b));
  EXPECT_FALSE(b->DrivingSeat);
}

TEST_F(SeatTest, ASeatWithNothingOnItOrCleanedReadsFree) {
  seat->OnSeat(a, true);  // taken, but nobody is its child yet
  // CheckSeat compares the mark with the seat's children: Active without a seated child is reset
  // to free.
  seat->CheckSeat();
  EXPECT_FALSE(seat->Active);
  EXPECT_FALSE(seat->passenger);

  seat->GetIn(a);
  seat->CleanSeat();
  EXPECT_FALSE(seat->Active);
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(log().Contains(" Clean Seat! S1"));
}

using FootStepTest = test::CharacterWorld;

// At 5 units a second, 4 seconds give 20 units less the start-up, about 19; at one sound per 2
// units that is 9, with one either way allowed.
TEST_F(FootStepTest, OneStepSoundPerStrideWalkedOnTheGround) {
  GameObject& go = Body("Walker", "HumanCharacter", {0, 1, 0},
                        R"(, {"type": "CharacterFootStep", "footSteps": ["footstep"], "delayBetweenSteps": 2})");
  Advance(0.5f);                               // settle on the floor
  MotorOf(go).inputMoveDirection = {0, 0, 1};  // 5 units a second
  Advance(4.0f);
  // About 19 units walked (with the start-up): a sound each time 2 more were covered.
  const int steps = world().system<Audio>().CountPlays("footstep");
  EXPECT_GE(steps, 8);
  EXPECT_LE(steps, 10);
  MotorOf(go).inputMoveDirection = {0, 0, 0};
  Advance(1.0f);
  const int standing = world().system<Audio>().CountPlays("footstep");
  EXPECT_LE(standing - steps, 1);  // at most the stride already covered
  Advance(2.0f);
  EXPECT_EQ(world().system<Audio>().CountPlays("footstep"), standing);
}

}  // namespace
}  // namespace gorrim
