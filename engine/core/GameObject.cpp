/*
 * Implements a scene object's state changes, component lookup and message delivery. Activity,
 * persistence and paths are worked out by walking parent transforms on each call, so nothing
 * cached goes stale after reparenting. The world is told about changes through its list of changed
 * transforms and its activity callback.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace gorrim {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() {
  // The entry is nulled rather than erased, so the indices other transforms hold into this list
  // stay valid.
  if (transform_.listed_ != Transform::kNotListed) world_.changedTransforms_[transform_.listed_] = nullptr;
  MarkDead();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    world_.log().Error(fmt::format("Layer {} for \"{}\" is outside 0..31; the layer stays {}.", layer, name, layer_));
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  // A transform already listed is not added again, which keeps its single stored index correct.
  if (transform_.listed_ == Transform::kNotListed) transform_.ListAsChanged();
}

bool GameObject::activeInHierarchy() const {
  if (isTemplate_) return false;
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  // Under an inactive parent the flag changes but the effective state stays false both times, so
  // the world is not notified.
  if (was != activeInHierarchy()) world_.OnActiveChanged(*this);
}

bool GameObject::persistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  // Only the root's flag counts; one set on a child has no effect here.
  return t->gameObject().persistent_;
}

Component* GameObject::AddComponent(const TypeDescriptor& type) { return world_.AddComponentTo(*this, type); }

Component* GameObject::GetComponent(const TypeDescriptor& type) const {
  for (const auto& c : components_)
    if (c->type().IsA(&type)) return c.get();
  return nullptr;
}

void GameObject::Dispatch(uint64_t hash, const MessageArg& arg) {
  // Messages reach only objects that are active in the hierarchy, like every other hook.
  if (!activeInHierarchy()) return;
  // Index loop: a handler may add components to this object (appended, not called now).
  const size_t n = components_.size();
  // The second bound stops the loop if a handler shortens the list.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (const MessageHandlerInfo* h = c->type().FindMessage(hash)) h->fn(*c, arg);
  }
}

void GameObject::DispatchUpwards(uint64_t hash, const MessageArg& arg) {
  for (Transform* t = &transform_; t; t = t->parent()) t->gameObject().Dispatch(hash, arg);
}

void GameObject::DispatchDown(uint64_t hash, const MessageArg& arg) {
  Dispatch(hash, arg);
  // The child list is copied after this object's own handlers ran, so children they attach are
  // included, while later reparenting cannot disturb the loop.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* c : kids) c->gameObject().DispatchDown(hash, arg);
}

std::string GameObject::Path() const {
  std::string p = name;
  // Names are prepended on the way up: "Frame", then "Door/Frame", then "House/Door/Frame".
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

}  // namespace gorrim
