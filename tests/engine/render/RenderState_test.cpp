/*
 * Checks the rendering state that a world holds: materials, lists of live components, line points,
 * bones, blur and scene settings. RenderSystem is the meeting point: components enter and leave
 * its lists as they are switched on and off, and its material store reads through a callback that
 * the fixture can replace. Settings arrive as JSON from the project and from each scene, and game
 * code can change them afterwards. Tests reach one world through the fixture and look at results
 * either in RenderSystem or in the log.
 */
#include <map>

#include "engine/render/BackgroundBlur.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/WorldFixture.h"

using namespace gorrim;
using namespace gorrim::test;

namespace {

class RenderStateTest : public WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  void ServeMaterials() {
    // The callback looks into files each time it is called, so a test may add entries after
    // installing it. Returning nullopt stands for a file that does not exist, which differs from a
    // file with bad content.
    world().system<RenderSystem>().materials().SetReader([this](const std::string& rel) -> std::optional<std::string> {
      auto it = files.find(rel);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  MeshRenderer* Mesh(const std::string& name, const std::string& material) {
    auto* r = world().CreateObject(name).AddComponent<MeshRenderer>();
    // The name goes straight into the field, before the caller can ask for the material. Switching
    // a renderer that is already in use goes through SetMaterial instead.
    r->materialName = material;
    return r;
  }
  std::map<std::string, std::string> files;
};

TEST_F(RenderStateTest, EachRendererPaintsItsOwnCopyOfTheMaterial) {
  files["materials/marker.json"] = R"({"color": "#00FF00", "shader": "Unlit", "texture": "cone"})";
  ServeMaterials();
  MeshRenderer* cone = Mesh("Cone", "marker");
  MeshRenderer* other = Mesh("Other", "marker");
  EXPECT_EQ(cone->material().color, Color::Green());
  EXPECT_EQ(cone->material().shader, "Unlit");
  EXPECT_EQ(cone->material().texture, "cone");

  // material() hands out a reference that can be written to, and the write reaches this renderer
  // alone. The second renderer and sharedMaterial() both keep the loaded green.
  cone->material().color = Color::Red();  // the agent turns to attack
  EXPECT_EQ(cone->material().color, Color::Red());
  EXPECT_EQ(other->material().color, Color::Green());
  EXPECT_EQ(cone->sharedMaterial().color, Color::Green()) << "the asset itself stays as loaded";
  // Alpha differs by 0.01, which squared is 0.0001, far above the 1e-10 tolerance, so the two
  // colours count as different.
  EXPECT_NE(cone->material().color, Color(1, 0, 0, 0.99f)) << "colour equality is exact up to 1e-10 squared";

  // A new material restarts the copy from that asset.
  files["materials/check.json"] = R"({"color": [0, 0, 1]})";
  // The red painted earlier must not carry over. The file also shows that a colour may be given as
  // three numbers instead of a hex string.
  cone->SetMaterial("check");
  EXPECT_EQ(cone->material().color, Color::Blue());
}

TEST_F(RenderStateTest, MissingOrBadMaterialFallsBackToGreyLoggedOnce) {
  // The spelling is deliberate: color is the accepted key, and one unknown key makes the whole
  // material fall back to grey.
  files["materials/broken.json"] = R"({"colour": [1, 0, 0]})";
  files["materials/notjson.json"] = "{";
  ServeMaterials();
  const Color grey = Material::Default().color;
  struct Case {
    const char* material;
    const char* logged;
  };
  for (Case c :
       {Case{"nowhere", "Renderer on 'A_nowhere': materials/nowhere.json: no such material file; using the default grey."},
        Case{"broken",
             "Renderer on 'A_broken': materials/broken.json: colour: unknown key (expected color, shader, texture); "
             "using the default grey."},
        Case{"notjson", "Renderer on 'A_notjson': materials/notjson.json: not valid JSON; using the default grey."},
        Case{"../secret",
             "Renderer on 'A_../secret': material name \"../secret\" is not a plain asset name; using the default grey."}}) {
    // Two renderers share each bad name. The A renderer asks first, so the expected message
    // carries its name, and both must end up grey.
    MeshRenderer* a = Mesh(std::string("A_") + c.material, c.material);
    MeshRenderer* b = Mesh(std::string("B_") + c.material, c.material);
    EXPECT_EQ(a->material().color, grey) << c.material;
    EXPECT_EQ(b->material().color, grey) << c.material;
    EXPECT_EQ(log().Count(c.logged), 1) << c.logged;
  }
  // An empty material name also gives the default grey.
  EXPECT_EQ(Mesh("Plain", "")->material().color, grey);
}

TEST_F(RenderStateTest, ListsFollowEnableDisableActivationAndDestruction) {
  RenderSystem& rs = world().system<RenderSystem>();
  GameObject& lamp = world().CreateObject("Lamp");
  Light* light = lamp.AddComponent<Light>();
  MeshRenderer* body = lamp.AddComponent<MeshRenderer>();
  GameObject& laser = world().CreateObject("Laser");
  LineRenderer* line = laser.AddComponent<LineRenderer>();
  GameObject& skin = world().CreateObject("Skin");
  auto* skinned = skin.AddComponent<SkinnedMeshRenderer>();

  // The lists hold raw pointers and are compared in order, so these checks also fix the sequence.
  // A skinned renderer counts as an ordinary one here.
  EXPECT_EQ(rs.lights(), (std::vector<Light*>{light}));
  EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{body, skinned}));
  EXPECT_EQ(rs.lineRenderers(), (std::vector<LineRenderer*>{line})) << "line renderers have their own list";

  // Two ways out of a list: switching off the component, or deactivating the object that carries
  // it.
  body->SetEnabled(false);
  laser.SetActive(false);
  EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{skinned}));
  EXPECT_TRUE(rs.lineRenderers().empty());
  body->SetEnabled(true);
  // Enabling again appends at the end, so body now follows skinned although it was created first.
  EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{skinned, body}));
  world().Destroy(&lamp);
  // One step lets the destruction take effect. Both components of the lamp must then be gone,
  // since a pointer left in a list would dangle.
  Step();
  EXPECT_TRUE(rs.lights().empty());
  EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{skinned}));
}

TEST_F(RenderStateTest, LineRendererPointsAndRefusals) {
  LineRenderer* line = world().CreateObject("Shot").AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  line->SetPosition(0, {1, 2, 3});
  line->SetPosition(1, {4, 5, 6});
  EXPECT_TRUE(math::NearlyEqual(line->GetPosition(1), Vec3(4, 5, 6)));
  // Four calls that must change nothing: an index equal to the count, a negative index, a position
  // with a NaN, and a negative count. The checks below find two points and the first position
  // still as set.
  line->SetPosition(2, {7, 8, 9});
  line->SetPosition(-1, {7, 8, 9});
  line->SetPosition(0, {NAN, 0, 0});
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(math::NearlyEqual(line->GetPosition(0), Vec3(1, 2, 3)));
  EXPECT_TRUE(log().Contains("LineRenderer on 'Shot': SetPosition index 2 is out of range (the line has 2 points)."));
  // Growing from 2 to 4 points leaves the last new one at the origin.
  line->SetPositionCount(4);
  EXPECT_TRUE(math::NearlyEqual(line->GetPosition(3), Vec3(0.0f)));
}

TEST_F(RenderStateTest, SkinnedMeshFindsBonesInItsListOrUnderItsRoot) {
  GameObject& body = world().CreateObject("Body");
  GameObject& hips = world().CreateObject("Hips", &body.transform());
  GameObject& spine = world().CreateObject("Spine", &hips.transform());
  GameObject& loose = world().CreateObject("Prop");
  auto* skin = body.AddComponent<SkinnedMeshRenderer>();
  // Prop is only in the list and Spine only below Hips, so each lookup can succeed by one route
  // alone. Tail is in neither and gives null.
  skin->bones = {&loose};
  skin->rootBone = &hips;
  EXPECT_EQ(skin->FindBone("Prop"), &loose);
  EXPECT_EQ(skin->FindBone("Spine"), &spine);
  EXPECT_EQ(skin->FindBone("Tail"), nullptr);
}

TEST_F(RenderStateTest, BlurIsOnWhileSwitchedOnOrWhileASourceIsEnabled) {
  RenderSystem& rs = world().system<RenderSystem>();
  EXPECT_FALSE(rs.backgroundBlur());
  rs.SetBackgroundBlur(true);
  EXPECT_TRUE(rs.backgroundBlur());
  rs.SetBackgroundBlur(false);
  // The switch is off again by now, so the blur seen below can come only from the enabled
  // component.
  auto* blur = world().CreateObject("UICamera").AddComponent<BackgroundBlur>();
  EXPECT_EQ(rs.blurSource(), blur);
  EXPECT_TRUE(rs.backgroundBlur());
  blur->SetEnabled(false);
  EXPECT_FALSE(rs.backgroundBlur());
  EXPECT_EQ(rs.blurSource(), nullptr);
}

TEST_F(RenderStateTest, RenderBlocksOfProjectAndScenesApply) {
  // The project block is the base layer. It is already in force before a scene loads, as the first
  // two checks show.
  UseMemoryContent(R"({"settings": {"render": {"ambientLight": "#CC9578", "fog": true, "skybox": "sky_day"}}})");
  AddScene("night", R"({"settings": {"render": {"skybox": "sky_night", "ambientLight": "#515151", "fogColor": [0, 0, 0],
                                                "fogMode": "Linear", "fogStartDistance": 1, "fogEndDistance": 30}},
                        "objects": [{"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.26}]}]})");
  AddScene("plain", R"({"objects": []})");
  AddScene("bad", R"({"settings": {"render": {"fogDensity": "thick"}}})");
  AddScene("inverted", R"({"settings": {"render": {"fogStartDistance": 50, "fogEndDistance": 10}}})");
  RenderSystem& rs = world().system<RenderSystem>();
  // Each pair of hex digits is divided by 255: 0xCC is 204, so red is 204 / 255 = 0.8.
  EXPECT_EQ(rs.renderSettings().ambientLight, Color(0xCC / 255.0f, 0x95 / 255.0f, 0x78 / 255.0f));
  EXPECT_TRUE(rs.renderSettings().fog);

  // The scene's values are laid over the project's: the skybox changes from sky_day to sky_night,
  // while fog, which the scene does not mention, stays true.
  Load("night");
  const RenderSettings& s = rs.renderSettings();
  EXPECT_EQ(s.skybox, "sky_night");
  EXPECT_EQ(s.ambientLight, Color(0x51 / 255.0f, 0x51 / 255.0f, 0x51 / 255.0f));
  EXPECT_TRUE(s.fog) << "the project's value stays where the scene is silent";
  EXPECT_EQ(s.fogColor, Color::Black());
  EXPECT_EQ(s.fogMode, FogMode::Linear);
  EXPECT_FLOAT_EQ(s.fogEndDistance, 30.0f);
  ASSERT_EQ(rs.lights().size(), 1u);
  EXPECT_EQ(rs.lights()[0]->type, LightType::Directional);

  // Game code changes the look for the rest of this scene.
  {
    // Current() finds its settings through the current world, hence the scope. The write must show
    // up in the same RenderSystem settings.
    World::Scope scope(world());
    RenderSettings::Current().fog = false;
  }
  EXPECT_FALSE(rs.renderSettings().fog);

  // Refused blocks refuse the load and change nothing.
  for (const char* scene : {"bad", "inverted"}) {
    // The first scene fails on a value of the wrong type, the second because its fog would end at
    // 10 but start at 50. The settings must still be those of the night scene, including the fog
    // that game code switched off.
    EXPECT_FALSE(world().LoadSceneNow(scene));
    EXPECT_EQ(rs.renderSettings().skybox, "sky_night") << scene;
    EXPECT_FALSE(rs.renderSettings().fog) << scene;
  }
  EXPECT_TRUE(log().ContainsFragment("scenes/bad.json: settings.render: fogDensity: expected a number"));
  EXPECT_TRUE(log().ContainsFragment("fogEndDistance must not be below fogStartDistance"));

  // A successful load starts again from the project block, so the night skybox and the game code's
  // fog change are both gone.
  Load("plain");
  EXPECT_EQ(rs.renderSettings().skybox, "sky_day") << "a scene without a block starts from the project's look";
  EXPECT_TRUE(rs.renderSettings().fog);
}

}  // namespace
