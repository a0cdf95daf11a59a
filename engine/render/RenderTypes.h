#pragma once
// Registers the rendering components ("Renderer", "MeshRenderer", "SkinnedMeshRenderer",
// "LineRenderer", "Camera", "Light", "LensFlare", "BackgroundBlur") and the "render"
// settings block. Idempotent; the game's start-up calls it once.
namespace gorrim {
void RegisterRenderTypes();
}
