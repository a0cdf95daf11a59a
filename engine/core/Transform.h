#pragma once
// Position node of a scene object: local position, rotation and scale under an optional
// parent, with ordered children. World values are derived on demand from the chain of
// parents, so there is no cached state to go stale.
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = math::Euler(e);
    Touch();
  }

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
  }
  // Product of the scales up the parent chain (rotation of scale ignored).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }
  // Turns the object so that its forward is `dir` (no change for a zero direction).
  void SetForward(const Vec3& dir);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world position, rotation and scale when `worldPositionStays`.
  // Refuses (returns false) to make an object its own ancestor.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Child by name, or by a path of names separated by '/'. Null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Change stamps, for systems that mirror world poses (physics) and skip the unchanged:
  // every change of a local value or of the parent takes a fresh value of one rising
  // counter. `Now()` is the counter's current value; a pose read after `Now()` returned s is
  // still the pose while `ChangedSince(s)` is false (it looks at this node and its ancestors).
  static uint64_t Now() { return counter_.load(std::memory_order_relaxed); }
  bool ChangedSince(uint64_t s) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > s) return true;
    return false;
  }
  // The same for the chain of parents alone (re-parenting here or above).
  bool ReparentedSince(uint64_t s) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->parentStamp_ > s) return true;
    return false;
  }
  // True while the node is on its world's list of changed Transforms (World::WatchTransforms).
  bool listedAsChanged() const { return listed_ != kNotListed; }

 private:
  void Touch() {
    stamp_ = counter_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (listed_ == kNotListed) ListAsChanged();
  }
  // Puts the node on its world's list of changed Transforms, when the world keeps one.
  void ListAsChanged();
  static constexpr uint32_t kNotListed = ~0u;
  static inline std::atomic<uint64_t> counter_{0};
  friend class GameObject;
  friend class World;
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  uint64_t stamp_ = 0;
  uint64_t parentStamp_ = 0;
  uint32_t listed_ = kNotListed;  // index in the world's list of changed Transforms
};

}  // namespace gorrim
