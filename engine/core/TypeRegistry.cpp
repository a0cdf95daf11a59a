/*
 * Stores component type descriptors and the remote-call declarations they share, and answers
 * lookups by name or hash. A new descriptor starts with copies of its base's tables, which the
 * builder then extends or overrides, so a lookup searches one flat list without climbing to the
 * base. A base must therefore be fully registered before its derived types: entries added to it
 * later do not reach their copies.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

Component* TypeDescriptor::Create() const {
  // Abstract types are registered without a factory and yield null. The factory only runs new T(),
  // so the link to the descriptor is set here.
  if (!factory_) return nullptr;
  Component* c = factory_();
  c->type_ = this;
  return c;
}

// Inherited fields are in the list too; TypeBuilder::Field relies on this to skip a name the base
// already has.
const FieldBase* TypeDescriptor::FindField(std::string_view name) const {
  for (const FieldBase* f : allFields_)
    if (f->name() == name) return f;
  return nullptr;
}

const RoutineInfo* TypeDescriptor::FindRoutine(uint64_t hash) const {
  for (const auto& r : routines_)
    if (r.hash == hash) return &r;
  return nullptr;
}
const MethodInfo* TypeDescriptor::FindMethod(uint64_t hash) const {
  for (const auto& r : methods_)
    if (r.hash == hash) return &r;
  return nullptr;
}
const RpcInfo* TypeDescriptor::FindRpc(uint64_t hash) const {
  for (const auto& r : rpcs_)
    if (r.hash == hash) return &r;
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

TypeDescriptor& TypeRegistry::Add(std::string name, const TypeDescriptor* base, Component* (*factory)(), uint32_t passMask) {
  auto d = std::make_unique<TypeDescriptor>();
  d->name_ = name;
  d->base_ = base;
  d->factory_ = factory;
  d->passMask_ = passMask;
  if (base) {
    // These pointers refer to fields owned by the base descriptor, which the registry keeps alive.
    d->allFields_ = base->allFields_;
    d->messages_ = base->messages_;
    d->routines_ = base->routines_;
    d->methods_ = base->methods_;
    d->rpcs_ = base->rpcs_;
  }
  // Taken before d is moved from. The descriptor stays at its heap address when types_ grows,
  // which byName_ and TypeSlot depend on.
  TypeDescriptor& ref = *d;
  assert(!byName_.count(name) && "two component types share one name");
  byName_[name] = &ref;
  types_.push_back(std::move(d));
  return ref;
}

const TypeDescriptor* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeDescriptor*> TypeRegistry::All() const {
  std::vector<const TypeDescriptor*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

const TypeRegistry::DeclaredCall* TypeRegistry::FindCall(uint64_t hash) const {
  auto it = calls_.find(hash);
  return it == calls_.end() ? nullptr : &it->second;
}

std::vector<const TypeRegistry::DeclaredCall*> TypeRegistry::Calls() const {
  std::vector<const DeclaredCall*> out;
  for (const auto& [hash, call] : calls_) out.push_back(&call);
  // The hash map's order is unspecified; sorting by name makes the listing repeatable.
  std::sort(out.begin(), out.end(), [](const DeclaredCall* a, const DeclaredCall* b) { return a->name < b->name; });
  return out;
}

namespace {
const char* FromText(RpcFrom from) {
  switch (from) {
    case RpcFrom::Host: return "RpcFrom::Host";
    case RpcFrom::Authority: return "RpcFrom::Authority";
    case RpcFrom::Any: return "RpcFrom::Any";
  }
  return "?";
}
std::string RulesText(RpcFrom from, RpcDelivery delivery) {
  return fmt::format("{}, {}", FromText(from),
                     delivery == RpcDelivery::State()   ? "RpcDelivery::State()"
                     : delivery == RpcDelivery::Event() ? "RpcDelivery::Event()"
                                                        : "another delivery");
}
}  // namespace

void TypeRegistry::DeclareCall(Name name, RpcFrom from, RpcDelivery delivery, const std::string& typeName) {
  // An existing entry is left untouched, so later handlers are compared with the first
  // declaration.
  auto [it, fresh] = calls_.try_emplace(name.hash, DeclaredCall{std::string(name.text), from, delivery, typeName});
  if (fresh) return;
  const DeclaredCall& known = it->second;
  if (known.name != name.text)
    detail::RefuseRegistration(fmt::format("remote calls \"{}\" ({}) and \"{}\" ({}) share one hash; rename one of them",
                                           known.name, known.firstType, name.text, typeName));
  // A repeat with equal rules passes, so several types can handle one call. RpcFrom::Host first
  // and RpcFrom::Any later stops the program.
  if (known.from != from || known.delivery != delivery)
    detail::RefuseRegistration(fmt::format(
        "remote call \"{}\" is declared with {} for {} but with {} for {}; declare it once and register every handler "
        "with that declaration",
        known.name, RulesText(known.from, known.delivery), known.firstType, RulesText(from, delivery), typeName));
}

namespace detail {
void DeclareCall(Name name, RpcFrom from, RpcDelivery delivery, const std::string& typeName) {
  TypeRegistry::Global().DeclareCall(name, from, delivery, typeName);
}

void RefuseRegistration(const std::string& why) {
  std::fprintf(stderr, "Type registry: %s\n", why.c_str());
  // abort() need not flush streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

// The thunks call this in place of the handler: a mismatched call is logged and dropped, and the
// program goes on.
void ReportMessageMismatch(Component& c, const char* what) {
  c.world().log().Error(fmt::format("{} on \"{}\": {}", c.type().name(), c.gameObject().name, what));
}
}  // namespace detail

}  // namespace gorrim
