/*
 * Copies object hierarchies in two steps: CloneHierarchy builds the objects and components and
 * records which copy stands for which original, and only then do the callers remap the fields,
 * once the table is complete. Instantiate goes on to place and activate the copy, while CopyHeld
 * hands it back unactivated, a state in which DiscardUnactivated can still remove it. Lookup by
 * name tries the templates already in the world before asking the provider.
 */
#include "engine/core/World.h"

#include <cassert>

namespace gorrim {

GameObject& World::CloneHierarchy(const GameObject& src, Transform* parent, RemapTable& table, std::vector<GameObject*>& made,
                                  bool asTemplate) {
  GameObject& dst = NewObject(src.name, parent, !asTemplate, asTemplate);
  dst.tag = src.tag;
  dst.layer_ = src.layer_;
  dst.activeSelf_ = src.activeSelf_;
  dst.transform_.localPosition_ = src.transform_.localPosition_;
  dst.transform_.localRotation_ = src.transform_.localRotation_;
  dst.transform_.localScale_ = src.transform_.localScale_;
  dst.transform_.Touch();
  table.map[&src] = &dst;
  made.push_back(&dst);
  for (const auto& c : src.components_) {
    // A component waiting for destruction gets no copy and no table entry.
    if (c->destroyPending_) continue;
    Component* copy = c->type().Create();
    if (!copy) continue;
    copy->gameObject_ = &dst;
    copy->enabled_ = c->enabled_;
    // The copied values may still refer to the originals. The callers remap them later, since a
    // field can name an object that is cloned after this one.
    for (const FieldBase* f : c->type().fields()) f->Copy(copy, c.get());
    dst.components_.emplace_back(copy);
    ObjectsChanged();
    table.map[c.get()] = copy;
  }
  for (Transform* k : src.transform_.children()) CloneHierarchy(k->gameObject(), &dst.transform_, table, made, asTemplate);
  return dst;
}

GameObject& World::Instantiate(const GameObject& original, std::optional<Vec3> position, std::optional<Quat> rotation,
                               Transform* parent) {
  Scope scope(*this);
  RemapTable table;
  std::vector<GameObject*> made;
  GameObject& root = CloneHierarchy(original, nullptr, table, made);
  root.name = original.name + "(Clone)";
  if (original.isTemplate_ && !original.transform_.parent()) root.sourceTemplate_ = const_cast<GameObject*>(&original);
  for (GameObject* g : made)
    for (auto& c : g->components_)
      for (const FieldBase* f : c->type().fields()) f->Remap(c.get(), table);
  if (parent) root.transform_.SetParent(parent, false);
  // The clone took only local values. For an original at local x 1 under an unrotated, unscaled
  // parent at x 10, a parentless copy would land at 1 instead of 11 without this.
  if (!position && !rotation && !parent && !original.isTemplate_) {
    root.transform_.SetPosition(original.transform_.position());
    root.transform_.SetRotation(original.transform_.rotation());
  }
  if (position) root.transform_.SetPosition(*position);
  if (rotation) root.transform_.SetRotation(*rotation);
  // Hooks must find the fields remapped and the pose set, so activation comes last.
  Activate(root);
  return root;
}

GameObject& World::CopyHeld(const GameObject& original, Transform* parent, bool asTemplate) {
  RemapTable table;
  std::vector<GameObject*> made;
  GameObject& root = CloneHierarchy(original, parent, table, made, asTemplate);
  if (original.isTemplate_ && !original.transform_.parent()) root.sourceTemplate_ = const_cast<GameObject*>(&original);
  for (GameObject* g : made)
    for (auto& c : g->components_)
      for (const FieldBase* f : c->type().fields()) f->Remap(c.get(), table);
  return root;
}

void World::DiscardUnactivated(GameObject& root) {
  const std::vector<GameObject*> order = HierarchyOf(root);
  root.transform_.SetParent(nullptr, false);
  // Children go before their parents, and slots are emptied rather than erased, so the slot_ of
  // other objects stays valid.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_) {
      assert(!c->created_ && "discarding a hierarchy whose hooks ran");
      RemoveFromPasses(*c);
    }
    g->components_.clear();
    // Read first, because the reset on the next line frees g.
    const bool isTemplate = g->isTemplate_;
    (isTemplate ? templates_ : objects_)[g->slot_].reset();
    ObjectsChanged();
    if (!isTemplate) objectHoles_++;
  }
  CompactObjects();
}

GameObject* World::Template(std::string_view name) {
  std::string error;
  GameObject* t = Template(name, error);
  if (!t && !error.empty()) log_.Error(error);
  return t;
}

GameObject* World::Template(std::string_view name, std::string& error) {
  // Empty slots, child objects and templates still building are passed over.
  for (auto& t : templates_)
    if (t && !t->transform_.parent() && t->name == name && !t->building_) return t.get();
  if (!provider_) return nullptr;
  return provider_->Template(*this, name, error);
}

void World::SetTemplateLoading(GameObject& templateRoot, bool loading) {
  if (templateRoot.isTemplate_) templateRoot.building_ = loading;
}

GameObject* World::Instantiate(std::string_view templateName, std::optional<Vec3> position, std::optional<Quat> rotation) {
  GameObject* t = Template(templateName);
  if (!t) return nullptr;
  return &Instantiate(*t, position, rotation);
}

}  // namespace gorrim
