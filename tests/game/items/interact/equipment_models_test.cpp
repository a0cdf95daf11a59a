/*
 * Checks how equipment models hung on a character's hand affect their wearer and their own parts:
 * hit sounds, muzzle flashes and toggled objects. The fixture builds a body carrying a
 * CharacterSystem, a hand below it and a flash template, and each test hangs its models on that
 * hand. A test fills in a model's fields first and then steps the world, so the first frame
 * already sees them.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/ItemToggleEquipment.h"
#include "game/items/ItemWeaponEquipment.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class EquipmentModelTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterInteractTestTypes();
    std::string error;
    // SoundFire refers to this clip by name, so it must be defined before a shot; a failure here
    // stops the test body from running.
    ASSERT_TRUE(world().system<Audio>().clips().Define("bang", {{"tone", {{"duration", 0.05}}}}, error)) << error;
    GameObject& body = world().CreateObject("Body");
    wearer_ = body.AddComponent<CharacterSystem>();
    hand_ = &world().CreateObject("Hand", &body.transform());
    flash_ = &world().CreateTemplateObject("Flash");
  }
  // A model hung on the hand, as the inventory attaches it.
  template <class T>
  T& Model(const char* name) {
    GameObject& go = world().CreateObject(name, &hand_->transform());
    go.AddComponent<AudioSource>();
    return *go.AddComponent<T>();
  }
  int Flashes(GameObject& model) {
    int n = 0;
    // A flash marked for destruction may still be listed as a child, so it is left out of the
    // count.
    for (Transform* t : model.transform().children())
      if (t->gameObject().name == "Flash(Clone)" && !t->gameObject().destroyPending()) ++n;
    return n;
  }

  CharacterSystem* wearer_ = nullptr;
  GameObject* hand_ = nullptr;
  GameObject* flash_ = nullptr;
};

TEST_F(EquipmentModelTest, TheLatestModelDecidesTheWearersHitSounds) {
  auto& rifle = Model<ItemWeaponEquipment>("Rifle");
  rifle.DamageSound = {"hit_rifle"};
  Step();
  EXPECT_EQ(rifle.wearer(), wearer_);
  EXPECT_EQ(wearer_->DamageSound, std::vector<AudioClipRef>{"hit_rifle"});
  // The rifle still hangs on the hand, so the check below shows that the wearer's list is
  // replaced, not extended.
  auto& lamp = Model<ItemToggleEquipment>("Lamp");
  lamp.DamageSound = {"hit_lamp", "hit_lamp2"};
  Step();
  EXPECT_EQ(wearer_->DamageSound, (std::vector<AudioClipRef>{"hit_lamp", "hit_lamp2"}));
}

TEST_F(EquipmentModelTest, RapidShotsShowOverlappingFlashesEachForTwoSeconds) {
  auto& rifle = Model<ItemWeaponEquipment>("Rifle");
  rifle.MuzzleFX = flash_;
  rifle.SoundFire = "bang";
  Step();
  rifle.Action();
  Advance(1.0f);
  rifle.Action();
  EXPECT_EQ(Flashes(rifle.gameObject()), 2);
  // The shots fell at 0 s and 1 s. At 2.05 s the first flash is past its 2 s and the second is
  // 1.05 s old; at 3.05 s the second is gone too. The extra 0.05 s keeps the checks off the exact
  // limit.
  Advance(1.05f);
  EXPECT_EQ(Flashes(rifle.gameObject()), 1);  // the first went 2 s after it came
  Advance(1.0f);
  EXPECT_EQ(Flashes(rifle.gameObject()), 0);
  EXPECT_EQ(world().system<Audio>().CountPlays("bang"), 2);

  // A disabled audio source stays silent; the flash still shows.
  rifle.gameObject().GetComponent<AudioSource>()->SetEnabled(false);
  rifle.Action();
  EXPECT_EQ(world().system<Audio>().CountPlays("bang"), 2);
  EXPECT_EQ(Flashes(rifle.gameObject()), 1);
}

TEST_F(EquipmentModelTest, AToggleActionPutsItsPartInTheConfiguredState) {
  auto& lamp = Model<ItemToggleEquipment>("Lamp");
  GameObject& bulb = world().CreateObject("Bulb", &lamp.transform());
  lamp.ItemToggle = &bulb;
  lamp.IsActive = false;
  Step();
  lamp.Action();
  EXPECT_FALSE(bulb.activeSelf());
  lamp.Action();  // repeated actions keep the state
  EXPECT_FALSE(bulb.activeSelf());
  // The action applies IsActive as it stands at the time of the call, so changing the field takes
  // effect only with the next action.
  lamp.IsActive = true;
  lamp.Action();
  EXPECT_TRUE(bulb.activeSelf());
}

}  // namespace
}  // namespace gorrim
