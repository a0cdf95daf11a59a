#pragma once
// One running game instance: its objects, clock, random generator, log, scheduler and the
// platform systems (physics, navigation, input, network, ...) attached to it.
//
// Several worlds can live in one process. Engine facades that look static (time, input,
// the network mode) resolve through World::Current(), which Step() sets for its duration.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"

namespace gorrim {

struct Clock {
  double time = 0;       // game time of the current frame (fixed time inside a fixed step)
  double frameTime = 0;  // game time of the current frame
  double fixedTime = 0;  // game time of the last fixed step
  double realtimeSinceStartup = 0;
  float deltaTime = 0;  // frame time (fixed step length inside a fixed step)
  float frameDeltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// A platform service attached to a world. The world calls these hooks in frame order;
// systems run in ascending `order` within each hook.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int order() const { return 0; }
  virtual void OnFrameBegin() {}
  // After the fixed hooks and fixed-step routines: step physics and report contacts.
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnInput() {}
  // After per-frame hooks and routines: navigation agents, animation.
  virtual void OnAfterUpdate() {}
  // Return true when the system ran the GUI passes itself (World::RunGuiHooks).
  virtual bool OnGui() { return false; }
  virtual void OnFrameEnd() {}
  // Before the objects of the old scene are destroyed, and after the new one is built.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneBuilt() {}
  // An object is about to be freed (after its components' OnDestroy).
  virtual void OnObjectDestroyed(GameObject&) {}
  // The program is asked to quit (after the components' OnApplicationQuit).
  virtual void OnApplicationQuit() {}
};

// Where scenes and templates come from (the content loader implements it).
class SceneProvider {
 public:
  virtual ~SceneProvider() = default;
  // Builds the scene's objects into `world` (held back from hooks). Returns false with an
  // error and leaves the world unchanged when the scene is missing or invalid.
  virtual bool BuildScene(World& world, std::string_view name, std::vector<GameObject*>& roots, std::string& error) = 0;
  // Build index of a scene name, or -1.
  virtual int BuildIndexOf(std::string_view name) const = 0;
  // Scene name at a build index, or empty.
  virtual std::string SceneAt(int index) const = 0;
  virtual int SceneCount() const = 0;
  // The template of that name (loaded on first use), or null with an error.
  virtual GameObject* Template(World& world, std::string_view name, std::string& error) = 0;
};

struct WorldSettings {
  bool headless = true;
  float headlessFrameTime = 1.0f / 60.0f;
  float fixedDeltaTime = 0.02f;
  uint64_t seed = 1;
  std::string name;  // prefix of console log lines ("host", "client1"); empty for none
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;

  // The world whose step (or scope) is running on this thread, or null.
  static World* Current();
  // Makes a world current for a block (tests, loaders, tools).
  class Scope {
   public:
    explicit Scope(World& w);
    ~Scope();
    Scope(const Scope&) = delete;

   private:
    World* previous_;
  };

  const WorldSettings& settings() const { return settings_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  float time() const { return static_cast<float>(clock_.time); }
  float deltaTime() const { return clock_.deltaTime; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Scheduler& scheduler() { return scheduler_; }

  // Target frame rate of the windowed runner; -1 for unlimited.
  int targetFrameRate = -1;
  // Whether a frame runs its GUI passes: the systems' OnGui (the immediate-mode passes, the
  // retained UI's drawing) and the components' OnGui hooks. A world that nobody looks at
  // and that takes no pointer or key input (a dedicated host) may turn them off: its
  // frames then record nothing to draw, and what OnGui hooks would do does not happen.
  bool guiPasses = true;

  // --- stepping ---
  // Runs one frame. `dt` < 0 uses the headless frame time; a windowed runner passes real
  // time, capped at 1/3 s.
  void Step(float dt = -1.0f);
  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of game time have passed.
  void Advance(float seconds);
  // Asks the program to quit: OnApplicationQuit hooks run at once, the runner then stops.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  bool isQuitting() const { return quitting_; }
  // True while the world itself is being destroyed: services and components may skip work
  // whose result nobody will see (contact exits, dead bodies left behind).
  bool tearingDown() const { return tearingDown_; }

  // --- objects ---
  // A new active object at the origin (under `parent` when given); hooks of components added
  // to it run as they are added.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Object created for a loader or copier: components' hooks wait for Activate().
  GameObject& CreateObjectHeld(std::string name, Transform* parent = nullptr);
  // Runs the held-back hooks (OnCreate, OnEnable) of a held hierarchy.
  void Activate(GameObject& root);
  // Copies a hierarchy: the copy of the root is named "<name>(Clone)", every reference that
  // pointed inside the original points at the matching part of the copy.
  GameObject& Instantiate(const GameObject& original, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                          Transform* parent = nullptr);
  // Copies the named template; null (with a log line) when it is missing.
  GameObject* Instantiate(std::string_view templateName, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
  GameObject* Template(std::string_view name);
  // The same without the log line: null with the reason in `error`.
  GameObject* Template(std::string_view name, std::string& error);
  // A template root whose hierarchy the loader is still building is not handed out (a copy
  // of it inside itself would never end).
  void SetTemplateLoading(GameObject& templateRoot, bool loading);
  // Copies a hierarchy for a loader: no "(Clone)" suffix, hooks held back until Activate().
  // With `asTemplate` the copy becomes part of a template instead.
  GameObject& CopyHeld(const GameObject& original, Transform* parent = nullptr, bool asTemplate = false);
  // Frees a held or template hierarchy that never ran hooks (a refused load).
  void DiscardUnactivated(GameObject& root);
  GameObject& CreateTemplateObject(std::string name, Transform* parent = nullptr);

  // Destroys at the end of the frame (after `delay` seconds when given).
  void Destroy(GameObject* obj, float delay = 0.0f);
  void Destroy(Component* c);
  // Marks the root of `obj`'s hierarchy to survive scene loads.
  void DontDestroyOnLoad(GameObject& obj);

  // --- lookups (active scene objects, in creation order) ---
  // By name, or by a path "Root/Child/Leaf" from a root.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The components of a type are found from a list kept per type, made by one walk of every
  // component and made again only after objects or components came or went; activity is
  // looked at on each call.
  template <class T>
  T* FindObjectOfType() const {
    for (const TypedComponent& t : OfType(typeid(T), &CastTo<T>))
      if (!t.object->isTemplate_ && t.object->activeInHierarchy()) return static_cast<T*>(t.component);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    FindObjectsOfType(out);
    return out;
  }
  // The same into `out`, emptied first: a caller that keeps `out` from frame to frame
  // allocates nothing once it has room for them all.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    out.clear();
    for (const TypedComponent& t : OfType(typeid(T), &CastTo<T>))
      if (!t.object->isTemplate_ && t.object->activeInHierarchy()) out.push_back(static_cast<T*>(t.component));
  }
  // Every live scene object (active or not), in creation order.
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;
  // Sends a named message to every active scene object.
  template <class A>
  void BroadcastToAll(const MessageName& message, const A& arg) {
    for (GameObject* o : AllObjects())
      if (o->activeInHierarchy()) o->SendMessage(message, arg);
  }
  void BroadcastToAll(const MessageName& message) {
    for (GameObject* o : AllObjects())
      if (o->activeInHierarchy()) o->SendMessage(message);
  }

  // --- scenes ---
  void SetSceneProvider(std::unique_ptr<SceneProvider> p) { provider_ = std::move(p); }
  SceneProvider* sceneProvider() const { return provider_.get(); }
  // Requests a load; it completes at the start of the next frame. A later request in the
  // same frame replaces an earlier one.
  void LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Loads now (tests, the runner's first scene). Returns false and keeps the current scene
  // when the scene cannot be built. Called from a hook (inside a frame, while objects are
  // destroyed or the program quits) it loads at the start of the next frame instead, with a
  // warning, and returns false.
  bool LoadSceneNow(std::string_view name);
  const std::string& activeSceneName() const { return sceneName_; }
  // Scene loads completed in this world (0 while the first scene is being built).
  int scenesLoaded() const { return scenesLoaded_; }
  int activeSceneBuildIndex() const;
  bool loadPending() const { return pendingScene_.has_value(); }
  // Called after every completed load, after the components' OnSceneLoaded.
  void AddSceneLoadedCallback(std::function<void(const std::string&)> cb) { sceneLoadedCallbacks_.push_back(std::move(cb)); }

  // --- systems ---
  template <class S>
  S& system() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto sys = std::make_unique<S>(*this);
    S& ref = *sys;
    AddSystem(std::type_index(typeid(S)), std::move(sys));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  template <class S>
  void setSystem(std::unique_ptr<S> s) {
    AddSystem(std::type_index(typeid(S)), std::move(s));
  }

  // Runs OnGui of every component that has it (one GUI pass).
  void RunGuiHooks();
  // Components currently in a pass (null slots are removed ones).
  const std::vector<Component*>& PassList(Pass p) const { return passes_[static_cast<size_t>(p)].items; }

  // --- changed Transforms ---
  // Once a system asks for it, the world lists every Transform whose local values or parent
  // change, and every object whose layer changes (its Transform), once each until the list
  // is cleared: a system that mirrors poses then visits only what changed, not every object.
  void WatchTransforms() { watchTransforms_ = true; }
  // The listed Transforms; a slot is null when its object was destroyed since.
  const std::vector<Transform*>& changedTransforms() const { return changedTransforms_; }
  void ClearChangedTransforms();

  // --- used by Component and GameObject ---
  void OnComponentEnabledChanged(Component& c);
  void OnActiveChanged(GameObject& go);
  Component* AddComponentTo(GameObject& go, const TypeDescriptor& type);

 private:
  struct PassList_ {
    std::vector<Component*> items;
    size_t holes = 0;
    int iterating = 0;
  };
  void AddSystem(std::type_index key, std::unique_ptr<WorldSystem> s);
  void SortSystems();
  void RunPass(Pass p, void (Component::*hook)());
  void AddToPasses(Component& c);
  void RemoveFromPasses(Component& c);
  void Compact(PassList_& list);
  void RunStarts();
  void RunFixedSteps();
  void CompleteSceneLoad();
  void ProcessDestroys();
  void DestroyNow(GameObject& root);
  void DestroyComponentNow(Component& c);
  void CreateAndEnable(GameObject& go);
  void DisableAll(GameObject& go);
  void EnableHooks(Component& c);
  void DisableHooks(Component& c);
  void DeactivateHierarchy(GameObject& go);
  // `root` and everything below it, parents before children (depth first, children in order).
  static std::vector<GameObject*> HierarchyOf(GameObject& root);
  GameObject& NewObject(std::string name, Transform* parent, bool held, bool isTemplate);
  GameObject& CloneHierarchy(const GameObject& src, Transform* parent, RemapTable& table, std::vector<GameObject*>& made,
                             bool asTemplate = false);
  void UnloadSceneObjects();
  void CompactObjects();

  // The per-type lists behind FindObjectsOfType. Every change to the object list or to an
  // object's components calls ObjectsChanged(), which outdates all of them.
  struct TypedComponent {
    GameObject* object;
    void* component;  // a T* of the list's type
  };
  struct TypeList {
    uint64_t version = 0;
    std::vector<TypedComponent> items;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  const std::vector<TypedComponent>& OfType(std::type_index type, void* (*cast)(Component*)) const;
  void ObjectsChanged() { ++objectsVersion_; }

  WorldSettings settings_;
  Clock clock_;
  Random random_;
  Log log_;
  Scheduler scheduler_;
  // Before the objects: destroyed objects take themselves off the list.
  std::vector<Transform*> changedTransforms_;
  bool watchTransforms_ = false;
  friend class Transform;
  friend class GameObject;
  std::vector<std::unique_ptr<GameObject>> objects_;  // scene objects; null slots are freed
  std::vector<std::unique_ptr<GameObject>> templates_;
  size_t objectHoles_ = 0;
  uint64_t objectsVersion_ = 1;
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  uint64_t nextSerial_ = 1;
  std::array<PassList_, kPassCount> passes_;
  std::vector<Component*> startQueue_;
  struct PendingDestroy {
    Object* target;
    TokenPtr token;
    bool isObject;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::unique_ptr<SceneProvider> provider_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  int scenesLoaded_ = 0;
  std::vector<std::function<void(const std::string&)>> sceneLoadedCallbacks_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;
  double fixedAccumulatorTime_ = 0;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool tearingDown_ = false;
  bool stepping_ = false;
  bool completingLoad_ = false;  // the frame's own scene load is running
  int blockedLoads_ = 0;         // > 0 while objects are destroyed or quit hooks run
  bool systemsUnsorted_ = false;
};

// Engine facades that resolve through the current world.
namespace Time {
inline const Clock& clock() { return World::Current()->clock(); }
inline float time() { return World::Current()->time(); }
inline float deltaTime() { return World::Current()->deltaTime(); }
inline float fixedDeltaTime() { return World::Current()->clock().fixedDeltaTime; }
inline uint64_t frameCount() { return World::Current()->clock().frameCount; }
}  // namespace Time

}  // namespace gorrim
