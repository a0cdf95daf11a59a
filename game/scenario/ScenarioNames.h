#pragma once
// Names, tags, stored keys, scene names and log lines the house's scripted pieces rely on,
// declared once so that a typo is a compile error.
#include <string_view>

namespace gorrim::scenario {

// Parties, recognised by object name or tag.
inline constexpr std::string_view kPlayerObject = "Character_Salary(Clone)";
inline constexpr std::string_view kEnemyTag = "Enemy";
inline constexpr std::string_view kDoorTag = "Door";
inline constexpr std::string_view kGorrimBody = "GorrimBody(Clone)";
inline constexpr std::string_view kGorrimDeadBody = "GorrimBodyRorivivEd_die(Clone)";
inline constexpr std::string_view kGorrimSpawn = "Gorrim Spawn";
inline constexpr std::string_view kAlertMarker = "Cone";
inline constexpr std::string_view kPictureClose = "PictureClose";
inline constexpr std::string_view kRespawn = "Respawn";

// Props and held tools.
inline constexpr std::string_view kShovelModel = "shovel_FPS(Clone)";
inline constexpr std::string_view kHammerModel = "Hammer_FPS(Clone)";
inline constexpr std::string_view kFlashlightModel = "FlashLight_FPS(Clone)";
inline constexpr std::string_view kFlashlightLight = "on";
inline constexpr std::string_view kNoteObject = "listok";
inline constexpr std::string_view kWindowObject = "okno";

// Stored progress.
inline constexpr std::string_view kChapter2Key = "chapter2";
inline constexpr std::string_view kFirstLaunchKey = "firslaunch";
inline constexpr std::string_view kFirstLaunchValue = "first";

// Scenes the flow loads by name.
inline constexpr std::string_view kMainMenuScene = "mainmenu";
inline constexpr std::string_view kNightmareScene = "nightmare_Loading";
inline constexpr std::string_view kScreamerScene = "Screamer";
inline constexpr std::string_view kEndScene = "end";
inline constexpr std::string_view kTestMapScene = "test_map";

// Fixed log lines.
inline constexpr std::string_view kTvIdleLine = "realtime";
inline constexpr std::string_view kTvTriggerLine = "triger";
inline constexpr std::string_view kTvFixedLine = "fixedup";
inline constexpr std::string_view kFirstLaunchLine = "первый запуск";
inline constexpr std::string_view kMusicLine = "CubeRed";
inline constexpr std::string_view kColorWaitLine = "false";
inline constexpr std::string_view kColorFiredLine = "SoundRun";
inline constexpr std::string_view kObjectivLine = "ASD";
inline constexpr std::string_view kNoFlashlightLine = "еблан не туда скрипт наложил";

}  // namespace gorrim::scenario
