/*
 * Gives a component its object's transform and world, and forwards enabling, routines and delayed
 * calls to that world. The way there leads through gameObject_, so the component must belong to an
 * object first. Routines and delayed calls are held by the world's scheduler, which is given the
 * component and, for named ones, the name or its hash.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool on) {
  // Setting the same value again returns here, so the world hears of real changes alone; the flag
  // is set before the call, so the world sees the new state.
  if (enabled_ == on) return;
  enabled_ = on;
  world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine r) {
  // Asks for an active object, not an enabled component: a disabled component on an active object
  // can still start a routine.
  if (!gameObject_->activeInHierarchy()) {
    world().log().Error(fmt::format("Routine of {} couldn't be started because the object \"{}\" is inactive.", type().name(),
                                    gameObject_->name));
    return {};
  }
  return world().scheduler().Start(*this, std::move(r));
}

RoutineHandle Component::StartRoutine(Name name) {
  const RoutineInfo* info = type().FindRoutine(name.hash);
  if (!info) {
    world().log().Error(fmt::format("{} has no routine named \"{}\".", type().name(), name.text));
    return {};
  }
  if (!gameObject_->activeInHierarchy()) {
    world().log().Error(
        fmt::format("Routine {} couldn't be started because the object \"{}\" is inactive.", name.text, gameObject_->name));
    return {};
  }
  // The hash goes along so that StopRoutine(Name), which passes the same hash, can pick out this
  // routine.
  return world().scheduler().Start(*this, info->fn(*this), name.hash);
}

void Component::StopRoutine(RoutineHandle& h) {
  world().scheduler().Stop(h);
  h = {};
}

void Component::StopRoutine(Name name) { world().scheduler().StopAll(*this, name.hash); }
void Component::StopAllRoutines() { world().scheduler().StopAll(*this); }
bool Component::IsRunning(RoutineHandle h) const { return world().scheduler().IsRunning(h); }

// The rate of -1 stands for a single call; InvokeRepeating passes the caller's rate.
void Component::Invoke(Name method, float delay) { world().scheduler().Invoke(*this, method, delay, -1.0f); }
void Component::InvokeRepeating(Name method, float delay, float rate) { world().scheduler().Invoke(*this, method, delay, rate); }
void Component::CancelInvoke() { world().scheduler().CancelInvoke(*this); }
void Component::CancelInvoke(Name method) { world().scheduler().CancelInvoke(*this, method.hash); }
bool Component::IsInvoking(Name method) const { return world().scheduler().IsInvoking(*this, method.hash); }
bool Component::IsInvoking() const { return world().scheduler().IsInvoking(*this); }

}  // namespace gorrim
