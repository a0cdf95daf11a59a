/*
 * Fills a content library with small JSON templates and two scenes, so held-item tests run on
 * fixed content. Each catalog item except Ammo points through ItemFPS to a view template, and some
 * views in turn name the object they produce or the item they use up. Those links are template
 * names, resolved through the library. Load "landing" for the catalog and "level" for the player
 * and the placing targets.
 */
#include "tests/game/items/interact/HeldItemsContent.h"

namespace gorrim::test {

void AddHeldItemsContent(ContentLibrary& c) {
  c.AddTemplateText("Ammo", R"({"components": [{"type": "ItemData", "ItemName": "Ammo"}]})");
  c.AddTemplateText("Flash", R"({"components": []})");
  c.AddTemplateText("RifleView", R"({"components": [{"type": "AudioSource"},
      {"type": "FPSWeaponEquipment", "ItemUsed": {"template": "Ammo"}, "MuzzleFX": {"template": "Flash"},
       "SoundFire": "shot", "SoundReload": "reload"}],
    "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}]})");
  c.AddTemplateText("Rifle", R"({"components": [{"type": "ItemData", "ItemName": "Rifle", "Stack": false,
      "ItemFPS": {"template": "RifleView"}}]})");
  c.AddTemplateText("Sip", R"({"components": []})");
  // Flask and FlaskView name each other, so one reference always precedes its target's
  // registration. Without InfinityAmmo, unlike the other usable view, this one draws on the Flask
  // stock.
  c.AddTemplateText("FlaskView", R"({"components": [{"type": "FPSItemUsing", "Item": {"template": "Sip"},
      "ItemUsed": {"template": "Flask"}, "FireRate": 0.5}]})");
  c.AddTemplateText("Flask", R"({"components": [{"type": "ItemData", "ItemName": "Flask",
      "ItemFPS": {"template": "FlaskView"}}]})");
  // With gravity off, a throw's path is not bent downward.
  c.AddTemplateText("Thrown", R"({"components": [{"type": "Rigidbody", "useGravity": false},
      {"type": "SphereCollider", "radius": 0.1}]})");
  c.AddTemplateText("GrenadeView", R"({"components": [{"type": "FPSItemThrow", "Item": {"template": "Thrown"},
      "InfinityAmmo": true}]})");
  c.AddTemplateText("Grenade", R"({"components": [{"type": "ItemData", "ItemName": "Grenade",
      "ItemFPS": {"template": "GrenadeView"}}]})");
  c.AddTemplateText("CratePlaced", R"({"components": [{"type": "ObjectPlacing"}]})");
  c.AddTemplateText("CrateGhost", R"({"components": []})");
  c.AddTemplateText("CrateView", R"({"components": [{"type": "FPSItemPlacing", "Item": {"template": "CratePlaced"},
      "ItemIndicator": {"template": "CrateGhost"}, "KeyPair": ["crate"], "InfinityAmmo": true}]})");
  c.AddTemplateText("Crate", R"({"components": [{"type": "ItemData", "ItemName": "Crate",
      "ItemFPS": {"template": "CrateView"}}]})");
  // No Item is set, so this view covers a use that names no object to produce.
  c.AddTemplateText("BinocularsView", R"({"components": [{"type": "AudioSource"},
      {"type": "FPSItemUsing", "SoundUse": "shot", "InfinityAmmo": true}]})");
  c.AddTemplateText("Binoculars", R"({"components": [{"type": "ItemData", "ItemName": "Binoculars",
      "ItemFPS": {"template": "BinocularsView"}}]})");
  // List order gives the catalog index, Ammo 0 to Binoculars 5, so append new items at the end.
  // The persistent flag keeps the managers alive when "level" is loaded afterwards.
  c.AddSceneText("landing", R"({"objects": [
    {"name": "Managers", "persistent": true, "components": [
      {"type": "ItemManager", "ItemsList": [{"template": "Ammo"}, {"template": "Rifle"}, {"template": "Flask"},
                                            {"template": "Grenade"}, {"template": "Crate"}, {"template": "Binoculars"}]},
      {"type": "FendrelManager"}]}]})");
  // The shelf's 45 degree turn makes snapping to its rotation distinguishable from an unrotated
  // placement. Straight ahead, the view ray meets its face near z = 2.86, since 3 - 0.1 / cos 45°
  // is about 2.86. The table's near face is at x = 2.9, and its "lamp" key does not match the
  // crate's.
  c.AddSceneText("level", R"({"objects": [
    {"name": "Hero", "components": [{"type": "CharacterSystem"},
      {"type": "CharacterInventory", "FPSItemView": {"ref": "Hero/Camera/View"}},
      {"type": "FPSController", "FPSCamera": {"ref": "Hero/Camera"}}],
     "children": [{"name": "Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
                   "children": [{"name": "View", "components": [{"type": "ItemSticker", "equipType": "FPSItemView"}]}]}]},
    {"name": "Shelf", "position": [0, 1.6, 3], "rotation": [0, 45, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 0.2]}, {"type": "PlacingArea", "Snap": true, "KeyPair": ["crate"]}]},
    {"name": "Table", "position": [3, 1.6, 0], "components": [
      {"type": "BoxCollider", "size": [0.2, 2, 2]}, {"type": "PlacingArea", "KeyPair": ["lamp"]}]}]})");
}

}  // namespace gorrim::test
