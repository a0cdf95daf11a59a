#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "game/items/DoorFrame.h"
#include "game/items/DoorOpen.h"
#include "game/items/DoorOpener.h"
#include "game/items/OpenDraw.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class DoorTest : public test::WorldFixture {
 protected:
  void SetUp() override { test::RegisterInteractTestTypes(); }

  DoorFrame& MakeDoor(const std::string& name = "Door") {
    GameObject& go = world().CreateObject(name);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("IsOpen", AnimatorParameterType::Bool);
    ctrl->AddState("Closed");
    go.AddComponent<Animator>()->SetController(ctrl);
    auto* door = go.AddComponent<DoorFrame>();
    door->DoorKey = name;
    return *door;
  }
  // A use point on a static lock object (a box at `position`) for `door`.
  DoorOpener& MakeLock(const std::string& name, DoorFrame& door, bool locked, Vec3 position = {0, 0, 0}) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider>();
    auto* opener = go.AddComponent<DoorOpener>();
    opener->Door = &door;
    opener->locked = locked;
    return *opener;
  }
  // A door held shut by two boards nailed to its use point, settled for the opener's first
  // look at them.
  struct Boarded {
    DoorFrame& door;
    DoorOpener& opener;
    GameObject& board1;
    GameObject& board2;
  };
  Boarded MakeBoardedDoor() {
    DoorFrame& door = MakeDoor();
    DoorOpener& opener = MakeLock("BoardedDoor", door, false);
    opener.IceDoor = &door;
    opener.Door = nullptr;
    opener.boarded = true;
    GameObject& board1 = world().CreateObject("Board1", &opener.transform());
    GameObject& board2 = world().CreateObject("Board2", &opener.transform());
    board1.transform().SetLocalPosition({0, 1, 0});
    board2.transform().SetLocalPosition({0, 0.5f, 0});
    opener.wood = &board1;
    opener.wood2 = &board2;
    Advance(0.6f);
    return {door, opener, board1, board2};
  }
};

TEST_F(DoorTest, UsesWithinTheCooldownToggleOnceAndTheAnimatorFollows) {
  DoorFrame& door = MakeDoor();
  Animator* animator = door.gameObject().GetComponent<Animator>();
  Advance(0.6f);  // the cooldown also runs from the start of the game

  door.Access(nullptr);
  Step();
  door.Access(nullptr);  // 1/60 s later: ignored
  Advance(0.3f);
  door.Access(nullptr);  // still within 0.5 s of the toggle: ignored
  Step();
  EXPECT_TRUE(door.IsOpen);
  EXPECT_TRUE(animator->GetBool("IsOpen"));

  Advance(0.3f);
  door.Access(nullptr);
  Step();
  EXPECT_FALSE(door.IsOpen);
  EXPECT_FALSE(animator->GetBool("IsOpen"));

  // Another door's key never toggles this one.
  Advance(0.6f);
  door.AccessDoor("Cellar");
  EXPECT_FALSE(door.IsOpen);
}

struct KeyCase {
  const char* touched;  // name of the object the key model falls on
  int fits;             // which KeyN flag the key carries
  bool unlocks;
  bool firstKeyLine;  // "dd"
};

class KeyContactTest : public DoorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyContactTest, AKeyModelUnlocksOnlyTheLockItFitsAndVanishesOnAnyContact) {
  const KeyCase& c = GetParam();
  DoorFrame& door = MakeDoor();
  DoorOpener& lock = MakeLock(c.touched, door, true);
  lock.ActiveText = "Locked door";
  GameObject& padlock = world().CreateObject("Padlock");
  lock.zamok = &padlock;

  GameObject& key = world().CreateObject("KeyModel");
  key.transform().SetPosition({0, 1.5f, 0});
  key.AddComponent<Rigidbody>();
  key.AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* fit = key.AddComponent<DoorOpen>();
  bool* flags[] = {&fit->Key1, &fit->Key2, &fit->Key3, &fit->Key4, &fit->Key5, &fit->Key6};
  *flags[c.fits - 1] = true;
  Step();
  EXPECT_EQ(lock.Door.get(), nullptr);  // locked: the door is held back
  EXPECT_EQ(lock.IceDoor.get(), &door);

  Ref<GameObject> keyRef = &key;
  for (int i = 0; i < 120 && keyRef; ++i) Step();
  EXPECT_FALSE(keyRef) << "the key model stays after touching " << c.touched;
  EXPECT_EQ(lock.Door.get(), c.unlocks ? &door : nullptr);
  EXPECT_EQ(lock.locked, !c.unlocks);
  EXPECT_EQ(log().Contains("key"), c.unlocks);
  EXPECT_EQ(log().Contains("dd"), c.firstKeyLine);
  EXPECT_EQ(lock.ActiveText, c.unlocks ? "Door" : "Locked door") << "the caption follows the lock";

  // The unlocked padlock falls as a body and is gone 3.5 s later.
  Ref<GameObject> padlockRef = &padlock;
  EXPECT_EQ(padlock.GetComponent<Rigidbody>() != nullptr, c.unlocks);
  Advance(3.6f);
  EXPECT_EQ(static_cast<bool>(padlockRef), !c.unlocks);

  if (c.unlocks) {
    lock.Pickup(nullptr);
    EXPECT_TRUE(door.IsOpen);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyContactTest,
                         ::testing::Values(KeyCase{"DoorKey2", 2, true, false},   // the fitting lock
                                           KeyCase{"DoorKey1", 1, true, true},    // the first key also logs "dd"
                                           KeyCase{"DoorKey3", 2, false, false},  // another lock
                                           KeyCase{"Floor", 2, false, false}));   // anything else

TEST_F(DoorTest, ABoardedDoorRefusesUseUntilBothBoardsAreOff) {
  auto [door, opener, board1, board2] = MakeBoardedDoor();

  auto borderLines = [&] { return log().Count("border"); };
  opener.Pickup(nullptr);
  EXPECT_EQ(borderLines(), 1);

  board1.transform().SetLocalPosition({0.3f, 1, 0});  // one board knocked: still nailed shut
  Step();
  opener.Pickup(nullptr);
  EXPECT_EQ(borderLines(), 2);
  EXPECT_FALSE(door.IsOpen);

  board2.transform().SetLocalPosition({0, 0.5f, 0.2f});
  Step();
  EXPECT_FALSE(opener.wood);
  EXPECT_FALSE(opener.wood2);
  opener.Pickup(nullptr);
  EXPECT_EQ(borderLines(), 2);
  EXPECT_TRUE(door.IsOpen);
  EXPECT_FALSE(opener.boarded);
}

// A key that reaches the lock of a door that was never locked has no held-back door to hand
// over: the door must stay usable.
TEST_F(DoorTest, AKeyAtTheLockOfAnUnlockedDoorKeepsTheDoorUsable) {
  DoorFrame& door = MakeDoor();
  DoorOpener& lock = MakeLock("DoorKey1", door, false);
  Step();
  lock.KeyEnter();
  EXPECT_EQ(lock.Door.get(), &door);
  Advance(0.6f);
  lock.Pickup(nullptr);
  EXPECT_TRUE(door.IsOpen);
}

// A board broken apart (removed) counts as off, like one knocked out of place, whichever
// board it is and whatever happened to the other one.
struct BoardCase {
  const char* what;
  bool destroyFirst;
  bool destroySecond;
  bool moveSecond;
};

class BoardOffTest : public DoorTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardOffTest, ARemovedBoardCountsAsOff) {
  const BoardCase& c = GetParam();
  auto [door, opener, board1, board2] = MakeBoardedDoor();

  // The first board goes; the second is still nailed in place.
  if (c.destroyFirst) world().Destroy(&board1);
  else board1.transform().SetLocalPosition({0.3f, 1, 0});
  Step(2);
  opener.Pickup(nullptr);
  EXPECT_FALSE(door.IsOpen) << c.what;
  EXPECT_EQ(log().Count("border"), 1) << c.what;

  if (c.destroySecond) world().Destroy(&board2);
  if (c.moveSecond) board2.transform().SetLocalPosition({0, 0.5f, 0.2f});
  Step(2);
  opener.Pickup(nullptr);
  EXPECT_TRUE(door.IsOpen) << c.what;
  EXPECT_EQ(log().Count("border"), 1) << c.what;
  EXPECT_FALSE(opener.boarded) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardOffTest,
                         ::testing::Values(BoardCase{"first removed, second knocked", true, false, true},
                                           BoardCase{"first knocked, second removed", false, true, false},
                                           BoardCase{"both removed", true, true, false}));

TEST_F(DoorTest, ADrawerIgnoresUsesWithinMaxsecOfItsLastToggle) {
  std::string error;
  ASSERT_TRUE(world().system<Audio>().clips().Define("drawer", {{"tone", {{"duration", 0.1}}}}, error)) << error;
  GameObject& go = world().CreateObject("Drawer");
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Shut");
  ctrl->AddState("Slide");
  ctrl->AddState("Push");
  go.AddComponent<Animator>()->SetController(ctrl);
  GameObject& inside = world().CreateObject("Inside", &go.transform());
  auto* blocker = inside.AddComponent<BoxCollider>();
  auto* drawer = go.AddComponent<OpenDraw>();
  drawer->Open = "Slide";
  drawer->Close = "Push";
  drawer->Drawer = blocker;
  drawer->maxsec = 1.0f;
  drawer->SoundPickup = "drawer";
  Step();

  Advance(0.5f);
  drawer->Pickup(nullptr);
  EXPECT_EQ(drawer->isOpen, 0);  // less than a second since the drawer started

  Advance(0.6f);
  drawer->Pickup(nullptr);
  EXPECT_EQ(drawer->isOpen, 1);
  EXPECT_FALSE(blocker->enabled());
  EXPECT_EQ(go.GetComponent<Animator>()->GetCurrentStateName(), "Slide");
  EXPECT_EQ(world().system<Audio>().CountPlays("drawer"), 1);

  Advance(0.9f);
  drawer->Pickup(nullptr);
  EXPECT_EQ(drawer->isOpen, 1);

  Advance(0.2f);
  drawer->Pickup(nullptr);
  EXPECT_EQ(drawer->isOpen, 0);
  EXPECT_TRUE(blocker->enabled());
  EXPECT_EQ(go.GetComponent<Animator>()->GetCurrentStateName(), "Push");
  EXPECT_EQ(world().system<Audio>().CountPlays("drawer"), 2);
}

TEST_F(DoorTest, ADrawerWithoutAnimatorBlockerOrSoundStillToggles) {
  auto* drawer = world().CreateObject("BareDrawer").AddComponent<OpenDraw>();
  Step();
  drawer->Pickup(nullptr);
  EXPECT_EQ(drawer->isOpen, 1);
  drawer->Pick();
  EXPECT_EQ(drawer->isOpen, 0);
}

}  // namespace
}  // namespace gorrim
