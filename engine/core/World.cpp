#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace gorrim {

namespace {
thread_local World* t_current = nullptr;
}

World* World::Current() { return t_current; }

World::Scope::Scope(World& w) : previous_(t_current) { t_current = &w; }
World::Scope::~Scope() { t_current = previous_; }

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
  // Systems go before the templates' memory: they may hold handles but never touch them.
  for (auto& t : templates_) t.reset();
  systemOrder_.clear();
  systems_.clear();
}

void World::AddSystem(std::type_index key, std::unique_ptr<WorldSystem> s) {
  WorldSystem* raw = s.get();
  auto it = systems_.find(key);
  if (it != systems_.end()) {
    systemOrder_.erase(std::remove(systemOrder_.begin(), systemOrder_.end(), it->second.get()), systemOrder_.end());
    it->second = std::move(s);
  } else {
    systems_.emplace(key, std::move(s));
  }
  systemOrder_.push_back(raw);
  // A system created inside a step (by a hook) joins at the end until the step is over, so
  // that the loops over the systems neither skip nor repeat one.
  if (stepping_)
    systemsUnsorted_ = true;
  else
    SortSystems();
}

void World::SortSystems() {
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(), [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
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
  return ref;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  GameObject& go = NewObject(std::move(name), parent, false, parent && parent->gameObject().isTemplate_);
  if (!go.isTemplate_ && go.activeInHierarchy()) go.created_ = true;
  return go;
}

GameObject& World::CreateObjectHeld(std::string name, Transform* parent) { return NewObject(std::move(name), parent, true, false); }

GameObject& World::CreateTemplateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false, true); }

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
  if (!go.building_ && !go.isTemplate_ && go.activeInHierarchy()) {
    Scope scope(*this);
    c->created_ = true;
    c->OnCreate();
    if (c->enabled_ && go.activeInHierarchy()) EnableHooks(*c);
  }
  return c;
}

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

void World::Activate(GameObject& root) {
  Scope scope(*this);
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->building_ = false;
    for (Transform* k : g->transform_.children()) stack.push_back(&k->gameObject());
  }
  CreateAndEnable(root);
}

void World::OnComponentEnabledChanged(Component& c) {
  if (c.gameObject_->building_ || c.gameObject_->isTemplate_ || !c.gameObject_->activeInHierarchy()) return;
  Scope scope(*this);
  if (c.enabled_) {
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    EnableHooks(c);
  } else {
    DisableHooks(c);
  }
}

void World::SetHierarchyActive(GameObject& go, bool nowActive) {
  // Only objects whose own flag lets the change through are affected.
  if (!go.activeSelf_) return;
  if (nowActive) {
    CreateAndEnable(go);
    return;
  }
  DisableAll(go);
  std::vector<Transform*> kids = go.transform_.children();
  for (Transform* k : kids) SetHierarchyActive(k->gameObject(), false);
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
  bool now = go.activeInHierarchy();
  if (now) {
    CreateAndEnable(go);
  } else {
    // go.activeSelf_ is already false: walk it explicitly.
    DisableAll(go);
    std::vector<Transform*> kids = go.transform_.children();
    for (Transform* k : kids) SetHierarchyActive(k->gameObject(), false);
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
    c->passSlot_[p] = static_cast<int32_t>(w);
    list.items[w++] = c;
  }
  list.items.resize(w);
  list.holes = 0;
}

void World::RunPass(Pass p, void (Component::*hook)()) {
  auto& list = passes_[static_cast<size_t>(p)];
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
    c->started_ = true;
    c->OnStart();
    if (c->enableCalled_) AddToPasses(*c);
  }
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<long>(n));
  for (size_t i = 0; i < startQueue_.size(); ++i)
    if (startQueue_[i]) startQueue_[i]->startSlot_ = i;
}

// ---- frame -------------------------------------------------------------------------------

void World::Step(float dt) {
  Scope scope(*this);
  stepping_ = true;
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
  clock_.time = clock_.frameTime;
  clock_.deltaTime = clock_.frameDeltaTime;
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnInput();
  RunPass(Pass::Update, &Component::OnUpdate);
  scheduler_.RunFrameWaits();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnAfterUpdate();
  RunPass(Pass::LateUpdate, &Component::OnLateUpdate);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnRender();
  bool guiDone = false;
  for (size_t si = 0; si < systemOrder_.size(); ++si) guiDone = systemOrder_[si]->OnGui() || guiDone;
  if (!guiDone) RunGuiHooks();
  scheduler_.RunEndOfFrameWaits();
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnFrameEnd();
  ProcessDestroys();
  stepping_ = false;
  if (systemsUnsorted_) SortSystems();
}

void World::RunFixedSteps() {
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
  if (guard >= 50) clock_.fixedTime = clock_.frameTime;
}

void World::StepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void World::Advance(float seconds) {
  double end = clock_.frameTime + seconds - 1e-6;
  while (clock_.frameTime < end && !quitRequested_) Step();
}

void World::Quit() {
  if (quitting_) return;
  Scope scope(*this);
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

// ---- destruction -------------------------------------------------------------------------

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
    if (d.isObject)
      DestroyNow(*static_cast<GameObject*>(d.target));
    else
      DestroyComponentNow(*static_cast<Component*>(d.target));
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
      break;
    }
}

void World::DestroyNow(GameObject& root) {
  if (root.destroying_) return;  // asked again from one of its own hooks
  Scope scope(*this);
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    g->destroyPending_ = true;
    g->destroying_ = true;
    auto& kids = g->transform_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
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
  CompactObjects();
}

void World::CompactObjects() {
  if (tearingDown_ || objectHoles_ <= 64 || objectHoles_ * 2 <= objects_.size()) return;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  objectHoles_ = 0;
}

void World::DontDestroyOnLoad(GameObject& obj) {
  Transform& r = obj.transform_.root();
  r.gameObject().persistent_ = true;
}

// ---- copying -----------------------------------------------------------------------------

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
    if (c->destroyPending_) continue;
    Component* copy = c->type().Create();
    if (!copy) continue;
    copy->gameObject_ = &dst;
    copy->enabled_ = c->enabled_;
    for (const FieldBase* f : c->type().fields()) f->Copy(copy, c.get());
    dst.components_.emplace_back(copy);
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
  if (!position && !rotation && !parent && !original.isTemplate_) {
    root.transform_.SetPosition(original.transform_.position());
    root.transform_.SetRotation(original.transform_.rotation());
  }
  if (position) root.transform_.SetPosition(*position);
  if (rotation) root.transform_.SetRotation(*rotation);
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
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    for (Transform* k : g->transform_.children()) stack.push_back(&k->gameObject());
  }
  root.transform_.SetParent(nullptr, false);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_) {
      assert(!c->created_ && "discarding a hierarchy whose hooks ran");
      RemoveFromPasses(*c);
    }
    g->components_.clear();
    const bool isTemplate = g->isTemplate_;
    (isTemplate ? templates_ : objects_)[g->slot_].reset();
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

// ---- scenes ------------------------------------------------------------------------------

void World::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

bool World::LoadScene(int buildIndex) {
  if (!provider_) return false;
  std::string name = provider_->SceneAt(buildIndex);
  if (name.empty()) {
    log_.Error(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scenes.", buildIndex,
                           provider_->SceneCount()));
    return false;
  }
  LoadScene(name);
  return true;
}

int World::activeSceneBuildIndex() const { return provider_ ? provider_->BuildIndexOf(sceneName_) : -1; }

void World::UnloadSceneObjects() {
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnSceneUnloading();
  std::vector<std::pair<GameObject*, TokenPtr>> roots;
  for (GameObject* root : RootObjects()) roots.emplace_back(root, root->lifeToken());
  for (auto& [root, token] : roots)
    if (token.alive() && !root->persistent_ && !root->transform_.parent()) DestroyNow(*root);
}

bool World::LoadSceneNow(std::string_view name) {
  if (blockedLoads_ > 0 || (stepping_ && !completingLoad_)) {
    // Asked for from a hook: building and unloading now would free objects under the hooks
    // still running. The load completes at the start of the next frame instead.
    log_.Warning(fmt::format("Scene '{}' is loaded at the start of the next frame: LoadSceneNow was called from a hook.", name));
    pendingScene_ = std::string(name);
    return false;
  }
  Scope scope(*this);
  if (!provider_) {
    log_.Error(fmt::format("Scene '{}' couldn't be loaded: no content is attached to this world.", name));
    return false;
  }
  std::vector<GameObject*> roots;
  std::string error;
  // Build first: a scene that fails to build leaves the current one untouched.
  if (!provider_->BuildScene(*this, name, roots, error)) {
    log_.Error(error);
    return false;
  }
  // The new objects exist already; unloading must spare them.
  std::vector<bool> keep;
  for (GameObject* r : roots) {
    keep.push_back(r->persistent_);
    r->persistent_ = true;
  }
  UnloadSceneObjects();
  for (size_t i = 0; i < roots.size(); ++i) roots[i]->persistent_ = keep[i];
  sceneName_ = std::string(name);
  for (size_t si = 0; si < systemOrder_.size(); ++si) systemOrder_[si]->OnSceneBuilt();
  for (GameObject* r : roots)
    if (r->alive()) Activate(*r);
  // After-load step: every live component that wants it, then the callbacks.
  {
    auto& list = passes_[static_cast<size_t>(Pass::SceneLoaded)];
    std::vector<Component*> targets;
    for (GameObject* o : AllObjects())
      for (auto& c : o->components_)
        if (c->type_->HasPass(Pass::SceneLoaded) && c->created_ && c->isActiveAndEnabled()) targets.push_back(c.get());
    (void)list;
    std::vector<TokenPtr> tokens;
    for (Component* c : targets) tokens.push_back(c->lifeToken());
    for (size_t i = 0; i < targets.size(); ++i)
      if (tokens[i].alive()) targets[i]->OnSceneLoaded(sceneName_);
  }
  ++scenesLoaded_;
  for (auto& cb : sceneLoadedCallbacks_) cb(sceneName_);
  return true;
}

void World::CompleteSceneLoad() {
  std::string name = std::move(*pendingScene_);
  pendingScene_.reset();
  completingLoad_ = true;
  LoadSceneNow(name);
  completingLoad_ = false;
}

}  // namespace gorrim
