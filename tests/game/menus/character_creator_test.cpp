// The immediate-mode character selection, driven by clicks and typed text where its views
// draw their controls: an empty catalog leads straight to the preset picker, a created
// character is keyed, enters the catalog and is what the session spawns, the remembered
// list position is clamped to the catalog, and removal asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Transform.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/net/CharacterManager.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "game/menus/CharacterBadge.h"
#include "game/menus/CharacterCreator.h"
#include "game/menus/MainMenuManager.h"
#include "game/save/PlayerSave.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Draws the creator in every GUI pass, as the lobby does.
struct CreatorHost : Component {
  Ref<CharacterCreator> creator;
  void OnGui() override {
    if (CharacterCreator* c = creator.get()) c->DrawCharacterCreator();
  }
};

constexpr float W = 1280, H = 720;

class CharacterCreatorTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseMemoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    AddTemplate("Body", R"({"components": []})");
    for (int k = 0; k < 5; ++k)
      content->AddText("textures/portrait" + std::to_string(k) + ".json",
                       R"({"width": 8, "height": 12, "color": [0.5, 0.6, 0.7, 1]})");
    // Three preset rows in the session, five pictures in the creator.
    AddScene("lobby", R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "GameManager"}, {"type": "PlayerManager"}, {"type": "PlayerSave"},
        {"type": "CharacterManager", "CharacterPresets": [
          {"CharacterTemplate": {"template": "Body"}, "Name": "A"},
          {"CharacterTemplate": {"template": "Body"}, "Name": "B"},
          {"CharacterTemplate": {"template": "Body"}, "Name": "C"}]},
        {"type": "FendrelManager"}]},
      {"name": "Creator", "components": [{"type": "CharacterCreator",
        "CharacterBase": [{"template": "Body"}, {"template": "Body"}, {"template": "Body"}],
        "CharactersIcon": ["portrait0", "portrait1", "portrait2", "portrait3", "portrait4"]}]}]})");
    prefs::DeleteAll();
  }
  void TearDown() override { prefs::DeleteAll(); }

  // A start of the lobby: the scene loads, the creator sets up, the lobby opens it.
  CharacterCreator& Start() {
    Load("lobby");
    CharacterCreator* c = Get<CharacterCreator>("Creator");
    world().Find("Creator")->AddComponent<CreatorHost>()->creator = c;
    Step();
    c->OpenCharacter();
    Step(40);  // the views' slide-in settles
    return *c;
  }
  PlayerSave& Save() { return *Fendrel::playerSave().get(); }
  GameManager& Session() { return *Fendrel::gameManager().get(); }
  Input& input() { return world().system<Input>(); }
  Gui& gui() { return world().system<Gui>(); }
  void Click(Vec2 p) {
    input().MovePointer(Gui::ToInputPosition(p));
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step(40);
  }
  // Clicks the button drawn with this caption.
  void Click(const std::string& caption) {
    const GuiCommand* b = nullptr;
    for (const GuiCommand* c : gui().FindAll(GuiCommandKind::Button))
      if (c->plainText == caption) b = c;
    ASSERT_TRUE(b) << "no button \"" << caption << "\"";
    Click(Vec2{b->rect.x + b->rect.width / 2, b->rect.y + b->rect.height / 2});
  }
  bool Shows(const std::string& caption) {
    for (const GuiCommand* c : gui().FindAll(GuiCommandKind::Button))
      if (c->plainText == caption) return true;
    return false;
  }
  // Row i of the list view (the scroll area starts at W/2 - 210, 50).
  Vec2 Row(int i) { return {W / 2 - 210 + 200, 50 + 160.0f * i + 100}; }
  Vec2 RowX(int i) { return {W / 2 - 210 + 375, 50 + 160.0f * i + 25}; }
  Vec2 RowYes(int i) { return {W / 2 - 210 + 375, 50 + 160.0f * i + 85}; }
  void Catalog(std::initializer_list<const char*> names) {
    Load("lobby");
    Step();
    int preset = 0;
    for (const char* n : names) ASSERT_TRUE(Save().AddCharacter(n, preset++));
  }
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(CharacterCreatorTest, AnEmptyCatalogGoesStraightToThePresetPickerWithoutCancel) {
  CharacterCreator& c = Start();
  EXPECT_EQ(c.State, 1);
  EXPECT_FALSE(Shows("Cancel"));
  EXPECT_FALSE(Shows("Characters"));
  for (const char* caption : CharacterCreator::kPresetCaptions) EXPECT_TRUE(gui().FindText(caption)) << caption;
  EXPECT_EQ(gui().FindAll(GuiCommandKind::Texture).size(), 5u) << "one picture per preset button";
}

TEST_F(CharacterCreatorTest, ACreatedCharacterIsKeyedListedChosenAndSpawnedAs) {
  CharacterCreator& c = Start();
  // "Salaryman" (preset 2), then the name typed into the field.
  Click(Vec2{W / 2 - 520 + 420 + 100, H / 2 - 125 + 150});
  ASSERT_EQ(c.State, 2);
  EXPECT_EQ(c.characterCreate(), (CharacterSaveData{"", "", 2}));
  Click(Vec2{W / 2, H / 2 - 25});  // the name field
  input().TypeText("  Tom");
  Step(2);
  EXPECT_EQ(Session().UserName, "  Tom");
  Click("Create");

  EXPECT_EQ(c.State, 3) << "the list, with the new character in it";
  const std::vector<CharacterSaveData> all = Save().LoadAllCharacters();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].PlayerName, "Tom") << "blanks at the ends are not part of a name";
  EXPECT_EQ(all[0].CharacterIndex, 2);
  EXPECT_TRUE(PlayerSave::ValidIdentity(all[0].CharacterKey)) << all[0].CharacterKey;
  EXPECT_EQ(prefs::GetString("CHARACTERS"), all[0].CharacterKey);
  EXPECT_EQ(prefs::GetInt(CharacterCreator::kIndexKey, -1), 0);
  EXPECT_TRUE(gui().FindText("Tom"));
  // What the spawn reads: the session's name and key, the preset of the character manager.
  EXPECT_EQ(c.currentCharacter(), all[0]);
  EXPECT_EQ(Session().UserName, "Tom");
  EXPECT_EQ(Session().CharacterKey, all[0].CharacterKey);
  CharacterManager& presets = *Fendrel::characterManager().get();
  EXPECT_EQ(presets.CharacterIndex, 2);
  EXPECT_EQ(presets.SelectedCharacter, all[0]);

  // "Close": the choice view, which now offers "Create" and "Characters".
  Click("Close");
  EXPECT_EQ(c.State, 0);
  EXPECT_TRUE(Shows("Characters"));

  // A second character goes to the end of the list with a key of its own.
  Click("Create");
  ASSERT_EQ(c.State, 1);
  EXPECT_TRUE(Shows("Cancel"));
  Click(Vec2{W / 2 - 520 + 100, H / 2 - 125 + 150});
  Click(Vec2{W / 2, H / 2 - 25});
  for (int i = 0; i < 3; ++i) input().TapKey(KeyCode::Backspace), Step(2);
  input().TypeText("Ann");
  Step(2);
  Click("Create");
  const std::vector<CharacterSaveData> two = Save().LoadAllCharacters();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].PlayerName, "Ann");
  EXPECT_NE(two[1].CharacterKey, two[0].CharacterKey);
  EXPECT_EQ(prefs::GetString("CHARACTERS"), two[0].CharacterKey + "," + two[1].CharacterKey);
  EXPECT_EQ(prefs::GetInt(CharacterCreator::kIndexKey), 1);
  EXPECT_EQ(Session().CharacterKey, two[1].CharacterKey);
  EXPECT_EQ(presets.CharacterIndex, 0);
}

TEST_F(CharacterCreatorTest, ANameARecordCannotCarryIsRefusedAndNothingIsStored) {
  CharacterCreator& c = Start();
  Click(Vec2{W / 2 - 520 + 100, H / 2 - 125 + 150});
  Click(Vec2{W / 2, H / 2 - 25});
  input().TypeText("a^b");
  Step(2);
  Click("Create");
  EXPECT_EQ(c.State, 2) << "still the name entry";
  EXPECT_FALSE(c.notice().empty());
  EXPECT_TRUE(gui().FindText(c.notice()));
  EXPECT_TRUE(Save().LoadAllCharacters().empty());
  EXPECT_FALSE(prefs::HasKey("CHARACTERS"));
}

TEST_F(CharacterCreatorTest, TheRememberedPositionIsStoredAndClampedToTheCatalog) {
  Catalog({"Ann", "Bob", "Cid"});
  CharacterCreator& c = Start();
  EXPECT_EQ(c.State, 0);
  EXPECT_EQ(Session().UserName, "Ann") << "nothing remembered yet: the first";
  Click("Characters");
  ASSERT_EQ(c.State, 3);
  Click(Row(2));
  EXPECT_EQ(c.State, 0);
  EXPECT_EQ(prefs::GetInt(CharacterCreator::kIndexKey, -1), 2);
  const CharacterSaveData cid = Save().LoadAllCharacters()[2];
  EXPECT_EQ(Session().CharacterKey, cid.CharacterKey);
  EXPECT_EQ(Fendrel::characterManager()->CharacterIndex, 2);

  // A later start with two characters left: the position clamps to the last one.
  Save().RemoveCharacter(Save().LoadAllCharacters()[0]);
  CharacterCreator& again = Start();
  EXPECT_EQ(again.indexCharacter(), 1);
  EXPECT_EQ(again.currentCharacter(), cid);
  EXPECT_EQ(Session().UserName, "Cid");
  EXPECT_EQ(Session().CharacterKey, cid.CharacterKey);
}

TEST_F(CharacterCreatorTest, RemovingAsksFirstAndTheChosenCharacterKeepsItsPlace) {
  Catalog({"Ann", "Bob", "Cid"});
  prefs::SetInt(CharacterCreator::kIndexKey, 2);
  CharacterCreator& c = Start();
  const std::vector<CharacterSaveData> before = Save().LoadAllCharacters();
  Click("Characters");

  // "X" then "No": nothing goes.
  Click(RowX(1));
  EXPECT_EQ(c.indexDelete(), 1);
  EXPECT_TRUE(Shows("No"));
  EXPECT_TRUE(Shows("Yes"));
  Click("No");
  EXPECT_EQ(c.indexDelete(), -1);
  EXPECT_EQ(Save().LoadAllCharacters(), before);
  EXPECT_FALSE(Shows("Yes"));

  // "X" then "Yes": Bob goes, the list stays, Cid is still the chosen one.
  Click(RowX(1));
  Click(RowYes(1));
  EXPECT_EQ(c.State, 3);
  EXPECT_EQ(Save().LoadAllCharacters(), (std::vector<CharacterSaveData>{before[0], before[2]}));
  EXPECT_FALSE(prefs::HasKey("CHARACTER_" + before[1].CharacterKey));
  EXPECT_EQ(c.currentCharacter(), before[2]);
  EXPECT_EQ(prefs::GetInt(CharacterCreator::kIndexKey), 1);
  EXPECT_FALSE(gui().FindText("Bob"));

  // Removing the last ones leaves nobody to play: the picker, without "Cancel".
  Click(RowX(0));
  Click(RowYes(0));
  Click(RowX(0));
  Click(RowYes(0));
  EXPECT_TRUE(Save().LoadAllCharacters().empty());
  Click("Close");
  EXPECT_EQ(c.State, 1);
  EXPECT_FALSE(Shows("Cancel"));
  EXPECT_EQ(c.currentCharacter(), CharacterSaveData{});
}

TEST(CharacterName, BlanksAtTheEndsGoAndWhatARecordCannotCarryIsRefused) {
  struct Case {
    const char* typed;
    const char* name;  // null: refused
  } cases[] = {{"Tom", "Tom"},
               {"  Tom ", "Tom"},
               {"", nullptr},
               {"   ", nullptr},
               {"a^b", nullptr},
               {"a\nb", nullptr},
               {"Zoë", "Zoë"},
               {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
               {"abcdefghijklmnopqrstuvwxy", nullptr},
               {"äöüäöüäöüäöüäöüäöüäöüäöü", "äöüäöüäöüäöüäöüäöüäöüäöü"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> name = PlayerSave::CharacterName(c.typed);
    if (c.name) EXPECT_EQ(name, std::string(c.name));
    else EXPECT_FALSE(name);
  }
}

// The session road on the repository's content: a character created in the lobby is the one
// the level spawns, in a level that keeps the lobby's managers (the sandbox) and in one that
// brings its own (the house), and its record is saved under its key.
class CreatedCharacterSpawnTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    prefs::DeleteAll();
  }
  void TearDown() override { prefs::DeleteAll(); }
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(CreatedCharacterSpawnTest, TheLevelSpawnsTheCreatedCharacterUnderItsKey) {
  for (const char* level : {"sandbox", "house"}) {
    SCOPED_TRACE(level);
    prefs::DeleteAll();
    AddScene("before", R"({"objects": []})");
    Load("before");
    Load("landing");
    Step(2);
    CharacterManager* characters = Fendrel::characterManager().get();
    GameManager* gm = Fendrel::gameManager().get();
    ASSERT_TRUE(characters && gm);
    characters->SelectCreateCharacter(0);
    ASSERT_TRUE(characters->CreateCharacter("Tom"));
    const std::vector<CharacterSaveData> all = Fendrel::playerSave()->LoadAllCharacters();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(gm->CharacterKey, all[0].CharacterKey);
    gm->CreateGame(level, false);
    gm->StartGame(level);
    Step(10);
    ASSERT_EQ(world().activeSceneName(), level);
    PlayerManager* players = Fendrel::playerManager().get();
    ASSERT_TRUE(players && players->playingCharacter.get());
    EXPECT_EQ(players->playingCharacter->CharacterKey, all[0].CharacterKey);
    EXPECT_EQ(Fendrel::gameManager()->UserName, "Tom");
    Fendrel::playerSave()->SavePlayer(players->playingCharacter.get());
    const std::string k = PlayerSave::SaveKey(Fendrel::gameManager()->UserID, level, all[0].CharacterKey, "Tom");
    EXPECT_EQ(prefs::GetString("CHARACTERKEY_" + k), all[0].CharacterKey);
    world().LoadSceneNow("before");
    Step(2);
  }
}

// The retained-UI lobby's character page on the repository's content, driven by pointer
// clicks at the centres of the controls' rectangles and typed text.
class CharacterPageTest : public CreatedCharacterSpawnTest {
 protected:
  MainMenuManager& Lobby() {
    AddScene("before", R"({"objects": []})");
    Load("before");
    Load("landing");
    Step(2);
    return *world().Find("Lobby Canvas/Lobby")->GetComponent<MainMenuManager>();
  }
  Input& input() { return world().system<Input>(); }
  void Click(const std::string& object) {
    GameObject* o = world().Find(object);
    ASSERT_TRUE(o && o->activeInHierarchy()) << object << " is not shown";
    const Rect r = world().system<UiSystem>().ScreenRect(*o);
    input().MovePointer(Gui::ToInputPosition(r.center()));
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step(2);
  }
  std::vector<CharacterBadge*> Badges() {
    std::vector<CharacterBadge*> out;
    for (Transform* t : world().Find("Lobby Canvas/LoadCharacter/Badges View/Badges")->transform().children())
      if (!t->gameObject().destroyPending()) out.push_back(t->gameObject().GetComponent<CharacterBadge>());
    return out;
  }
  static constexpr const char* kPage = "Lobby Canvas/LoadCharacter";
};

TEST_F(CharacterPageTest, CreatingChoosingAndPlayingThroughThePages) {
  MainMenuManager& lobby = Lobby();
  lobby.LevelSelected("sandbox");
  Click("Lobby Canvas/Main/Play Alone Button");
  ASSERT_TRUE(lobby.IsPanelOpened("LoadCharacter"));
  EXPECT_TRUE(Badges().empty());
  ASSERT_EQ(world().Find(std::string(kPage) + "/Presets View/Presets")->transform().children().size(), 5u);

  // The third tile: the Salaryman; its description shows under the tiles.
  GameObject& third = world().Find(std::string(kPage) + "/Presets View/Presets")->transform().children()[2]->gameObject();
  const Rect r = world().system<UiSystem>().ScreenRect(third);
  input().MovePointer(Gui::ToInputPosition(r.center()));
  Step();
  EXPECT_EQ(Get<Text>(std::string(kPage) + "/Preset Description")->text, "A first-person body with a bag.");
  input().PressPointer();
  Step();
  input().ReleasePointer();
  Step(2);
  ASSERT_TRUE(lobby.IsPanelOpened("NewCharacter"));
  EXPECT_EQ(Get<Text>("Lobby Canvas/NewCharacter/Preset Name")->text, "Salaryman");

  // "Create" with no name: refused, said so, nothing stored.
  Click("Lobby Canvas/NewCharacter/Create Button");
  EXPECT_TRUE(lobby.IsPanelOpened("NewCharacter"));
  EXPECT_FALSE(Get<Text>("Lobby Canvas/NewCharacter/Notice")->text.empty());
  EXPECT_FALSE(prefs::HasKey("CHARACTERS"));

  Text* field = Get<Text>("Lobby Canvas/NewCharacter/Name Field");
  ASSERT_TRUE(field);
  Click("Lobby Canvas/NewCharacter/Name Field");
  input().TypeText("Tom");
  Step(2);
  Click("Lobby Canvas/NewCharacter/Create Button");
  ASSERT_TRUE(lobby.IsPanelOpened("LoadCharacter"));
  const std::vector<CharacterSaveData> all = Fendrel::playerSave()->LoadAllCharacters();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].PlayerName, "Tom");
  EXPECT_EQ(all[0].CharacterIndex, 2);
  EXPECT_EQ(Fendrel::gameManager()->CharacterKey, all[0].CharacterKey);
  EXPECT_EQ(Fendrel::characterManager()->CharacterIndex, 2);
  EXPECT_EQ(prefs::GetInt("INDEX_CRE_CHAR", -1), 0);
  std::vector<CharacterBadge*> badges = Badges();
  ASSERT_EQ(badges.size(), 1u);
  EXPECT_EQ(badges[0]->gameObject().name, "Tom");
  EXPECT_EQ(badges[0]->GUIName->text, "Tom");
  EXPECT_EQ(badges[0]->GUIImage->texture.name(), "characters/salaryman");
  EXPECT_TRUE(badges[0]->Selected->activeSelf());
  EXPECT_EQ(field->text, "") << "the field is ready for another";

  // The badge, then "Enter World": the sandbox spawns Tom under his key.
  Click(std::string(kPage) + "/Badges View/Badges/Tom");
  ASSERT_TRUE(lobby.IsPanelOpened("EnterWorld"));
  EXPECT_EQ(Get<Text>("Lobby Canvas/EnterWorld/Player Name")->text, "Tom");
  Click("Lobby Canvas/EnterWorld/Enter World Button");
  Step(10);
  ASSERT_EQ(world().activeSceneName(), "sandbox");
  PlayerManager* players = Fendrel::playerManager().get();
  ASSERT_TRUE(players && players->playingCharacter.get());
  EXPECT_EQ(players->playingCharacter->CharacterKey, all[0].CharacterKey);
}

TEST_F(CharacterPageTest, BadgesOfPresetsOutOfTheTableHaveNoPictureAndTheRememberedOneIsClamped) {
  Lobby();
  PlayerSave& save = *Fendrel::playerSave().get();
  for (auto [name, preset] : {std::pair{"Ann", 4}, {"Bob", 5}, {"Cid", -1}}) ASSERT_TRUE(save.AddCharacter(name, preset));
  prefs::SetInt("INDEX_CRE_CHAR", 7);
  MainMenuManager& lobby = Lobby();  // a later start
  lobby.OpenPanelByName("LoadCharacter");
  Step();
  const std::vector<CharacterBadge*> badges = Badges();
  ASSERT_EQ(badges.size(), 3u);
  struct Case {
    int badge;
    bool pictured;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(badges[c.badge]->GUIName->text);
    EXPECT_EQ(badges[c.badge]->GUIImage->enabled(), c.pictured);
    EXPECT_EQ(badges[c.badge]->GUIImage->texture.empty(), !c.pictured);
  }
  // Position 7 of three: the last one is chosen, and is the session's.
  EXPECT_TRUE(badges[2]->Selected->activeSelf());
  EXPECT_FALSE(badges[0]->Selected->activeSelf());
  EXPECT_EQ(Fendrel::characterManager()->SelectedCharacter.PlayerName, "Cid");
  EXPECT_EQ(Fendrel::gameManager()->UserName, "Cid");
}

TEST_F(CharacterPageTest, RemovingABadgeAsksFirstAndTheListScrollsToTheChosenOne) {
  Lobby();
  PlayerSave& save = *Fendrel::playerSave().get();
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) ASSERT_TRUE(save.AddCharacter(name, 0));
  prefs::SetInt("INDEX_CRE_CHAR", 6);
  MainMenuManager& lobby = Lobby();
  lobby.OpenPanelByName("LoadCharacter");
  Step();
  auto shown = [&] {
    std::string names;
    for (CharacterBadge* b : Badges())
      if (b->gameObject().activeSelf()) names += b->GUIName->text;
    return names;
  };
  EXPECT_EQ(shown(), "CDEFG") << "five fit; the chosen G is among them";

  // The wheel over the list scrolls it back to the top.
  const Rect view = world().system<UiSystem>().ScreenRect(*world().Find(std::string(kPage) + "/Badges View"));
  input().MovePointer(Gui::ToInputPosition(view.center()));
  for (int i = 0; i < 3; ++i) input().Scroll(1), Step();
  EXPECT_EQ(shown(), "ABCDE");

  // "X" on B, then "No": nothing goes; "X", then "Yes": B goes, G stays the chosen one.
  const std::string b = std::string(kPage) + "/Badges View/Badges/B";
  GameObject* confirm = Badges()[1]->Confirm.get();
  ASSERT_TRUE(confirm);
  EXPECT_FALSE(confirm->activeSelf());
  Click(b + "/Remove Button");
  EXPECT_TRUE(confirm->activeSelf());
  Click(b + "/Confirm/No Button");
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(save.LoadAllCharacters().size(), 7u);
  Click(b + "/Remove Button");
  Click(b + "/Confirm/Yes Button");
  const std::vector<CharacterSaveData> left = save.LoadAllCharacters();
  ASSERT_EQ(left.size(), 6u);
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const CharacterSaveData& c) { return c.PlayerName == "B"; }), 0);
  EXPECT_TRUE(lobby.IsPanelOpened("LoadCharacter"));
  EXPECT_EQ(prefs::GetInt("INDEX_CRE_CHAR"), 5);
  EXPECT_EQ(Fendrel::characterManager()->SelectedCharacter.PlayerName, "G");
}

}  // namespace
}  // namespace gorrim
