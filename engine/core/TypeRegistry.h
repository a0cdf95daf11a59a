#pragma once
// Component type registry.
//
// Every component class registers one descriptor: its name as content files spell it, its
// base class, a factory, its tunable fields, and the operations reached by name: named-message
// handlers, routines started by name, methods for delayed calls and UI bindings, and remote-call
// handlers with their argument types and who may send them.
//
//   TypeRegistry::Global().Register<DoorFrame>("DoorFrame")
//       .Field("Cooldown", &DoorFrame::Cooldown)
//       .Message<&DoorFrame::Pickup>(kPickup)
//       .Rpc<&DoorFrame::accessDoor>(kAccessDoor);
//
// Messages and remote calls are registered through their declarations (MessageName.h,
// RemoteCall.h), never by a string, so a misspelt name fails to compile. A remote call's
// declaration carries its sender rule (RpcFrom) and delivery (RpcDelivery); its registration
// adds, for calls a client may send, the host's check of what the call would change (an
// optional member function run on the host before the call is relayed, buffered or run; it
// returns null to accept or a fixed reason to refuse):
//
//       .Rpc<&CharacterSystem::receiveTransform, &CharacterSystem::CheckTransform>(kUpdateTransform)
//
// Registration is explicit: each subsystem has one Register...() function called at start-up.
// Registering a type twice is harmless (the second call returns the existing descriptor).
// Registration refuses, with a message on stderr that names both sides, and stops the program:
// two names that share one hash, and one remote call declared twice with different rules.
#include <cassert>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Message.h"
#include "engine/core/MessageName.h"
#include "engine/core/Name.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Value.h"

namespace gorrim {

// What a remote-call handler may learn about the call (its optional last parameter).
struct MessageInfo {
  int sender = 0;        // peer number of the sender; 0 is the host (and the offline player)
  double timestamp = 0;  // sender's clock when sent
  bool local = true;     // delivered locally, not over the network
  uint8_t target = 2;    // how the sender addressed it: an RpcTarget value, or 5 for one peer
  bool toServer() const { return target == 0; }
};

struct MessageHandlerInfo {
  uint64_t hash;
  std::string name;
  void (*fn)(Component&, const MessageArg&);
};
struct RoutineInfo {
  uint64_t hash;
  std::string name;
  Routine (*fn)(Component&);
};
struct MethodInfo {
  uint64_t hash;
  std::string name;
  ValueType arg;  // None for a method without parameters
  void (*fn)(Component&, const Value&);
};
struct RpcInfo {
  uint64_t hash;
  std::string name;
  RpcFrom from;
  std::vector<ValueType> params;
  bool takesInfo;
  void (*fn)(Component&, std::span<const Value>, const MessageInfo&);
  RpcDelivery delivery;
  // The host's check of a client's call (null: the sender rule is the whole check). Called
  // with arguments already matching `params`; returns null to accept, or a fixed reason.
  const char* (*check)(Component&, std::span<const Value>, const MessageInfo&) = nullptr;
};

class TypeDescriptor {
 public:
  const std::string& name() const { return name_; }
  const TypeDescriptor* base() const { return base_; }
  bool IsA(const TypeDescriptor* other) const {
    for (auto* t = this; t; t = t->base_)
      if (t == other) return true;
    return false;
  }
  Component* Create() const;
  bool HasPass(Pass p) const { return (passMask_ >> static_cast<unsigned>(p)) & 1u; }
  // The class (or a base) overrides a trigger hook, or a collision hook: physics reports
  // contacts only to objects that carry a component listening for their kind.
  bool HasTriggerHooks() const { return triggerHooks_; }
  bool HasCollisionHooks() const { return collisionHooks_; }
  uint32_t passMask() const { return passMask_; }

  const std::vector<std::unique_ptr<FieldBase>>& ownFields() const { return fields_; }
  // Fields in declaration order, base class fields first.
  const std::vector<const FieldBase*>& fields() const { return allFields_; }
  const FieldBase* FindField(std::string_view name) const;

  const MessageHandlerInfo* FindMessage(uint64_t hash) const {
    for (const auto& m : messages_)
      if (m.hash == hash) return &m;
    return nullptr;
  }
  bool HasAnyMessage() const { return !messages_.empty(); }
  const RoutineInfo* FindRoutine(uint64_t hash) const;
  const MethodInfo* FindMethod(uint64_t hash) const;
  const RpcInfo* FindRpc(uint64_t hash) const;
  const std::vector<RpcInfo>& rpcs() const { return rpcs_; }

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  std::string name_;
  const TypeDescriptor* base_ = nullptr;
  Component* (*factory_)() = nullptr;
  uint32_t passMask_ = 0;
  bool triggerHooks_ = false;
  bool collisionHooks_ = false;
  std::vector<std::unique_ptr<FieldBase>> fields_;
  std::vector<const FieldBase*> allFields_;
  std::vector<MessageHandlerInfo> messages_;
  std::vector<RoutineInfo> routines_;
  std::vector<MethodInfo> methods_;
  std::vector<RpcInfo> rpcs_;
};

template <class T>
struct TypeSlot {
  static inline TypeDescriptor* desc = nullptr;
};

// The descriptor registered for T, or null.
template <class T>
const TypeDescriptor* TypeOf() {
  return TypeSlot<T>::desc;
}

namespace detail {

template <class M>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
  using Class = C;
  using Ret = R;
  using Args = std::tuple<A...>;
  static constexpr size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class P>
using Bare = std::remove_cvref_t<P>;

template <class P>
constexpr bool IsComponentPtr = std::is_pointer_v<Bare<P>>&& std::is_base_of_v<Component, std::remove_pointer_t<Bare<P>>>;

void ReportMessageMismatch(Component& c, const char* what);
// A registration that cannot stand (see the header): prints `why` and stops the program.
[[noreturn]] void RefuseRegistration(const std::string& why);
// TypeRegistry::Global().DeclareCall, for the builder (which comes first in this header).
void DeclareCall(Name name, RpcFrom from, RpcDelivery delivery, const std::string& typeName);

template <auto M>
void MessageThunk(Component& c, const MessageArg& a) {
  using F = MemberFn<decltype(M)>;
  auto& self = static_cast<typename F::Class&>(c);
  if constexpr (F::arity == 0) {
    (self.*M)();
  } else {
    static_assert(F::arity == 1, "message handlers take at most one parameter");
    using P = Bare<std::tuple_element_t<0, typename F::Args>>;
    if constexpr (IsComponentPtr<P>) {
      if (a.type == nullptr) return (self.*M)(nullptr);
      if (a.component || a.type == TypeKey<P>()) {
        auto* p = dynamic_cast<P>(a.component);
        if (p || a.component == nullptr) return (self.*M)(p);
      }
      ReportMessageMismatch(c, "argument is not the component type the handler takes");
    } else {
      if (a.type != TypeKey<P>() || a.ptr == nullptr) return ReportMessageMismatch(c, "argument type differs from the handler's");
      (self.*M)(*static_cast<const P*>(a.ptr));
    }
  }
}

template <auto M>
Routine RoutineThunk(Component& c) {
  using F = MemberFn<decltype(M)>;
  return (static_cast<typename F::Class&>(c).*M)();
}

template <auto M>
void MethodThunk(Component& c, const Value& v) {
  using F = MemberFn<decltype(M)>;
  auto& self = static_cast<typename F::Class&>(c);
  if constexpr (F::arity == 0) {
    (self.*M)();
  } else {
    using P = Bare<std::tuple_element_t<0, typename F::Args>>;
    if (const P* p = std::get_if<P>(&v)) (self.*M)(*p);
    else ReportMessageMismatch(c, "method argument type differs");
  }
}

template <class Tuple, size_t... I>
constexpr bool LastIsInfo(std::index_sequence<I...>) {
  if constexpr (sizeof...(I) == 0) return false;
  else return std::is_same_v<Bare<std::tuple_element_t<sizeof...(I) - 1, Tuple>>, MessageInfo>;
}

template <auto M, size_t... I>
void CallRpc(Component& c, std::span<const Value> args, const MessageInfo& info, std::index_sequence<I...>) {
  using F = MemberFn<decltype(M)>;
  auto& self = static_cast<typename F::Class&>(c);
  constexpr bool withInfo = LastIsInfo<typename F::Args>(std::make_index_sequence<F::arity>{});
  if constexpr (withInfo) (self.*M)(std::get<Bare<std::tuple_element_t<I, typename F::Args>>>(args[I])..., info);
  else (self.*M)(std::get<Bare<std::tuple_element_t<I, typename F::Args>>>(args[I])...);
}

template <auto M>
void RpcThunk(Component& c, std::span<const Value> args, const MessageInfo& info) {
  using F = MemberFn<decltype(M)>;
  constexpr bool withInfo = LastIsInfo<typename F::Args>(std::make_index_sequence<F::arity>{});
  constexpr size_t n = withInfo ? F::arity - 1 : F::arity;
  CallRpc<M>(c, args, info, std::make_index_sequence<n>{});
}

template <auto C, size_t... I>
const char* CallCheck(Component& c, std::span<const Value> args, const MessageInfo& info, std::index_sequence<I...>) {
  using F = MemberFn<decltype(C)>;
  auto& self = static_cast<typename F::Class&>(c);
  (void)args;
  return (self.*C)(std::get<Bare<std::tuple_element_t<I, typename F::Args>>>(args[I])..., info);
}

template <auto C>
const char* CheckThunk(Component& c, std::span<const Value> args, const MessageInfo& info) {
  using F = MemberFn<decltype(C)>;
  return CallCheck<C>(c, args, info, std::make_index_sequence<F::arity - 1>{});
}

template <auto M, size_t... I>
std::vector<ValueType> RpcParams(std::index_sequence<I...>) {
  using F = MemberFn<decltype(M)>;
  return {ValueTypeOf<Bare<std::tuple_element_t<I, typename F::Args>>>()...};
}

template <class T>
uint32_t PassMaskOf() {
  uint32_t m = 0;
  auto bit = [&](Pass p) { m |= 1u << static_cast<unsigned>(p); };
  if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) bit(Pass::Update);
  if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) bit(Pass::FixedUpdate);
  if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) bit(Pass::LateUpdate);
  if (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) bit(Pass::Gui);
  if (!std::is_same_v<decltype(&T::OnSceneLoaded), void (Component::*)(std::string_view)>) bit(Pass::SceneLoaded);
  return m;
}

template <class T>
bool HasTriggerHooks() {
  return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
         !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
         !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
}

template <class T>
bool HasCollisionHooks() {
  return !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> ||
         !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)> ||
         !std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDescriptor& d) : d_(d) {}

  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    if (d_.FindField(name)) return *this;  // already registered
    d_.fields_.push_back(std::make_unique<MemberField<C, F>>(name, member));
    d_.allFields_.push_back(d_.fields_.back().get());
    return *this;
  }
  template <auto M>
  TypeBuilder& Message(const MessageName& message) {
    Replace(d_.messages_, MessageHandlerInfo{message.name.hash, std::string(message.name.text), &detail::MessageThunk<M>});
    return *this;
  }
  template <auto M>
  TypeBuilder& Routine(Name name) {
    Replace(d_.routines_, RoutineInfo{name.hash, std::string(name.text), &detail::RoutineThunk<M>});
    return *this;
  }
  template <auto M>
  TypeBuilder& Method(Name name) {
    using F = detail::MemberFn<decltype(M)>;
    ValueType arg = ValueType::None;
    if constexpr (F::arity == 1) arg = ValueTypeOf<detail::Bare<std::tuple_element_t<0, typename F::Args>>>();
    static_assert(F::arity <= 1, "methods called by name take at most one parameter");
    Replace(d_.methods_, MethodInfo{name.hash, std::string(name.text), arg, &detail::MethodThunk<M>});
    return *this;
  }
  // The handler M of a declared remote call, and optionally the host's check Check: a member
  // `const char* Check(same parameters as M..., const MessageInfo&)`.
  template <auto M, auto Check = nullptr>
  TypeBuilder& Rpc(const RemoteCall& call) {
    const Name name = call.name;
    const RpcFrom from = call.from;
    const RpcDelivery delivery = call.delivery;
    detail::DeclareCall(name, from, delivery, d_.name());
    using F = detail::MemberFn<decltype(M)>;
    constexpr bool withInfo = detail::LastIsInfo<typename F::Args>(std::make_index_sequence<F::arity>{});
    constexpr size_t n = withInfo ? F::arity - 1 : F::arity;
    std::vector<ValueType> params = detail::RpcParams<M>(std::make_index_sequence<n>{});
    const char* (*check)(Component&, std::span<const Value>, const MessageInfo&) = nullptr;
    if constexpr (!std::is_same_v<decltype(Check), std::nullptr_t>) {
      using K = detail::MemberFn<decltype(Check)>;
      static_assert(K::arity == n + 1, "a host check takes the handler's parameters and a MessageInfo");
      static_assert(detail::LastIsInfo<typename K::Args>(std::make_index_sequence<K::arity>{}),
                    "a host check's last parameter is const MessageInfo&");
      static_assert(std::is_base_of_v<typename K::Class, T>);
      assert((detail::RpcParams<Check>(std::make_index_sequence<n>{}) == params) &&
             "a host check takes the handler's parameters");
      check = &detail::CheckThunk<Check>;
    }
    Replace(d_.rpcs_,
            RpcInfo{name.hash, std::string(name.text), from, std::move(params), withInfo, &detail::RpcThunk<M>, delivery, check});
    return *this;
  }
  const TypeDescriptor& descriptor() const { return d_; }

 private:
  template <class V, class I>
  void Replace(V& list, I info) {
    for (auto& x : list)
      if (x.hash == info.hash) {
        if (x.name != info.name)
          detail::RefuseRegistration("\"" + x.name + "\" and \"" + info.name + "\" of " + d_.name() +
                                     " share one hash; rename one of them");
        x = std::move(info);
        return;
      }
    list.push_back(std::move(info));
  }
  TypeDescriptor& d_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  // Registers T (deriving from Base, which must already be registered unless it is Component).
  template <class T, class Base = Component>
  TypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    if (TypeSlot<T>::desc) return TypeBuilder<T>(*TypeSlot<T>::desc);
    const TypeDescriptor* base = nullptr;
    if constexpr (!std::is_same_v<Base, Component>) {
      base = TypeSlot<Base>::desc;
      assert(base && "register the base class first");
    }
    Component* (*factory)() = nullptr;
    if constexpr (!std::is_abstract_v<T>) factory = [] { return static_cast<Component*>(new T()); };
    TypeDescriptor& d = Add(std::move(name), base, factory, detail::PassMaskOf<T>());
    d.triggerHooks_ = detail::HasTriggerHooks<T>();
    d.collisionHooks_ = detail::HasCollisionHooks<T>();
    TypeSlot<T>::desc = &d;
    return TypeBuilder<T>(d);
  }
  // Registers T under its C++ name when it is not yet registered (tests' ad-hoc components).
  template <class T>
  const TypeDescriptor& Ensure() {
    if (!TypeSlot<T>::desc) Register<T>(typeid(T).name());
    return *TypeSlot<T>::desc;
  }

  const TypeDescriptor* Find(std::string_view name) const;
  std::vector<const TypeDescriptor*> All() const;

  // The remote calls some registered type handles, by the hash of their wire name. A call
  // that is not among them has no handler anywhere: NetworkView refuses to send it.
  struct DeclaredCall {
    std::string name;
    RpcFrom from;
    RpcDelivery delivery;
    std::string firstType;  // the first type that registered a handler for it
  };
  const DeclaredCall* FindCall(uint64_t hash) const;
  std::vector<const DeclaredCall*> Calls() const;
  // Records a call's declaration for `typeName`'s handler. Refuses (RefuseRegistration) a
  // second declaration of the same wire name with another sender rule or delivery, and
  // another name with the same hash.
  void DeclareCall(Name name, RpcFrom from, RpcDelivery delivery, const std::string& typeName);

 private:
  TypeDescriptor& Add(std::string name, const TypeDescriptor* base, Component* (*factory)(), uint32_t passMask);
  std::vector<std::unique_ptr<TypeDescriptor>> types_;
  std::unordered_map<std::string, TypeDescriptor*> byName_;
  std::unordered_map<uint64_t, DeclaredCall> calls_;
};

}  // namespace gorrim
