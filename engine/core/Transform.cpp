/*
 * Derives world poses by walking up the parent chain, and stores only local values: world setters
 * first convert into the parent's space. Changes of pose or parent end in Touch(), which takes a
 * new stamp and, if the world watches transforms, lists the node as changed. Links are kept in
 * step both ways: a node with a parent stands in that parent's children_, which the sibling code
 * relies on.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

void Transform::ListAsChanged() {
  World& w = owner_.world();
  if (!w.watchTransforms_) return;
  // The size before the push is the node's own index: with 3 entries it is 3. While listed_ is
  // set, Touch() does not list the node again.
  listed_ = static_cast<uint32_t>(w.changedTransforms_.size());
  w.changedTransforms_.push_back(this);
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quat& q) {
  Quat n = glm::normalize(q);
  // World rotation is parent * local, so the local part is the parent's inverse times the wanted
  // rotation.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
  Touch();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::SetForward(const Vec3& dir) {
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, math::kUp));
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local =
      glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  Vec3 r = localRotation_ * (p * localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(r) : r;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vec3 r = glm::inverse(localRotation_) * (local - localPosition_);
  // A zero scale flattens its axis and cannot be undone; answering 0 avoids dividing by zero.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::Self) SetPosition(position() + rotation() * delta);
  else SetPosition(position() + delta);
}

void Transform::Rotate(const Vec3& euler, Space space) {
  Quat r = math::Euler(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the node's own axes without involving the parent; the
    // world case multiplies the world rotation on the left.
    localRotation_ = glm::normalize(localRotation_ * r);
    Touch();
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = math::AngleAxis(degrees, axis);
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - position();
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(math::LookRotation(d, up));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  // Meeting this node above the new parent would mean a loop, and the walks up the parents would
  // never end.
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) return false;
  // Read before the links change, because these values are derived from the old chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  // Shares the stamp Touch() just took; later pose changes raise stamp_ alone, so
  // ReparentedSince() ignores them.
  parentStamp_ = stamp_;
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 2 under a parent scale of 4 gives local 0.5. Under a zero parent scale the world
    // value is stored as it is.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    Touch();
  }
  return true;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The node is already out of the list, so size() is the last valid slot: among 3 children, index
  // 9 becomes 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Each step takes the first child with that name and never backs up to try a namesake. "a/b" finds
// a, then b below it; an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace gorrim
