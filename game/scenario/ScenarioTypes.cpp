/*
 * Binds text names to the scenario components and to their fields and callable members in one
 * global registry. Three private functions each cover a theme (encounters, flow, props), and the
 * single public entry runs them after the character types. Where a name is a literal, renaming the
 * C++ member does not change it, so the two can drift apart without a compile error.
 */
#include "game/scenario/ScenarioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/CharacterTypes.h"
#include "game/characters/FPSController.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/HitMark.h"
#include "game/items/OpenDraw.h"
#include "game/scenario/ActiveMusic.h"
#include "game/scenario/AiDoorKill.h"
#include "game/scenario/AndroidRun.h"
#include "game/scenario/Bang.h"
#include "game/scenario/Basement.h"
#include "game/scenario/BlackCube.h"
#include "game/scenario/BoundFX.h"
#include "game/scenario/BoxDestroy.h"
#include "game/scenario/ChaptersSave.h"
#include "game/scenario/ColorUpd.h"
#include "game/scenario/CooldownEnter.h"
#include "game/scenario/DeletedGorrim.h"
#include "game/scenario/EndTutorial.h"
#include "game/scenario/FirstLaunch.h"
#include "game/scenario/Forceup.h"
#include "game/scenario/GorrimHp.h"
#include "game/scenario/GorrimKil.h"
#include "game/scenario/Gorrimswitch.h"
#include "game/scenario/Gorrimswitchbed.h"
#include "game/scenario/Koshmar.h"
#include "game/scenario/MainMenu.h"
#include "game/scenario/Nightmare1.h"
#include "game/scenario/Nightmares.h"
#include "game/scenario/Objectiv.h"
#include "game/scenario/RespawnUpdate.h"
#include "game/scenario/Rotation.h"
#include "game/scenario/Screamer.h"
#include "game/scenario/SkyboxChanger.h"
#include "game/scenario/SleepUp.h"
#include "game/scenario/StartBack.h"
#include "game/scenario/Trailermapingyyu.h"
#include "game/scenario/TvZoneFixed.h"
#include "game/scenario/WoodFind.h"
#include "game/scenario/WoodFind2.h"
#include "game/scenario/WoodFoot.h"
#include "game/scenario/WoodFootSteps.h"
#include "game/scenario/aaa.h"
#include "game/scenario/androidflashlight.h"
#include "game/scenario/attacNe.h"
#include "game/scenario/attacpl.h"
#include "game/scenario/checkInside.h"
#include "game/scenario/flashlightscript.h"
#include "game/scenario/krat.h"
#include "game/scenario/offer.h"
#include "game/scenario/quickDisable.h"
#include "game/scenario/selfDestruct.h"
#include "game/scenario/spawnHeightOffset.h"
#include "game/scenario/turnElectry.h"

namespace gorrim {

namespace {

// Order matters inside this function: Gorrimswitch has to be registered before Gorrimswitchbed,
// which names it as its base.
void RegisterEncounterTypes(TypeRegistry& registry) {
  // Every public data member is listed, run-time state such as `signal` included. OnCreate
  // overwrites `modelactive` through `modelactive7`, so values given to those before creation do
  // not last. The class itself never assigns `skin1` to `skin10`, so they have to be filled from
  // outside; an empty one is skipped when the look changes.
  registry.Register<Gorrimswitch>("Gorrimswitch")
      .Field("Marker", &Gorrimswitch::Marker)
      .Field("Active", &Gorrimswitch::Active)
      .Field("signal", &Gorrimswitch::signal)
      .Field("zonaname", &Gorrimswitch::zonaname)
      .Field("activeskin", &Gorrimswitch::activeskin)
      .Field("activeskin2", &Gorrimswitch::activeskin2)
      .Field("activeskin3", &Gorrimswitch::activeskin3)
      .Field("activeskin4", &Gorrimswitch::activeskin4)
      .Field("activeskin5", &Gorrimswitch::activeskin5)
      .Field("activeskin6", &Gorrimswitch::activeskin6)
      .Field("modelactive", &Gorrimswitch::modelactive)
      .Field("modelactive2", &Gorrimswitch::modelactive2)
      .Field("modelactive3", &Gorrimswitch::modelactive3)
      .Field("modelactive4", &Gorrimswitch::modelactive4)
      .Field("modelactive5", &Gorrimswitch::modelactive5)
      .Field("modelactive6", &Gorrimswitch::modelactive6)
      .Field("modelactive7", &Gorrimswitch::modelactive7)
      .Field("skin1", &Gorrimswitch::skin1)
      .Field("skin2", &Gorrimswitch::skin2)
      .Field("skin3", &Gorrimswitch::skin3)
      .Field("skin4", &Gorrimswitch::skin4)
      .Field("skin5", &Gorrimswitch::skin5)
      .Field("skin6", &Gorrimswitch::skin6)
      .Field("skin7", &Gorrimswitch::skin7)
      .Field("skin8", &Gorrimswitch::skin8)
      .Field("skin9", &Gorrimswitch::skin9)
      .Field("skin10", &Gorrimswitch::skin10);
  // The second template argument names the base, so only the two added members are listed. A
  // `soundmaster` set beforehand is kept when `soundname` is empty, because OnCreate then returns
  // before its lookup.
  registry.Register<Gorrimswitchbed, Gorrimswitch>("Gorrimswitchbed")
      .Field("soundname", &Gorrimswitchbed::soundname)
      .Field("soundmaster", &Gorrimswitchbed::soundmaster);
  // Tvdraw can be reached by name as well as from the zone's own contact handler; both routes
  // share the `fixi` guard, so a pick already made is not repeated.
  registry.Register<TvZoneFixed>("TvZoneFixed")
      .Field("blocker", &TvZoneFixed::blocker)
      .Field("sec", &TvZoneFixed::sec)
      .Field("presec", &TvZoneFixed::presec)
      .Field("maxsec", &TvZoneFixed::maxsec)
      .Field("pointer", &TvZoneFixed::pointer)
      .Field("Active", &TvZoneFixed::Active)
      .Field("driver", &TvZoneFixed::driver)
      .Method<&TvZoneFixed::Tvdraw>("Tvdraw");
  // Nothing is listed because GorrimHp adds only a trigger handler and a constant; its hit points
  // belong to DamageManager.
  registry.Register<GorrimHp, DamageManager>("GorrimHp");
  registry.Register<GorrimKil>("GorrimKil");
  // The name comes from a constant of the class, so code that uses the constant cannot disagree
  // with this entry.
  registry.Register<DeletedGorrim>("DeletedGorrim").Method<&DeletedGorrim::DeleteObject>(DeletedGorrim::kDeleteObject);
  registry.Register<attacpl>("attacpl");
  registry.Register<attacNe>("attacNe");
  registry.Register<AiDoorKill>("AiDoorKill");
  registry.Register<SleepUp>("SleepUp");
}

// Several entries here carry a type name alone. Koshmar and Trailermapingyyu, for example, act
// through OnTriggerEnter, a virtual override that needs no entry of its own. Methods are listed
// where something calls them by string.
void RegisterFlowTypes(TypeRegistry& registry) {
  registry.Register<Basement>("Basement");
  // This "MainMenu" is a method of EndTutorial; the component with the same name is a separate
  // entry below.
  registry.Register<EndTutorial>("EndTutorial").Method<&EndTutorial::MainMenu>("MainMenu");
  registry.Register<Koshmar>("Koshmar");
  registry.Register<Nightmare1>("Nightmare1");
  registry.Register<Nightmares>("Nightmares");
  // Screamer overrides no engine callback, so it does nothing until Skibidi is called from
  // outside.
  registry.Register<Screamer>("Screamer").Method<&Screamer::Skibidi>("Skibidi");
  registry.Register<Trailermapingyyu>("Trailermapingyyu");
  registry.Register<aaa>("aaa").Method<&aaa::onclick>("onclick");
  // Both methods take no arguments, so the scene to start travels in `level`. Left at its default
  // of 0, startGame asks for build index 0.
  registry.Register<MainMenu>("MainMenu")
      .Field("level", &MainMenu::level)
      .Method<&MainMenu::startGame>("startGame")
      .Method<&MainMenu::exitGame>("exitGame");
  registry.Register<ChaptersSave>("ChaptersSave").Field("ButtonChapter2", &ChaptersSave::ButtonChapter2);
  // Skip and SaveDateDelete are registered as methods, while TimeClose goes in as a routine, under
  // the name constant held by its class.
  registry.Register<FirstLaunch>("FirstLaunch")
      .Field("skipper", &FirstLaunch::skipper)
      .Field("slider1", &FirstLaunch::slider1)
      .Field("slider2", &FirstLaunch::slider2)
      .Field("slider3", &FirstLaunch::slider3)
      .Method<&FirstLaunch::Skip>("Skip")
      .Method<&FirstLaunch::SaveDateDelete>("SaveDateDelete")
      .Routine<&FirstLaunch::TimeClose>(FirstLaunch::kTimeClose);
  registry.Register<StartBack>("StartBack");
  registry.Register<offer>("offer").Field("ObjectOff", &offer::ObjectOff);
  registry.Register<RespawnUpdate>("RespawnUpdate");
}

// Two entries here extend other types. WoodFind2 has its base registered just above it;
// CharacterFootStep, the base of WoodFoot, is not registered in this function, so it must be in
// place beforehand.
void RegisterPropTypes(TypeRegistry& registry) {
  // "Repeat" is a field here but a method on Objectiv; entries belong to their type, so the shared
  // string does not clash.
  registry.Register<ActiveMusic>("ActiveMusic")
      .Field("Marker", &ActiveMusic::Marker)
      .Field("Active", &ActiveMusic::Active)
      .Field("ob", &ActiveMusic::ob)
      .Field("Repeat", &ActiveMusic::Repeat)
      .Field("pros", &ActiveMusic::pros)
      .Method<&ActiveMusic::Update2>(ActiveMusic::kUpdate2);
  // `Marker` may stay empty, since the component then looks for the "Cone" object. `mesh` and
  // `collis` are listed too, although it takes both from its own object when created.
  registry.Register<Forceup>("Forceup")
      .Field("Marker", &Forceup::Marker)
      .Field("Active", &Forceup::Active)
      .Field("ActiveMesh", &Forceup::ActiveMesh)
      .Field("mesh", &Forceup::mesh)
      .Field("collis", &Forceup::collis);
  registry.Register<ColorUpd>("ColorUpd")
      .Field("rend", &ColorUpd::rend)
      .Field("vet", &ColorUpd::vet)
      .Field("AudioS", &ColorUpd::AudioS)
      .Field("block", &ColorUpd::block);
  registry.Register<WoodFootSteps>("WoodFootSteps");
  registry.Register<WoodFoot, CharacterFootStep>("WoodFoot");
  registry.Register<WoodFind>("WoodFind").Field("hitmark", &WoodFind::hitmark);
  // `hitmark` is not repeated, because it is already listed on the base WoodFind.
  registry.Register<WoodFind2, WoodFind>("WoodFind2");
  registry.Register<androidflashlight>("androidflashlight")
      .Field("spotlight", &androidflashlight::spotlight)
      .Field("button", &androidflashlight::button)
      .Field("flashlight", &androidflashlight::flashlight)
      .Method<&androidflashlight::ToggleSpotlight>("ToggleSpotlight");
  registry.Register<flashlightscript>("flashlightscript");
  registry.Register<AndroidRun>("AndroidRun")
      .Field("FPSmotor", &AndroidRun::FPSmotor)
      .Field("Driver", &AndroidRun::Driver)
      .Method<&AndroidRun::Run>("Run");
  registry.Register<SkyboxChanger>("SkyboxChanger")
      .Field("skyboxSun", &SkyboxChanger::skyboxSun)
      .Field("skyboxNight", &SkyboxChanger::skyboxNight)
      .Field("sunLight", &SkyboxChanger::sunLight)
      .Field("sun", &SkyboxChanger::sun);
  registry.Register<CooldownEnter>("CooldownEnter").Field("maxsec", &CooldownEnter::maxsec);
  // Pickup is registered as a message under a key owned by FPSRayActive, so any sender using that
  // constant matches this handler. Replacing it with a literal would lose that link.
  registry.Register<krat>("krat")
      .Field("num", &krat::num)
      .Field("maxnum", &krat::maxnum)
      .Field("zone", &krat::zone)
      .Message<&krat::Pickup>(FPSRayActive::kPickup);
  // Inst returns a Routine and is registered as one; Repeat is an ordinary call that starts it.
  // Each call of Repeat by name adds another endless loop, so two calls after creation leave three
  // running.
  registry.Register<Objectiv>("Objectiv")
      .Field("block", &Objectiv::block)
      .Method<&Objectiv::Repeat>("Repeat")
      .Routine<&Objectiv::Inst>(Objectiv::kInst);
  registry.Register<quickDisable>("quickDisable");
  registry.Register<selfDestruct>("selfDestruct").Field("destroyTime", &selfDestruct::destroyTime);
  registry.Register<Bang>("Bang");
  registry.Register<turnElectry>("turnElectry").Field("list", &turnElectry::list).Field("list2", &turnElectry::list2);
  registry.Register<BlackCube>("BlackCube");
  registry.Register<checkInside>("checkInside").Field("list", &checkInside::list).Field("check", &checkInside::check);
  registry.Register<BoxDestroy>("BoxDestroy");
  registry.Register<BoundFX>("BoundFX").Field("Sounds", &BoundFX::Sounds);
  // With the default axis of (0, 1, 0) a full turn takes 360 seconds; a stored value of (0, 90, 0)
  // takes 4.
  registry.Register<Rotation>("Rotation").Field("Axis", &Rotation::Axis);
  registry.Register<spawnHeightOffset>("spawnHeightOffset").Field("offset", &spawnHeightOffset::offset);
}

}  // namespace

void RegisterScenarioTypes() {
  // GorrimHp takes the health component's fields and calls, so that base goes first.
  RegisterCharacterTypes();
  // Bound by reference so that the functions below fill the global registry itself.
  auto& registry = TypeRegistry::Global();
  // The three groups do not depend on one another: each base they name is registered earlier in
  // the same group or outside all three.
  RegisterEncounterTypes(registry);
  RegisterFlowTypes(registry);
  RegisterPropTypes(registry);
}

}  // namespace gorrim
