#include "engine/core/World.h"

#include <algorithm>

namespace gorrim {

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->isTemplate_) {
    if (obj) log_.Error(fmt::format("Destroying the template \"{}\" is not allowed; destroy its copies instead.", obj->name));
    return;
  }
  if (delay <= 0) obj->destroyPending_ = true;
  destroyQueue_.push_back({obj, obj->lifeToken(), true, clock_.frameTime + std::max(0.0f, delay)});
}

void World::Destroy(Component* c) {
  if (!c) return;
  c->destroyPending_ = true;
  destroyQueue_.push_back({c, c->lifeToken(), false, clock_.frameTime});
}

void World::ProcessDestroys() {
  if (destroyQueue_.empty()) return;
  std::vector<PendingDestroy> batch;
  batch.swap(destroyQueue_);
  for (auto& d : batch) {
    if (!d.token.alive()) continue;
    if (d.due > clock_.frameTime + 1e-9) {
      destroyQueue_.push_back(std::move(d));
      continue;
    }
    if (d.isObject) DestroyNow(*static_cast<GameObject*>(d.target));
    else DestroyComponentNow(*static_cast<Component*>(d.target));
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.gameObject_->destroying_) return;  // goes with its object, whose destruction is under way
  Scope scope(*this);
  DisableHooks(c);
  if (c.created_) c.OnDestroy();
  scheduler_.StopAll(c);
  scheduler_.CancelInvoke(c);
  RemoveFromPasses(c);
  auto& list = c.gameObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      list.erase(it);  // frees c
      ObjectsChanged();
      break;
    }
}

void World::DestroyNow(GameObject& root) {
  if (root.destroying_) return;  // asked again from one of its own hooks
  Scope scope(*this);
  const std::vector<GameObject*> order = HierarchyOf(root);
  for (GameObject* g : order) {
    g->destroyPending_ = true;
    g->destroying_ = true;
  }
  // The hierarchy is fixed from here on: components cannot be added to its objects, and scene
  // loads asked for by its hooks wait for the next frame. By index all the same, so that no
  // hook can leave a loop holding a moved list.
  blockedLoads_++;
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroyPending_ = true;
      DisableHooks(*c);
    }
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->created_) c->OnDestroy();
      scheduler_.StopAll(*c);
      scheduler_.CancelInvoke(*c);
      RemoveFromPasses(*c);
    }
  blockedLoads_--;
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnObjectDestroyed(**it);
  root.transform_.SetParent(nullptr, false);
  // Free children before parents so no transform outlives its parent's list.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    g->components_.clear();
    objects_[g->slot_].reset();
    objectHoles_++;
  }
  ObjectsChanged();
  CompactObjects();
}

void World::CompactObjects() {
  if (tearingDown_ || objectHoles_ <= 64 || objectHoles_ * 2 <= objects_.size()) return;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  ObjectsChanged();
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  objectHoles_ = 0;
}

void World::DontDestroyOnLoad(GameObject& obj) {
  Transform& r = obj.transform_.root();
  r.gameObject().persistent_ = true;
}

}  // namespace gorrim
