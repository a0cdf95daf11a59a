/*
 * Binds a control to a component method by name, checks the binding when the scene is read and
 * looks it up again on each call. Read and Invoke both go through Resolve, which turns the method
 * string into a type and a registered method; neither result is stored, so the string stays the
 * only record of the binding. Read refuses an argument of the wrong type, and Fit does the int to
 * float step at the call.
 */
#include "engine/ui/UiAction.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace gorrim {

namespace {

// The value to pass for a parameter of type `want`, or false when `v` does not fit.
bool Fit(const Value& v, ValueType want, Value& out) {
  const ValueType have = TypeOfValue(v);
  if (have == want) return out = v, true;
  // The one widening allowed: an int 3 reaches a float parameter as 3.0, while a float never
  // becomes an int.
  if (want == ValueType::Float && have == ValueType::Int) return out = static_cast<float>(std::get<int32_t>(v)), true;
  return false;
}

}  // namespace

bool UiAction::Resolve(const std::string& method, const TypeDescriptor*& type, const MethodInfo*& info, std::string& error) {
  const size_t dot = method.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == method.size())
    return error = "method \"" + method + "\" must be written \"Type.method\"", false;
  const std::string typeName = method.substr(0, dot);
  const std::string name = method.substr(dot + 1);
  type = TypeRegistry::Global().Find(typeName);
  if (!type) return error = "unknown component type \"" + typeName + "\"", false;
  // Starts at the named type and climbs, so a derived type's own method hides a base's method of
  // the same name. The type handed back stays the named one, and Invoke needs a component of that
  // type even when the method is inherited.
  const uint64_t hash = HashName(name);
  for (const TypeDescriptor* t = type; t; t = t->base())
    if ((info = t->FindMethod(hash))) return true;
  return error = typeName + " has no method \"" + name + "\" registered for UI actions", false;
}

bool UiAction::Invoke(const Value* value) const {
  World* world = World::Current();
  auto fail = [&](const std::string& why) {
    if (world) world->log().Warning(fmt::format("UI action {}: {}", method, why));
    return false;
  };
  GameObject* go = target.get();
  if (!go) return fail("its target object is gone");
  const TypeDescriptor* type = nullptr;
  const MethodInfo* info = nullptr;
  std::string error;
  if (!Resolve(method, type, info, error)) return fail(error);
  Component* receiver = nullptr;
  for (const auto& c : go->components())
    if (c->type().IsA(type)) {
      receiver = c.get();
      break;
    }
  if (!receiver) return fail(fmt::format("{} has no {} component", go->name, type->name()));
  Value arg;
  if (info->arg != ValueType::None) {
    // An argument from the scene wins over the control's value, even when it does not fit: with
    // argument 2 and a slider at 0.5, a float method gets 2.0.
    const bool given = !std::holds_alternative<std::monostate>(argument);
    if (!(given ? Fit(argument, info->arg, arg) : value && Fit(*value, info->arg, arg)))
      return fail(fmt::format("no {} argument to pass", ValueTypeName(info->arg)));
  }
  info->fn(*receiver, arg);
  return true;
}

bool FieldCodec<UiAction>::Read(UiAction& out, const Json& v, ReadContext& ctx, std::string& error) {
  if (!v.is_object()) return error = std::string("expected a UI action object, got ") + JsonTypeName(v), false;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
      return error = "unknown field \"" + it.key() + "\" (a UI action has target, method, argument)", false;
  if (!v.contains("method") || !v["method"].is_string()) return error = "a UI action needs a \"method\" string", false;
  UiAction a;
  a.method = v["method"].get<std::string>();
  const TypeDescriptor* type = nullptr;
  const MethodInfo* info = nullptr;
  if (!UiAction::Resolve(a.method, type, info, error)) return false;
  if (v.contains("argument")) {
    const Json& j = v["argument"];
    int64_t whole = 0;
    float number = 0;
    // A JSON null counts as no argument. A whole number outside 32 bits, such as 3000000000,
    // matches no branch and is refused rather than cut.
    if (j.is_boolean()) a.argument = j.get<bool>();
    else if (JsonIntegerIn(j, INT32_MIN, INT32_MAX, whole)) a.argument = static_cast<int32_t>(whole);
    else if (j.is_number_float() && JsonFloat(j, number)) a.argument = number;
    else if (j.is_string()) a.argument = j.get<std::string>();
    else if (!j.is_null()) return error = "argument: expected an int, float, string or bool", false;
    Value fitted;
    // Only the types are compared; an int for a float parameter is kept as an int, so Write gives
    // back what the scene held.
    if (!std::holds_alternative<std::monostate>(a.argument) && info->arg != ValueType::None) {
      const ValueType have = TypeOfValue(a.argument);
      if (!(have == info->arg || (info->arg == ValueType::Float && have == ValueType::Int)))
        return error = fmt::format("argument: {} takes a {}, got a {}", a.method, ValueTypeName(info->arg), ValueTypeName(have)),
               false;
    } else if (!std::holds_alternative<std::monostate>(a.argument)) {
      return error = "argument: " + a.method + " takes no argument", false;
    }
  }
  // The target reference is resolved after the whole file is built; it fills out.target.
  out = std::move(a);
  // A missing target is accepted here; Invoke then reports it as gone.
  if (v.contains("target")) {
    if (!FieldCodec<Ref<GameObject>>::Read(out.target, v["target"], ctx, error)) return error = "target: " + error, false;
  }
  return true;
}

Json FieldCodec<UiAction>::Write(const UiAction& a) {
  Json o{{"target", FieldCodec<Ref<GameObject>>::Write(a.target)}, {"method", a.method}};
  // Writes no argument key for an empty value, which Read takes as none given.
  std::visit(
      [&](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::string> || std::is_same_v<X, int32_t> || std::is_same_v<X, float> ||
                      std::is_same_v<X, bool>)
          o["argument"] = x;
      },
      a.argument);
  return o;
}

}  // namespace gorrim
