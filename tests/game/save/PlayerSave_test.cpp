// The player save store on the repository's content: the identity, the record keys and text,
// saving and restoring through the session's spawn, death, and the character catalog.
#include <gtest/gtest.h>

#include <locale>
#include <regex>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/characters/CharacterLiving.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/net/CharacterManager.h"
#include "game/save/PlayerSave.h"
#include "game/save/SaveText.h"
#include "game/scenario/attacpl.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/save/SaveWorld.h"

namespace gorrim {
namespace {

// Runs on the worlds that SaveWorld boots. Boot starts a new world, optionally on a store file, so
// a second Boot on the same file stands for the next start of the program.
class PlayerSaveTest : public test::SaveWorld {
 protected:
  static PlayerSave& Save() { return *Fendrel::playerSave().get(); }
  static CharacterLiving& Living(CharacterSystem& c) { return *c.gameObject().GetComponent<CharacterLiving>(); }
  // The save key of the session's player in `level`.
  static std::string KeyIn(const std::string& level) {
    // The parts are joined with underscores in this order. A player U in the house with neither
    // character key nor name gets "U_house__". Because the level is a part, each level has a
    // record of its own.
    return PlayerSave::SaveKey(Session().UserID, level, Session().CharacterKey, Session().UserName);
  }
  // The player template gets one flask (catalog FL1) as its starter item.
  void GiveStarterFlask() {
    // Changes the template and not a body, so it must run after Boot has made the world and before
    // Play spawns from the template.
    GameObject* tmpl = world().Template("Character_Salary");
    ASSERT_TRUE(tmpl);
    std::vector<ItemDataPackage>& starters = tmpl->GetComponent<CharacterInventory>()->StarterItems;
    starters.resize(1);
    starters[0].item = Fendrel::itemManager()->GetItem(1);
  }
};

TEST_F(PlayerSaveTest, TheIdentityIsMadeOnceAndTheNextStartReadsIt) {
  test::TempDir dir;
  const std::string store = dir.File("prefs.db");
  Boot(store);
  EXPECT_TRUE(log().Contains("UID is not assigned"));
  std::string uid;
  for (const LogLine& line : log().Lines())
    if (line.text.rfind("UID is generated ", 0) == 0) uid = line.text.substr(17);
  // The loop above cuts off the 17 characters of "UID is generated ", so an empty text means that
  // no such line was logged.
  ASSERT_FALSE(uid.empty());
  EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9A-F]+-[0-9A-F]+-[0-9A-F]+"))) << uid;
  EXPECT_TRUE(PlayerSave::ValidIdentity(uid));
  EXPECT_EQ(Session().UserID, uid);

  // The second start also logs that no identity is assigned, because the session begins without
  // one; it then finds the stored one and generates nothing.
  Boot(store);
  EXPECT_TRUE(log().Contains("UID is not assigned"));
  EXPECT_TRUE(log().Contains("UID is " + uid));
  EXPECT_FALSE(log().ContainsFragment("UID is generated"));
  EXPECT_EQ(Session().UserID, uid);
  // Two calls in a row must differ, even when they fall into the same moment.
  EXPECT_NE(PlayerSave::GetUniqueID(), PlayerSave::GetUniqueID());
}

// The text and the struct have different field orders. The name is second in the text and fifth in
// the struct, and the character key is last in the text and sixth in the struct, so the round trip
// would show a mix-up.
TEST_F(PlayerSaveTest, RecordTextReadsElevenPartsAndRefusesAnyOtherCountWhole) {
  const std::string example = "5F1E2A00-3E8-1A2B3C^Tom^|||^-1,-1,^0^1.5,0.25,-3^house^80^75^100^ab";
  std::optional<PlayerSaveData> r = PlayerSave::GetSaveDataFromText(example);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (PlayerSaveData{"5F1E2A00-3E8-1A2B3C", "|||", "-1,-1,", 0, "Tom", "ab", "1.5,0.25,-3", "house", 80, 75, 100}));
  EXPECT_EQ(PlayerSave::PlayerSaveDataText(*r), example);

  // In the two size cases the fixed text around the name is 2 + 13 = 15 bytes, so a name of
  // kMaxRecordBytes - 15 gives a record of exactly the cap, and one more byte is refused. The
  // record of bad numbers has its 11 parts and is accepted; "x", "1.5", "-" and a value too large
  // for 32 bits each read 0.
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"ten parts", "u^Tom^|||^^0^1,2,3^house^80^75^100", false},
      {"twelve parts", example + "^x", false},
      {"empty", "", false},
      {"numbers that do not parse read 0", "u^^^^x^^^1.5^-^99999999999^", true},
      {"at the size cap", "u^" + std::string(PlayerSave::kMaxRecordBytes - 15, 'n') + "^^^0^^^0^0^0^", true},
      {"over the size cap", "u^" + std::string(PlayerSave::kMaxRecordBytes - 14, 'n') + "^^^0^^^0^0^0^", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<PlayerSaveData> got = PlayerSave::GetSaveDataFromText(c.text);
    EXPECT_EQ(got.has_value(), c.accepted);
    if (got && std::string(c.name).starts_with("numbers")) {
      EXPECT_EQ(std::tie(got->FPSItemIndex, got->Food, got->Water, got->Health), std::make_tuple(0, 0, 0, 0));
    }
  }
  // A field holding the separator could never be read back: no text is made of it.
  PlayerSaveData caret;
  // Writing this name would give 12 parts, which the reader refuses.
  caret.PlayerName = "T^m";
  EXPECT_FALSE(PlayerSave::PlayerSaveDataText(caret));

  // A refused line changes nothing on the character it was meant for.
  Boot();
  Play("sandbox");
  CharacterSystem* player = Player();
  ASSERT_TRUE(player);
  const Vec3 before = player->transform().position();
  // This line has ten parts, as the character key is missing. Its position 9,9,9 would parse, so
  // an unchanged position shows that nothing is applied before the count is checked.
  player->ApplyData("u^Tom^|||^^0^9,9,9^sandbox^80^75^100");
  EXPECT_EQ(player->transform().position(), before);
  EXPECT_TRUE(log().ContainsFragment("Refused a saved record: it needs exactly 11 parts"));
}

TEST_F(PlayerSaveTest, NumbersUseAPointWhateverTheLocale) {
  // A locale whose decimal point is a comma, as in much of Europe.
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes ownership of the facet, so the new needs no delete. The change is global to
  // the process, which is why the previous locale is kept and put back below.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  EXPECT_EQ(save_text::FormatVector(Vec3(1.5f, -0.25f, 1e-5f)), "1.5,-0.25,1E-05");
  // With the facet's grouping by threes a stream would print 1.234.567 here.
  EXPECT_EQ(save_text::FormatFloat(1234567.0f), "1234567");
  EXPECT_EQ(save_text::FormatFloat(0.1f), "0.1");
  EXPECT_FLOAT_EQ(save_text::ParseFloatOrZero("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(save_text::ParseFloatOrZero(" -3E-2 "), -0.03f);
  std::locale::global(previous);
  // Text that is not a number as a whole reads 0: "1,5" does not become 1, and 1e39 is beyond the
  // range of a float.
  for (const char* bad : {"1,5", "nan", "inf", "1e39", "", "x"}) EXPECT_EQ(save_text::ParseFloatOrZero(bad), 0.0f) << bad;
}

TEST_F(PlayerSaveTest, SavingTwiceListsTheIdentityOnce) {
  Boot();
  Play("sandbox");
  const std::string uid = Session().UserID;
  Save().SavePlayer(Player());
  Save().SavePlayer(Player());
  EXPECT_EQ(prefs::GetString("PLAYERS"), uid + ",");
  // PLAYERS is a list in which a comma follows each identity. PlayersRegister returns false for
  // one that is already listed and leaves the text alone.
  EXPECT_FALSE(Save().PlayersRegister(uid));
  EXPECT_TRUE(Save().PlayersRegister("B"));
  EXPECT_EQ(prefs::GetString("PLAYERS"), uid + ",B,");
}

// With no record yet for this level the body gets the template's starter items. The item text is
// made of four lists separated by "|", each entry followed by a comma: the first names the items,
// the second their numbers. An empty inventory is therefore "|||".
TEST_F(PlayerSaveTest, AFirstSpawnGetsStarterItemsAndFullVitalsAndStaysWhereItSpawned) {
  Boot();
  GiveStarterFlask();
  Play("sandbox");
  CharacterSystem* player = Player();
  ASSERT_TRUE(player);
  EXPECT_TRUE(log().Contains("Instantiat Character save : " + KeyIn("sandbox")));
  EXPECT_EQ(CharacterInventory::Of(player)->GetItemDataText(), "FL1,|1,|-1,|0,");
  EXPECT_EQ(player->HP, player->HPmax);
  EXPECT_EQ(Living(*player).Hungry, Living(*player).HungryMax);
  EXPECT_EQ(Living(*player).Water, Living(*player).WaterMax);
  EXPECT_NEAR(player->transform().position().y, 1.0f, 0.15f);  // on the spawn area's ground
}

TEST_F(PlayerSaveTest, TheAutomaticSaveIsRestoredAtTheNextStartInThatLevelOnly) {
  test::TempDir dir;
  const std::string store = dir.File("prefs.db");
  Boot(store);
  Play("sandbox");
  CharacterSystem* player = Player();
  ASSERT_TRUE(player);
  ASSERT_TRUE(CharacterInventory::Of(player)->AddItemByIndex(0, 1, -1));   // a key
  ASSERT_TRUE(CharacterInventory::Of(player)->AddItemByIndex(6, 30, -1));  // rounds
  player->transform().SetPosition(Vec3(7.25f, 1.0f, -3.5f));
  player->HP = 55;
  const std::string items = CharacterInventory::Of(player)->GetItemDataText();
  // The first 4 seconds must pass without a save, and the next 1.5, up to 5.5 in all, must bring
  // one.
  Advance(4.0f);
  EXPECT_FALSE(prefs::HasKey("POS" + KeyIn("sandbox"))) << "no save before SaveInterval";
  Advance(1.5f);
  ASSERT_TRUE(prefs::HasKey("POS" + KeyIn("sandbox")));
  // Taken after the save and compared further down with the last position, to show that the body
  // did not drift in between.
  const Vec3 saved = player->transform().position();
  EXPECT_EQ(prefs::GetString("ITEM_" + KeyIn("sandbox")), items);
  EXPECT_EQ(prefs::GetString("LEVELNAME" + KeyIn("sandbox")), "sandbox");
  EXPECT_EQ(prefs::GetInt("HEALTH" + KeyIn("sandbox")), 55);
  const int32_t food = prefs::GetInt("FOOD" + KeyIn("sandbox"));
  EXPECT_EQ(food, Living(*player).Hungry);
  EXPECT_LT(food, 100);  // hunger has begun
  EXPECT_EQ(prefs::GetString("PLAYER_" + KeyIn("sandbox")), Session().UserID);
  // Saving stops while SavePlayer is off and comes back with the session's reset.
  PlayerManager& pm = *Fendrel::playerManager().get();
  // Health is changed while saving is off, so the stored 55 would turn into 44 if a save slipped
  // through during an interval and a half second.
  pm.SavePlayer = false;
  player->HP = 44;
  Advance(5.5f);
  EXPECT_EQ(prefs::GetInt("HEALTH" + KeyIn("sandbox")), 55);
  pm.Reset();
  Advance(5.5f);
  EXPECT_EQ(prefs::GetInt("HEALTH" + KeyIn("sandbox")), 44);
  // Saves once more by hand, so the record matches the values noted here, whatever the automatic
  // saves and the growing hunger have done since.
  player->HP = 55;
  Save().SavePlayer(player);
  const Vec3 last = player->transform().position();
  const int32_t lastFood = Living(*player).Hungry;

  Boot(store);
  Play("sandbox");
  // Boot has replaced the world, so the old pointer is dead and the player must be fetched again
  // before any use.
  player = Player();
  ASSERT_TRUE(player);
  EXPECT_NEAR(glm::distance(player->transform().position(), last), 0.0f, 0.05f);
  EXPECT_NEAR(glm::distance(last, saved), 0.0f, 0.05f) << "it stood still";
  EXPECT_EQ(CharacterInventory::Of(player)->GetItemDataText(), items);
  EXPECT_EQ(player->HP, 55);
  EXPECT_EQ(Living(*player).Hungry, lastFood);

  Boot(store);
  // The yard's key differs from the sandbox's in the level part, so neither the items nor the 55
  // hit points follow the player there.
  Play("yard");
  player = Player();
  ASSERT_TRUE(player);
  EXPECT_EQ(CharacterInventory::Of(player)->GetItemDataText(), "|||") << "another level has a record of its own";
  EXPECT_EQ(player->HP, player->HPmax);
}

TEST_F(PlayerSaveTest, QuittingToTheMenuKeepsTheLastSecondsOfPlay) {
  Boot();
  Play("sandbox");
  ASSERT_TRUE(Player());
  Player()->transform().SetPosition(Vec3(-6, 1, 7));
  CharacterInventory::Of(Player())->AddItemByIndex(0, 1, -1);
  Advance(1.0f);  // well before the next automatic save
  // Noted after the second of play, so it includes any settling of the body on the ground.
  const Vec3 stood = Player()->transform().position();
  // The key was picked up and the position changed after the level start with no automatic save
  // since, so what is found later can only come from a save made on quitting.
  Session().QuitGame();
  Step(2);
  ASSERT_EQ(world().activeSceneName(), "landing");
  Play("sandbox");
  ASSERT_TRUE(Player());
  EXPECT_NEAR(glm::distance(Player()->transform().position(), stood), 0.0f, 0.05f);
  EXPECT_EQ(CharacterInventory::Of(Player())->GetItemDataText(), "FL0,|1,|-1,|-1,");
}

// A record counts as spent when health, food and water are all 0 or less, and the body then gets
// full vitals. One value above 0 is enough for all three to be taken as they are, which is why
// 0/10/0 leaves the body with 0 hit points.
TEST_F(PlayerSaveTest, VitalsOfARecordAreTakenUnlessAllAreSpent) {
  struct Case {
    int32_t health, food, water;
    int32_t hp, hungry, thirst;
  } cases[] = {
      {0, 10, 0, 0, 10, 0},      // hit points 0 with food left: stays 0
      {0, 0, 0, 100, 100, 100},  // nothing left at all: a reset record, full vitals
      {-5, -1, 0, 100, 100, 100},
      {40, 0, 0, 40, 0, 0},
  };
  Boot();
  Play("sandbox");
  CharacterSystem* player = Player();
  ASSERT_TRUE(player);
  // The cases share one body. That is harmless, since every case sets all three vitals, so nothing
  // carries over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << "/" << c.food << "/" << c.water);
    PlayerSaveData r;
    r.Health = c.health;
    r.Food = c.food;
    r.Water = c.water;
    Save().ApplyPlayerData(r, player);
    EXPECT_EQ(player->HP, c.hp);
    EXPECT_EQ(Living(*player).Hungry, c.hungry);
    EXPECT_EQ(Living(*player).Water, c.thirst);
  }
}

TEST_F(PlayerSaveTest, ADeathResetsTheRecordAndTheNextBodyStartsFresh) {
  Boot();
  GiveStarterFlask();
  Play("sandbox");
  CharacterSystem* player = Player();
  ASSERT_TRUE(player);
  CharacterInventory::Of(player)->AddItemByIndex(0, 1, -1);
  player->transform().SetPosition(Vec3(9, 1, 9));
  Save().SavePlayer(player);
  ASSERT_EQ(prefs::GetString("POS" + KeyIn("sandbox")), "9,1,9");

  // The body is set to 0 hit points without a step, so it still exists when it is saved. Had that
  // save gone through, the stored health would be 0 and not 100.
  player->HP = 0;
  Save().SavePlayer(player);  // a body at 0 hit points is dying: not saved
  EXPECT_EQ(prefs::GetInt("HEALTH" + KeyIn("sandbox")), 100);
  Step(2);  // death, then the session spawns a new body
  // The reset leaves position and items empty and the health at 0. Such a record counts as spent,
  // so the next body starts with full vitals.
  EXPECT_EQ(prefs::GetString("POS" + KeyIn("sandbox")), "");
  EXPECT_EQ(prefs::GetString("ITEM_" + KeyIn("sandbox")), "");
  EXPECT_EQ(prefs::GetInt("HEALTH" + KeyIn("sandbox")), 0);
  Step(3);
  CharacterSystem* next = Player();
  ASSERT_TRUE(next);
  // The starter flask is back and the key picked up before the death is gone: the body was
  // equipped anew, not restored.
  EXPECT_EQ(CharacterInventory::Of(next)->GetItemDataText(), "FL1,|1,|-1,|0,");
  EXPECT_EQ(next->HP, next->HPmax);
  // The old body stood at 9,1,9, so this distance shows that the saved position was not used.
  EXPECT_GT(glm::distance(next->transform().position(), Vec3(9, 1, 9)), 1.0f);
}

// This road ends a body without bringing its hit points to 0, so the reset cannot depend on damage
// or on the check that refuses to save a dying body.
TEST_F(PlayerSaveTest, ACatchByTheGorrimResetsTheRecordLikeADeath) {
  Boot();
  Play("sandbox");
  CharacterSystem* player = Player();
  ASSERT_TRUE(player);
  CharacterInventory::Of(player)->AddItemByIndex(0, 1, -1);
  Save().SavePlayer(player);
  ASSERT_EQ(prefs::GetString("ITEM_" + KeyIn("sandbox")), "FL0,|1,|-1,|-1,");
  // A catch volume around the player: the body goes at once, with no damage.
  GameObject& catcher = world().CreateObject("Catch");
  catcher.transform().SetPosition(player->transform().position());
  // The box reaches 1.5 units to each side of the player's position, so the two overlap from the
  // start and the player need not move.
  catcher.transform().SetLocalScale(Vec3(3, 3, 3));
  catcher.AddComponent<BoxCollider>()->SetTrigger(true);
  catcher.AddComponent<attacpl>();
  Step(2);
  EXPECT_EQ(prefs::GetString("ITEM_" + KeyIn("sandbox")), "");
  EXPECT_EQ(prefs::GetString("POS" + KeyIn("sandbox")), "");
  EXPECT_EQ(prefs::GetInt("HEALTH" + KeyIn("sandbox")), 0) << "not saved again on its way out";
}

TEST_F(PlayerSaveTest, ALevelThatStartsInPlayKeysItsFirstBodyWithTheIdentity) {
  test::TempDir dir;
  // This first start is there to put an identity into the file. The second world must read it in
  // time for its first body.
  Boot(dir.File("prefs.db"));
  const std::string uid = Session().UserID;
  // The house brings its own session, already in play: its body spawns while the level
  // loads, before any first-frame set-up.
  world_.reset();
  scope_.reset();
  UseRepositoryContent();
  std::string error;
  // The first world is dropped before the file is opened again, and the store is attached before
  // the house is loaded, since the body spawned during the load already needs the identity for its
  // key.
  auto store = KeyValueStore::Open(dir.File("prefs.db"), error);
  ASSERT_TRUE(store) << error;
  world().system<Prefs>().Attach(std::move(store));
  scope_ = std::make_unique<World::Scope>(world());
  Load("house");
  Step(2);
  EXPECT_TRUE(log().Contains("Instantiat Character save : " + uid + "_house__")) << "the first body of the house";
  // The body's spawn and the session's later first frame both need the identity, but it is to be
  // read and logged once.
  EXPECT_EQ(log().Count("UID is " + uid), 1);
}

TEST_F(PlayerSaveTest, RecordsThatCannotBeStoredWholeAreRefusedWhole) {
  Boot();
  Play("sandbox");
  PlayerSaveData big;
  big.UID = Session().UserID;
  // The items alone are as long as the cap allows for a whole record, so with the other fields and
  // separators the text must be too long.
  big.ItemData = std::string(PlayerSave::kMaxRecordBytes, 'x');
  EXPECT_FALSE(Save().WriteData(big));
  PlayerSaveData longName;
  longName.UID = Session().UserID;
  // The name is a part of the save key as well as of the record, so its length counts in both
  // places.
  longName.PlayerName = std::string(1024, 'n');
  EXPECT_FALSE(Save().WriteData(longName));
  for (const std::string& key : world().system<Prefs>().store().Keys())
    EXPECT_EQ(key.find(Session().UserID + "_sandbox"), std::string::npos) << key;
  EXPECT_TRUE(log().ContainsFragment("Refused the save of"));
}

// Character entries and the CHARACTERS list are stored separately. SaveCharacter writes an entry
// but does not list it, and LoadAllCharacters goes by the list.
TEST_F(PlayerSaveTest, TheCatalogListsRemovesAndKeepsExistingKeys) {
  Boot();
  Play("sandbox");
  PlayerSave& save = Save();
  EXPECT_TRUE(save.SaveCharacter({"Ann", "a", 0}));
  EXPECT_TRUE(save.SaveCharacter({"Bob", "b", 2}));
  EXPECT_TRUE(save.SaveCharacter({"Cid", "c", 4}));
  // Three refusals: a key that exists is not overwritten, as the unchanged Bob shows below; a
  // comma would split the key in the list; and an empty key names nothing.
  EXPECT_FALSE(save.SaveCharacter({"Other", "b", 1}));
  EXPECT_FALSE(save.SaveCharacter({"Comma", "x,y", 1}));
  EXPECT_FALSE(save.SaveCharacter({"NoKey", "", 1}));
  EXPECT_EQ(save.LoadCharacter("b"), (CharacterSaveData{"Bob", "b", 2}));
  EXPECT_EQ(save.LoadCharacter("zzz"), CharacterSaveData{});
  EXPECT_TRUE(save.LoadAllCharacters().empty()) << "SaveCharacter does not list";

  // The empty part between the two commas and the key "gone", which has no entry, are both
  // skipped, and the others come back in list order.
  prefs::SetString("CHARACTERS", "a,,b,c,gone");
  EXPECT_EQ(save.LoadAllCharacters(), (std::vector<CharacterSaveData>{{"Ann", "a", 0}, {"Bob", "b", 2}, {"Cid", "c", 4}}));

  // Bob played the sandbox; removing him resets that record too.
  const std::string bobKey = PlayerSave::SaveKey(Session().UserID, "sandbox", "b", "Bob");
  save.WriteData(PlayerSaveData{Session().UserID, "FL0,|1,|-1,|0,", "", 0, "Bob", "b", "1,2,3", "sandbox", 5, 5, 5});
  ASSERT_EQ(prefs::GetString("POS" + bobKey), "1,2,3");
  prefs::SetString("CHARACTERS", "a,b,c");
  Fendrel::characterManager()->RemoveCharacter({"Bob", "b", 2});
  // The list is rebuilt with a comma before each remaining key, hence the one in front. Reading it
  // gives an empty first part, which is skipped, so two characters are still found.
  EXPECT_EQ(prefs::GetString("CHARACTERS"), ",a,c");
  EXPECT_FALSE(prefs::HasKey("CHARACTER_b"));
  EXPECT_FALSE(prefs::HasKey("CharacterIndex_b"));
  EXPECT_EQ(prefs::GetString("POS" + bobKey), "");
  EXPECT_EQ(prefs::GetInt("HEALTH" + bobKey), 0);
  EXPECT_EQ(save.LoadAllCharacters().size(), 2u);
}

}  // namespace
}  // namespace gorrim
