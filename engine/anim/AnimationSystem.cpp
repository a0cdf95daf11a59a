/*
 * Keeps the enabled animators and clip players in two lists and steps them after the update,
 * animators first. Game code called by a step may disable components, so removal during the pass
 * only empties the slot, and both lists are compacted once the pass is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim {

namespace {

template <class T>
void AddTo(std::vector<T*>& list, T& item) {
  // A component listed twice would be stepped twice a frame.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item, bool stepping, bool& holes) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it == list.end()) return;
  // Erasing here would shift the later entries: with slot 1 removed while it steps, the old slot 2
  // would move into its place and miss the frame.
  if (stepping) {
    *it = nullptr;
    holes = true;
  } else {
    list.erase(it);
  }
}

}  // namespace

AnimationSystem::AnimationSystem(World& world)
    : world_(world), controllers_([&world](const std::string& rel) { return ContentLibrary::ReadFor(world, rel); }) {}

void AnimationSystem::Add(Animator& a) { AddTo(animators_, a); }
void AnimationSystem::Remove(Animator& a) { RemoveFrom(animators_, a, stepping_, holes_); }
void AnimationSystem::Add(Animation& a) { AddTo(animations_, a); }
void AnimationSystem::Remove(Animation& a) { RemoveFrom(animations_, a, stepping_, holes_); }

void AnimationSystem::OnAfterUpdate() {
  const float dt = world_.deltaTime();
  stepping_ = true;
  // Index loops over the sizes at the start: animators enabled by an event wait a frame.
  const size_t na = animators_.size();
  for (size_t i = 0; i < na; ++i)
    if (Animator* a = animators_[i]) a->Step(dt);
  const size_t nc = animations_.size();
  for (size_t i = 0; i < nc; ++i)
    if (Animation* a = animations_[i]) a->Step(dt);
  stepping_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
    holes_ = false;
  }
}

}  // namespace gorrim
