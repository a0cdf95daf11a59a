#pragma once
// A scene object: name, tag, layer, active flag, a position node and ordered components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/MessageName.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

class World;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  // Layers are 0..31; anything else is refused with a log line.
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all ancestors active; templates are never active in the hierarchy.
  bool activeInHierarchy() const;
  void SetActive(bool on);

  // True for template objects kept for copying (never in the scene's passes or lookups).
  bool isTemplate() const { return isTemplate_; }
  // The template this hierarchy was copied from (on the copy's root; null for anything else).
  // Lets a copy placed by a scene file learn what its template was given after the copy was
  // made (an item's catalog identifier).
  GameObject* sourceTemplate() const { return sourceTemplate_.get(); }
  // True once Destroy was called on it (it still exists until the end of the frame).
  bool destroyPending() const { return destroyPending_; }
  // Survives scene loads (set on the root of the hierarchy).
  bool persistent() const;

  // --- components ---
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeRegistry::Global().Ensure<T>()));
  }
  Component* AddComponent(const TypeDescriptor& type);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (includeInactive || activeInHierarchy())
      if (T* c = GetComponent<T>()) return c;
    for (Transform* ch : transform_.children())
      if (T* c = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponent(const TypeDescriptor& type) const;

  // --- named messages ---
  // Calls the handler of `message` on every component of this object that has one, in
  // component order, now. Nothing happens when no component has one.
  void SendMessage(const MessageName& message) { Dispatch(message.name.hash, MessageArg::None()); }
  template <class A>
  void SendMessage(const MessageName& message, const A& arg) {
    Dispatch(message.name.hash, MessageArg::Of(arg));
  }
  // The same on this object and then on each ancestor.
  void SendMessageUpwards(const MessageName& message) { DispatchUpwards(message.name.hash, MessageArg::None()); }
  template <class A>
  void SendMessageUpwards(const MessageName& message, const A& arg) {
    DispatchUpwards(message.name.hash, MessageArg::Of(arg));
  }
  // The same on this object and every descendant, depth first.
  void BroadcastMessage(const MessageName& message) { DispatchDown(message.name.hash, MessageArg::None()); }
  template <class A>
  void BroadcastMessage(const MessageName& message, const A& arg) {
    DispatchDown(message.name.hash, MessageArg::Of(arg));
  }
  void Dispatch(uint64_t hash, const MessageArg& arg);
  void DispatchUpwards(uint64_t hash, const MessageArg& arg);
  void DispatchDown(uint64_t hash, const MessageArg& arg);

  // Slash-separated path from the root of its hierarchy ("House/Door/Frame").
  std::string Path() const;

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (includeInactive || activeInHierarchy())
      for (const auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* ch : transform_.children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  World& world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  Ref<GameObject> sourceTemplate_;
  bool building_ = false;  // being built by a loader or copier: hooks held back
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;  // its OnDisable/OnDestroy hooks are running; freed right after
  bool created_ = false;     // OnCreate ran for its components
  uint64_t serial_ = 0;      // creation order within the world
  size_t slot_ = 0;          // index in the world's object (or template) list
};

}  // namespace gorrim
