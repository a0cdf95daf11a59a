#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the world calls it:
//   OnCreate        once, when the object is created, loaded or first activated
//   OnEnable        each time the component becomes enabled on an active object
//   OnStart         once, at the start of the frame after creation, before the first update
//   OnFixedUpdate   every fixed step (0.02 s by default)
//   OnUpdate        every frame
//   OnLateUpdate    every frame, after routines, navigation and animation
//   OnGui           every GUI pass (there may be several per frame)
//   OnTrigger*/OnCollision*  after each physics step, for contacts of the object's colliders
//   OnSceneLoaded   after a scene has finished loading, with its name
//   OnDisable       when disabled, deactivated or about to be destroyed
//   OnDestroy       once, when destroyed (end of frame, or scene unload)
//   OnApplicationQuit when the program is asked to quit
// A class takes part in the per-frame, fixed, late, GUI and after-load passes only when it
// overrides the matching hook; an idle component costs nothing in those passes.
//
// Inside any hook a component may add components and objects, destroy (at the end of the
// frame) and ask for scene loads: the world never walks a list that a hook can change.
// Components cannot be added to an object that is being destroyed (refused with a log line,
// null returned), and LoadSceneNow from a hook loads at the start of the next frame.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace gorrim {

class GameObject;
class Transform;
class World;
class TypeDescriptor;
class Collider;
struct Collision;

enum class Pass : uint8_t { Update, FixedUpdate, LateUpdate, Gui, SceneLoaded, Count };
constexpr size_t kPassCount = static_cast<size_t>(Pass::Count);

class Component : public Object {
 public:
  Component() { passSlot_.fill(-1); }
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const TypeDescriptor& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy, and not a template part.
  bool isActiveAndEnabled() const;

  // --- routines (see Routine.h) ---
  RoutineHandle StartRoutine(Routine r);
  // Starts the routine registered under `name`; logs an error and returns an empty handle
  // when the type has none.
  RoutineHandle StartRoutine(Name name);
  void StopRoutine(RoutineHandle& h);  // also clears the handle
  void StopRoutine(Name name);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle h) const;

  // --- delayed calls of a registered method by name ---
  void Invoke(Name method, float delay);
  void InvokeRepeating(Name method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(Name method);
  bool IsInvoking(Name method) const;
  bool IsInvoking() const;

  // --- lifecycle hooks ---
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnGui() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnSceneLoaded(std::string_view /*sceneName*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  friend class TypeRegistry;
  friend class TypeDescriptor;
  GameObject* gameObject_ = nullptr;
  const TypeDescriptor* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate ran
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;       // OnStart ran
  bool startQueued_ = false;
  bool destroyPending_ = false;
  std::array<int32_t, kPassCount> passSlot_;
  size_t startSlot_ = 0;                 // index in the world's start queue while startQueued_
  std::vector<RoutineHandle> routines_;  // started and maybe still live
  friend class Scheduler;
};

}  // namespace gorrim
