#pragma once
// Registers the animation components ("Animator", "Animation") with the type registry.
// Idempotent; the game's start-up calls it once.
namespace gorrim {
void RegisterAnimationTypes();
}
