// The placed-object save on the repository's content: the four lists of a level, the
// periodic save, and the restore when the session's level has loaded.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ObjectPlacing.h"
#include "game/save/SceneSave.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/save/SaveWorld.h"

namespace gorrim {
namespace {

// Drives the placed-object save through a whole game world and checks both directions: placed
// crates to four preference strings, and those strings back to crates. A test boots a world,
// places crates or writes the strings itself, plays a level, and steps a few frames so that
// restored objects exist before they are counted. The helpers act on the current world, so they
// work only after Boot(), and pointers taken before another Boot() are dead. Whatever steers a
// restore, stored lists and flags alike, has to be set between Boot() and Play().
class SceneSaveTest : public test::SaveWorld {
 protected:
  static SceneSave& Scenes() { return *Fendrel::sceneSave().get(); }
  // A crate (catalog FL4) as a player's placing leaves it.
  GameObject& PlaceCrate(Vec3 position, Quat rotation, const std::string& uid) {
    GameObject* tmpl = world().Template("Crate_Placed");
    EXPECT_TRUE(tmpl);
    GameObject& crate = world().Instantiate(*tmpl, position, rotation);
    crate.SendMessage(kSetItemID, std::string("FL4"));
    crate.SendMessage(kSetItemUID, uid);
    return crate;
  }
  static std::vector<ObjectPlacing*> Placed() {
    std::vector<ObjectPlacing*> all = World::Current()->FindObjectsOfType<ObjectPlacing>();
    // The tests index into the result, so the order is fixed by unique identifier, compared as
    // text.
    std::sort(all.begin(), all.end(), [](ObjectPlacing* a, ObjectPlacing* b) { return a->ItemUID < b->ItemUID; });
    return all;
  }
  // Slot n of all four lists describes one object. Identifiers end in a comma; positions and
  // rotations end in a bar, because commas already separate their numbers.
  static void StoreLists(const std::string& level, const std::string& ids, const std::string& uids, const std::string& positions,
                         const std::string& rotations) {
    prefs::SetString(level + "OBJID", ids);
    prefs::SetString(level + "OBJUID", uids);
    prefs::SetString(level + "OBJPOS", positions);
    prefs::SetString(level + "OBJROT", rotations);
  }
};

TEST_F(SceneSaveTest, TheListsOfALevelRoundTripAndComeBackWhenItLoads) {
  test::TempDir dir;
  const std::string store = dir.File("prefs.db");
  Boot(store);
  Play("sandbox");
  // A quarter turn about Y has half angle 45 degrees, so y and w are both 0.7071068, stored below
  // in the order x, y, z, w.
  const Quat turned = math::Euler(Vec3(0, 90, 0));
  PlaceCrate(Vec3(1, 0, 2.5f), math::kIdentity, "U1");
  PlaceCrate(Vec3(-3, 0, 4), turned, "U2");
  Scenes().SaveObjectPlacing();
  EXPECT_EQ(prefs::GetString("sandboxOBJID"), "FL4,FL4,");
  EXPECT_EQ(prefs::GetString("sandboxOBJUID"), "U1,U2,");
  EXPECT_EQ(prefs::GetString("sandboxOBJPOS"), "1,0,2.5|-3,0,4|");
  EXPECT_EQ(prefs::GetString("sandboxOBJROT"), "0,0,0,1|0,0.7071068,0,0.7071068|");

  Boot(store);  // the next start: nothing placed yet, the level brings its objects back
  EXPECT_TRUE(Placed().empty());
  Play("sandbox");
  Step(2);  // the catalog's spawn markers turn into the placed objects
  std::vector<ObjectPlacing*> back = Placed();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->ItemID, "FL4");
  EXPECT_EQ(back[0]->ItemUID, "U1");
  EXPECT_EQ(back[0]->gameObject().name, "Crate_Placed(Clone)");
  EXPECT_TRUE(math::NearlyEqual(back[0]->transform().position(), Vec3(1, 0, 2.5f)));
  EXPECT_EQ(back[1]->ItemUID, "U2");
  EXPECT_TRUE(math::NearlyEqual(back[1]->transform().position(), Vec3(-3, 0, 4)));
  EXPECT_TRUE(math::NearlyEqual(back[1]->transform().rotation(), turned));

  // Loading the level again in the same run keeps one copy of each: the placed objects
  // survived the load.
  Scenes().LevelLoaded();
  // Gives a wrongly repeated restore the frames it needs to show up as extra crates.
  Step(2);
  EXPECT_EQ(Placed().size(), 2u);
  // Another level has lists of its own; the crates come along and are saved there too.
  Play("yard");
  // Nothing was stored for the yard, so both crates can only have come along from the sandbox.
  EXPECT_EQ(Placed().size(), 2u);
  Scenes().SaveObjectPlacing();
  EXPECT_EQ(prefs::GetString("yardOBJUID"), "U1,U2,");
}

TEST_F(SceneSaveTest, SavingFollowsAutoSaveAndRestoringFollowsClearEveryplay) {
  Boot();
  Play("sandbox");
  PlaceCrate(Vec3(2, 0, 2), math::kIdentity, "A");
  Advance(2.5f);
  // HasKey tells a list never written from one written empty, which GetString alone would not.
  EXPECT_FALSE(prefs::HasKey("sandboxOBJID"));
  Advance(1.0f);  // later than SaveInterval (3 s) after the first frame
  EXPECT_EQ(prefs::GetString("sandboxOBJID"), "FL4,");

  Boot();
  Scenes().AutoSave = false;
  StoreLists("sandbox", "FL4,", "B,", "5,0,5|", "0,0,0,1|");
  Play("sandbox");
  Step(2);
  ASSERT_EQ(Placed().size(), 1u) << "AutoSave off still restores";
  // With C placed, a save would change the stored "B,", so the unchanged text below proves that
  // none ran.
  PlaceCrate(Vec3(1, 0, 1), math::kIdentity, "C");
  Advance(4.0f);
  EXPECT_EQ(prefs::GetString("sandboxOBJUID"), "B,") << "nothing written with AutoSave off";

  Boot();
  Scenes().ClearEveryplay = true;
  StoreLists("sandbox", "FL4,", "B,", "5,0,5|", "0,0,0,1|");
  Play("sandbox");
  // Two frames stay well short of the 3 s save interval; a periodic save with nothing placed would
  // empty the lists checked below.
  Step(2);
  EXPECT_TRUE(Placed().empty());
  EXPECT_EQ(prefs::GetString("sandboxOBJID"), "FL4,") << "the saved objects stay stored";
}

TEST_F(SceneSaveTest, OddListsRestoreWhatTheyCanAndEmptyOnesNothing) {
  // Slots are matched by index. In the case with empty entries only slot 1 gives an object: FL4,
  // "a" and 2,0,2. A position with two numbers falls back to the origin as a whole, not to (1, 2,
  // 0), and of two equal unique identifiers the first slot wins.
  struct Case {
    const char* name;
    std::string ids, uids, positions, rotations;
    std::vector<std::pair<Vec3, Quat>> expected;  // sorted by unique identifier
  } cases[] = {
      {"short position and rotation", "FL4,", "a,", "1,2|", "0,0|", {{Vec3(0), math::kIdentity}}},
      {"all-zero rotation", "FL4,", "a,", "1,0,1|", "0,0,0,0|", {{Vec3(1, 0, 1), math::kIdentity}}},
      {"unnormalised rotation", "FL4,", "a,", "1,0,1|", "0,0,0,2|", {{Vec3(1, 0, 1), math::kIdentity}}},
      {"fewer positions than identifiers",
       "FL4,FL4,",
       "a,b,",
       "3,0,3|",
       "",
       {{Vec3(3, 0, 3), math::kIdentity}, {Vec3(0), math::kIdentity}}},
      {"empty entries and unknown identifiers skipped",
       ",FL4,FL99,FL1,",
       ",a,b,c,",
       "|2,0,2|||",
       "",
       {{Vec3(2, 0, 2), math::kIdentity}}},
      {"the same unique identifier twice", "FL4,FL4,", "a,a,", "1,0,1|2,0,2|", "", {{Vec3(1, 0, 1), math::kIdentity}}},
      {"empty lists", "", "", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Placed objects survive a level load, so each case needs a new world or it would count the
    // crates of the case before.
    Boot();
    StoreLists("sandbox", c.ids, c.uids, c.positions, c.rotations);
    Play("sandbox");
    Step(2);
    std::vector<ObjectPlacing*> got = Placed();
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(math::NearlyEqual(got[i]->transform().position(), c.expected[i].first));
      EXPECT_TRUE(math::NearlyEqual(got[i]->transform().rotation(), c.expected[i].second));
    }
  }
}

TEST_F(SceneSaveTest, ALevelThatStartsInPlayRestoresItsObjectsWhileItLoads) {
  // A level with its own session, already in play, and its own catalog (as the house and
  // the basement bring theirs): the restore is asked for while the level loads, before any
  // first-frame set-up.
  Boot();
  // This catalog has a single entry, so its crate is FL0 and not FL4 as in the repository's
  // catalog.
  AddScene("camp", R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [30, 1, 30], "components": [{"type": "BoxCollider"}]},
    {"name": "Managers", "components": [
      {"type": "GameManager", "IsPlaying": true, "OfflineMode": true, "PlayerID": "0", "PlayingLevel": "camp"},
      {"type": "ItemManager", "ItemsList": [{"template": "Crate_Drop"}]},
      {"type": "SceneSave"}, {"type": "FendrelManager"}]}]})");
  StoreLists("camp", "FL0,", "C,", "2,0,2|", "0,0,0,1|");
  // Loaded directly instead of through Play(), so no StartGame call sets the session up; the
  // scene's own GameManager already says it is playing.
  world().LoadScene("camp");
  Step(3);
  std::vector<ObjectPlacing*> back = Placed();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->ItemUID, "C");
  EXPECT_EQ(back[0]->ItemID, "FL0");
  EXPECT_TRUE(math::NearlyEqual(back[0]->transform().position(), Vec3(2, 0, 2)));
}

TEST_F(SceneSaveTest, AnEmptyLevelClearsItsListsAndClearingKeepsTheUniqueIdentifiers) {
  Boot();
  StoreLists("sandbox", "FL4,", "B,", "5,0,5|", "0,0,0,1|");
  StoreLists("yard", "FL4,", "Y,", "5,0,5|", "0,0,0,1|");
  // Keeps the stored crate from coming back, which leaves an empty level whose lists still hold an
  // entry.
  Scenes().ClearEveryplay = true;
  Play("sandbox");
  Scenes().SaveObjectPlacing();
  for (const char* list : {"sandboxOBJID", "sandboxOBJUID", "sandboxOBJPOS", "sandboxOBJROT"}) {
    // An empty save overwrites the lists with empty text and leaves the keys in place.
    EXPECT_TRUE(prefs::HasKey(list)) << list;
    EXPECT_EQ(prefs::GetString(list), "") << list;
  }
  Scenes().ClearEveryplay = false;
  Play("yard");
  Step(2);
  ASSERT_EQ(Placed().size(), 1u);
  // The crate goes first, since one still standing would be counted at the end whether or not the
  // load restored anything.
  World::Current()->Destroy(&Placed()[0]->gameObject());
  Step();
  Scenes().ClearObjectPlacing();
  EXPECT_EQ(prefs::GetString("yardOBJID"), "");
  EXPECT_EQ(prefs::GetString("yardOBJPOS"), "");
  EXPECT_EQ(prefs::GetString("yardOBJROT"), "");
  EXPECT_EQ(prefs::GetString("yardOBJUID"), "Y,");
  // Only "Y," is left in the lists; a unique identifier without a matching item identifier
  // restores nothing.
  Scenes().LoadObjectPlacing();
  Step(2);
  EXPECT_TRUE(Placed().empty());
}

}  // namespace
}  // namespace gorrim
