/*
 * Checks the clip player by building a rifle object with three clips, stepping the world by hand
 * and reading back which clips play, their weights, the calls recorded by the probe and the log.
 * Player() sets up the object and each test starts from it; the first two step one frame before
 * acting so that the default clip is already running.
 */
#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace gorrim;
using namespace gorrim::test;

namespace {

AnimationClipDef Clip(std::string name, float length, WrapMode wrap = WrapMode::Default, std::string event = {}, float at = 0) {
  AnimationClipDef c;
  c.name = std::move(name);
  c.length = length;
  c.wrapMode = wrap;
  // An empty event name yields a clip without events, and `at` is then ignored.
  if (!event.empty()) {
    AnimationEvent e;
    e.time = at;
    e.function = std::move(event);
    c.events.push_back(e);
  }
  return c;
}

class AnimationTest : public AnimWorld {
 protected:
  Animation& Player() {
    GameObject& go = world.CreateObject("Rifle");
    probe = go.AddComponent<EventProbe>();
    Animation* anim = go.AddComponent<Animation>();
    anim->clip = "idle";
    EXPECT_TRUE(anim->AddClip(Clip("idle", 1.0f, WrapMode::Loop)));
    // Event times are fractions of the clip: 1.0 on this 0.5 s clip means its very end, at 0.5 s.
    EXPECT_TRUE(anim->AddClip(Clip("reload", 0.5f, WrapMode::Once, "ReloadComplete", 1.0f)));
    EXPECT_TRUE(anim->AddClip(Clip("fire", 0.2f, WrapMode::Default, "OnAction", 0.5f)));
    return *anim;
  }
};

TEST_F(AnimationTest, PlaysDefaultClipAtStartAndOneShotsStopAtTheirEnd) {
  Animation& anim = Player();
  Frames(1);
  EXPECT_TRUE(anim.IsPlaying("idle"));

  ASSERT_TRUE(anim.Play("reload"));
  EXPECT_FALSE(anim.IsPlaying("idle")) << "Play stops the other clips";
  world.Advance(0.3f);
  EXPECT_TRUE(anim.IsPlaying("reload"));
  // At 0.3 s of 0.5 the end event is still due; the next 0.3 s crosses it.
  EXPECT_TRUE(probe->calls.empty());
  world.Advance(0.3f);
  EXPECT_FALSE(anim.IsPlaying("reload"));
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"ReloadComplete"}));

  // A clip at Default takes the player's wrap mode (once).
  anim.Play("fire");
  world.Advance(0.5f);
  EXPECT_FALSE(anim.IsPlaying("fire"));
  EXPECT_EQ(probe->calls.back(), "OnAction");
}

TEST_F(AnimationTest, SpeedCrossFadeAndUnknownClips) {
  Animation& anim = Player();
  Frames(1);
  anim["reload"]->speed = 2.0f;
  anim.Play("reload");
  world.Advance(0.3f);  // 0.5 s clip at double speed is over after 0.25 s
  EXPECT_FALSE(anim.IsPlaying("reload"));

  anim.Play("idle");
  anim.CrossFade("fire", 0.1f);
  Frames(1);
  EXPECT_TRUE(anim.IsPlaying("idle"));
  EXPECT_TRUE(anim.IsPlaying("fire"));
  EXPECT_GT(anim["fire"]->weight, 0.0f);
  EXPECT_LT(anim["fire"]->weight, 1.0f);
  // With the frame before it, this outlasts the 0.1 s fade.
  world.Advance(0.12f);
  EXPECT_FALSE(anim.IsPlaying("idle")) << "the faded-out clip stops";

  EXPECT_EQ(anim["walk"], nullptr);
  EXPECT_FALSE(anim.Play("walk"));
  EXPECT_FALSE(anim.Play("walk"));
  // Two refused calls leave one line, so a repeated mistake doesn't flood the log.
  EXPECT_EQ(world.log().Count("Animation on 'Rifle': there is no clip \"walk\"; Play ignored."), 1);
  EXPECT_FALSE(anim.AddClip(Clip("broken", 0.0f)));
}

TEST_F(AnimationTest, MixingTransformsAreRecordedOnceAndForgetDestroyedBones) {
  Animation& anim = Player();
  GameObject& spine = world.CreateObject("Spine", &anim.transform());
  AnimationState* idle = anim[anim.clip];
  ASSERT_NE(idle, nullptr);
  for (int i = 0; i < 5; ++i) idle->AddMixingTransform(spine.transform());  // a companion adds it every frame
  ASSERT_EQ(idle->mixingTransforms().size(), 1u);
  EXPECT_EQ(idle->mixingTransforms()[0].bone.get(), &spine);
  world.Destroy(&spine);
  Frames(1);
  // The entry stays in the list, but its bone reference reads empty once the object is gone.
  EXPECT_FALSE(idle->mixingTransforms()[0].bone);
}

}  // namespace
