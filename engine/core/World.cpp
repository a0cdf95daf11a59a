/*
 * Owns the objects of one game world, drives their component hooks and steps time frame by frame.
 * A component goes from OnCreate to OnEnable, waits in the start queue for OnStart, and only then
 * enters the pass lists that RunPass walks. Hooks can change these lists during a walk, so removal
 * leaves a null slot, additions go to the end, and state flags are set before the hook they belong
 * to. Step() fixes the order: clock, scene load, starts, fixed steps, input, update, late update,
 * GUI, destroys.
 */
#include "engine/core/World.h"

#include <algorithm>

namespace gorrim {

namespace {
thread_local World* t_current = nullptr;
}

World* World::Current() { return t_current; }

// Scopes nest: each keeps the world it replaced and puts it back, so a step of one world inside
// another's hook leaves the outer one current afterwards.
World::Scope::Scope(World& w) : previous_(t_current) { t_current = &w; }
World::Scope::~Scope() { t_current = previous_; }

// The seed is read from settings_, since the parameter has been moved from by then; this needs
// settings_ declared before random_ in the class.
World::World(WorldSettings settings) : settings_(std::move(settings)), random_(settings_.seed), scheduler_(*this) {
  clock_.fixedDeltaTime = settings_.fixedDeltaTime;
  log_.SetPrefix(settings_.name);
}

World::~World() {
  Scope scope(*this);
  tearingDown_ = true;
  // Destroy scene objects root by root (hooks run), then templates (no hooks ran for them).
  // One walk by index: DestroyNow does not compact the list while tearing down.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->transform_.parent()) DestroyNow(*objects_[i]);
  objects_.clear();
  ObjectsChanged();
  // Systems go before the templates' memory: they may hold handles but never touch them.
  for (auto& t : templates_) t.reset();
  systemOrder_.clear();
  systems_.clear();
}

void World::ClearChangedTransforms() {
  for (Transform* t : changedTransforms_)
    if (t) t->listed_ = Transform::kNotListed;
  changedTransforms_.clear();
}

void World::AddSystem(std::type_index key, std::unique_ptr<WorldSystem> s) {
  WorldSystem* raw = s.get();
  auto it = systems_.find(key);
  if (it != systems_.end()) {
    // The replaced system leaves the order list first, as the assignment below frees it and would
    // leave a dangling pointer here.
    systemOrder_.erase(std::remove(systemOrder_.begin(), systemOrder_.end(), it->second.get()), systemOrder_.end());
    it->second = std::move(s);
  } else {
    systems_.emplace(key, std::move(s));
  }
  systemOrder_.push_back(raw);
  // A system created inside a step (by a hook) joins at the end until the step is over, so
  // that the loops over the systems neither skip nor repeat one.
  if (stepping_) systemsUnsorted_ = true;
  else SortSystems();
}

void World::SortSystems() {
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
  systemsUnsorted_ = false;
}

// ---- objects -----------------------------------------------------------------------------

GameObject& World::NewObject(std::string name, Transform* parent, bool held, bool isTemplate) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  obj->building_ = held;
  obj->isTemplate_ = isTemplate;
  obj->serial_ = nextSerial_++;
  GameObject& ref = *obj;
  if (parent) ref.transform_.SetParent(parent, false);
  auto& list = isTemplate ? templates_ : objects_;
  ref.slot_ = list.size();
  list.push_back(std::move(obj));
  ObjectsChanged();
  return ref;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  GameObject& go = NewObject(std::move(name), parent, false, parent && parent->gameObject().isTemplate_);
  if (!go.isTemplate_ && go.activeInHierarchy()) go.created_ = true;
  return go;
}

GameObject& World::CreateObjectHeld(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true, false);
}

GameObject& World::CreateTemplateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false, true);
}

Component* World::AddComponentTo(GameObject& go, const TypeDescriptor& type) {
  if (go.destroyPending_ || go.destroying_) {
    // It would be created and destroyed in one breath, or freed under a hook that still runs.
    log_.Error(fmt::format("Component {} cannot be added to \"{}\": the object is being destroyed.", type.name(), go.name));
    return nullptr;
  }
  Component* c = type.Create();
  if (!c) {
    log_.Error(fmt::format("Component type {} is abstract and cannot be added to \"{}\".", type.name(), go.name));
    return nullptr;
  }
  c->gameObject_ = &go;
  go.components_.emplace_back(c);
  ObjectsChanged();
  if (!go.building_ && !go.isTemplate_ && go.activeInHierarchy()) {
    Scope scope(*this);
    // Set before the hook: if OnCreate toggles the component or its object, the nested call must
    // not create it a second time.
    c->created_ = true;
    c->OnCreate();
    if (c->enabled_ && go.activeInHierarchy()) EnableHooks(*c);
  }
  return c;
}

// Leads to the passes by two ways: a component enabled for the first time queues for OnStart, and
// RunStarts lists it afterwards; one that has started goes straight back to its passes.
// enableCalled_ makes a repeated call do nothing.
void World::EnableHooks(Component& c) {
  if (c.enableCalled_ || c.destroyPending_) return;
  c.enableCalled_ = true;
  c.OnEnable();
  if (!c.enableCalled_) return;  // disabled again inside OnEnable
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      c.startSlot_ = startQueue_.size();
      startQueue_.push_back(&c);
    }
  } else {
    AddToPasses(c);
  }
}

void World::DisableHooks(Component& c) {
  if (!c.enableCalled_) return;
  // Flag and pass slots are cleared before OnDisable, so a component that enables itself again in
  // that hook is queued or listed afresh.
  c.enableCalled_ = false;
  RemoveFromPasses(c);
  c.OnDisable();
}

void World::CreateAndEnable(GameObject& go) {
  // Object by object, depth first: each component's OnCreate, then its OnEnable.
  if (!go.activeInHierarchy() || go.destroyPending_) return;
  go.created_ = true;
  const size_t n = go.components_.size();
  for (size_t i = 0; i < n && i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroyPending_) continue;
    if (!c->created_) {
      c->created_ = true;
      c->OnCreate();
    }
    if (c->enabled_ && go.activeInHierarchy()) EnableHooks(*c);
  }
  std::vector<Transform*> kids = go.transform_.children();
  for (Transform* k : kids) CreateAndEnable(k->gameObject());
}

std::vector<GameObject*> World::HierarchyOf(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    auto& kids = g->transform_.children();
    // Pushed in reverse so that the first child is popped first: a root with children A (holding
    // A1) and B gives root, A, A1, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return order;
}

void World::Activate(GameObject& root) {
  Scope scope(*this);
  // The whole tree is released before the first hook, so a hook that enables or adds a component
  // further down the active tree gets its hooks run at once.
  for (GameObject* g : HierarchyOf(root)) g->building_ = false;
  CreateAndEnable(root);
}

void World::OnComponentEnabledChanged(Component& c) {
  if (c.gameObject_->building_ || c.gameObject_->isTemplate_ || !c.gameObject_->activeInHierarchy()) return;
  Scope scope(*this);
  if (c.enabled_) {
    // Still false when an earlier component's hook enables this one before CreateAndEnable gets to
    // it; the flags then make that walk pass over it.
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    EnableHooks(c);
  } else {
    DisableHooks(c);
  }
}

void World::DeactivateHierarchy(GameObject& go) {
  DisableAll(go);
  // Children whose own flag is off were inactive already and are left alone.
  std::vector<Transform*> kids = go.transform_.children();
  for (Transform* k : kids)
    if (k->gameObject().activeSelf_) DeactivateHierarchy(k->gameObject());
}

void World::DisableAll(GameObject& go) {
  // By index: OnDisable may add components to the object (appended; they start disabled
  // here as the object is inactive) and a longer list may move in memory.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    DisableHooks(*c);
    scheduler_.StopAll(*c);
  }
}

void World::OnActiveChanged(GameObject& go) {
  if (go.building_ || go.isTemplate_) return;
  Scope scope(*this);
  // The effective state counts, not the object's own flag: an object switched on under an inactive
  // parent lands in the other branch, where DisableHooks finds nothing enabled.
  bool now = go.activeInHierarchy();
  if (now) {
    CreateAndEnable(go);
  } else {
    // go itself is walked whatever its own flag: SetActive(false) has cleared it already.
    DeactivateHierarchy(go);
  }
}

// ---- passes ------------------------------------------------------------------------------

void World::AddToPasses(Component& c) {
  for (size_t p = 0; p < kPassCount; ++p) {
    if (!c.type_->HasPass(static_cast<Pass>(p)) || c.passSlot_[p] >= 0) continue;
    auto& list = passes_[p];
    c.passSlot_[p] = static_cast<int32_t>(list.items.size());
    list.items.push_back(&c);
  }
}

void World::RemoveFromPasses(Component& c) {
  if (c.startQueued_) {  // disabled or destroyed before its first frame: forget the pending start
    startQueue_[c.startSlot_] = nullptr;
    c.startQueued_ = false;
  }
  for (size_t p = 0; p < kPassCount; ++p) {
    int32_t slot = c.passSlot_[p];
    if (slot < 0) continue;
    auto& list = passes_[p];
    // Nulled, not erased, because RunPass may be walking this list by index; Compact closes the
    // gap later.
    list.items[static_cast<size_t>(slot)] = nullptr;
    list.holes++;
    c.passSlot_[p] = -1;
  }
}

void World::Compact(PassList_& list) {
  if (list.holes == 0 || list.iterating) return;
  size_t w = 0;
  const size_t p = static_cast<size_t>(&list - passes_.data());
  for (size_t r = 0; r < list.items.size(); ++r) {
    Component* c = list.items[r];
    if (!c) continue;
    // Slots move with their entries: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1.
    c->passSlot_[p] = static_cast<int32_t>(w);
    list.items[w++] = c;
  }
  list.items.resize(w);
  list.holes = 0;
}

void World::RunPass(Pass p, void (Component::*hook)()) {
  auto& list = passes_[static_cast<size_t>(p)];
  // A counter, since a hook can start the same pass again; only the outermost run then compacts.
  list.iterating++;
  // Components enabled during the pass are appended and run from the next pass on.
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (c) (c->*hook)();
  }
  list.iterating--;
  Compact(list);
}

void World::RunGuiHooks() { RunPass(Pass::Gui, &Component::OnGui); }

void World::RunStarts() {
  if (startQueue_.empty()) return;
  // In place: OnStart may queue further components (appended, started next frame) and may
  // disable queued ones (their slots become null).
  const size_t n = startQueue_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startQueued_ = false;
    if (c->started_ || !c->enableCalled_ || c->destroyPending_) continue;
    // Set before OnStart, so that switching off and on inside it does not queue the component
    // again.
    c->started_ = true;
    c->OnStart();
    if (c->enableCalled_) AddToPasses(*c);
  }
  // Only entries added during the loop remain, and they need new slots for RemoveFromPasses: with
  // n = 2, the entry at 2 moves to 0.
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<long>(n));
  for (size_t i = 0; i < startQueue_.size(); ++i)
    if (startQueue_[i]) startQueue_[i]->startSlot_ = i;
}

// ---- frame -------------------------------------------------------------------------------

void World::Step(float dt) {
  Scope scope(*this);
  stepping_ = true;
  // A real frame of 0.5 s counts as 1/3 s, which bounds the fixed steps to catch up with after a
  // hitch.
  float frameDt = dt < 0 ? settings_.headlessFrameTime : std::min(dt, 1.0f / 3.0f);
  clock_.unscaledDeltaTime = frameDt;
  clock_.realtimeSinceStartup += frameDt;
  float scaled = frameDt * clock_.timeScale;
  clock_.frameCount++;
  clock_.frameTime += scaled;
  clock_.time = clock_.frameTime;
  clock_.frameDeltaTime = scaled;
  clock_.deltaTime = scaled;

  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameBegin();
  if (pendingScene_) CompleteSceneLoad();
  RunStarts();
  RunFixedSteps();
  // Fixed steps overwrote time and deltaTime, so the frame's own values are put back before the
  // per-frame hooks.
  clock_.time = clock_.frameTime;
  clock_.deltaTime = clock_.frameDeltaTime;
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnInput();
  RunPass(Pass::Update, &Component::OnUpdate);
  scheduler_.RunFrameWaits();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnAfterUpdate();
  RunPass(Pass::LateUpdate, &Component::OnLateUpdate);
  if (guiPasses) {
    bool guiDone = false;
    // The call stands left of ||, so every system's OnGui runs even after one has returned true.
    for (size_t si = 0; si < systemOrder_.size(); ++si) guiDone = systemOrder_[si]->OnGui() || guiDone;
    if (!guiDone) RunGuiHooks();
  }
  scheduler_.RunEndOfFrameWaits();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameEnd();
  ProcessDestroys();
  stepping_ = false;
  if (systemsUnsorted_) SortSystems();
}

void World::RunFixedSteps() {
  // Read once, so a hook that changes fixedDeltaTime affects later frames. With 0.02 and 1/60 s
  // frames the first frame runs no step (0.0167 < 0.02) and the second runs one, leaving fixedTime
  // at 0.02 and about 0.013 s carried over.
  const float fdt = clock_.fixedDeltaTime;
  int guard = 0;
  // Fixed steps catch up with the frame's game time (at most 50 per frame).
  while (clock_.fixedTime + fdt <= clock_.frameTime + 1e-9 && guard++ < 50) {
    clock_.fixedTime += fdt;
    clock_.time = clock_.fixedTime;
    clock_.deltaTime = fdt;
    clock_.inFixedStep = true;
    RunPass(Pass::FixedUpdate, &Component::OnFixedUpdate);
    scheduler_.RunFixedWaits();
    for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFixedStep(fdt);
    clock_.inFixedStep = false;
  }
  // At the limit the backlog is dropped, or it would pile up from frame to frame: at timeScale 4 a
  // 1/3 s frame wants 66 steps, runs 50, and fixedTime jumps to frameTime.
  if (guard >= 50) clock_.fixedTime = clock_.frameTime;
}

void World::StepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void World::Advance(float seconds) {
  // The small slack keeps rounding in the summed frame times from costing one frame more. Game
  // time has to grow for the loop to end, so timeScale must not stay at 0.
  double end = clock_.frameTime + seconds - 1e-6;
  while (clock_.frameTime < end && !quitRequested_) Step();
}

void World::Quit() {
  if (quitting_) return;
  Scope scope(*this);
  // Set first, so Quit() called from a hook returns at once; quitRequested_, which ends StepFrames
  // and Advance, follows after all hooks have run.
  quitting_ = true;
  // The components as they are now: a hook may add components or objects (they are not
  // asked) and may destroy others (those still pending are asked, freed ones are skipped).
  std::vector<std::pair<Component*, TokenPtr>> targets;
  for (GameObject* o : AllObjects())
    for (auto& c : o->components_)
      if (c->created_) targets.emplace_back(c.get(), c->lifeToken());
  blockedLoads_++;
  for (auto& [c, token] : targets)
    if (token.alive()) c->OnApplicationQuit();
  blockedLoads_--;
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnApplicationQuit();
  quitRequested_ = true;
}

// ---- lookups -----------------------------------------------------------------------------

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : objects_)
      if (o && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  if (slash == 0) {  // "/Root/Child": the leading slash only insists on a root
    nameOrPath = nameOrPath.substr(1);
    slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
      for (const auto& o : objects_)
        if (o && !o->transform_.parent() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
      return nullptr;
    }
  }
  // "A/B/C" splits into the root name "A" and "B/C", which is looked up below it; when that fails,
  // the next root named "A" is tried.
  std::string_view head = nameOrPath.substr(0, slash);
  std::string_view rest = nameOrPath.substr(slash + 1);
  for (const auto& o : objects_)
    if (o && !o->transform_.parent() && o->name == head) {
      Transform* t = o->transform_.Find(rest);
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

const std::vector<World::TypedComponent>& World::OfType(std::type_index type, void* (*cast)(Component*)) const {
  // A new entry has version 0 and objectsVersion_ starts at 1, so the first request builds the
  // list. The list returned stays current only until objects or components come or go.
  TypeList& list = typeLists_[type];
  if (list.version != objectsVersion_) {
    list.version = objectsVersion_;
    list.items.clear();
    for (const auto& o : objects_)
      if (o)
        for (const auto& c : o->components_)
          if (void* p = cast(c.get())) list.items.push_back({o.get(), p});
  }
  return list.items;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->transform_.parent()) out.push_back(o.get());
  return out;
}

}  // namespace gorrim
