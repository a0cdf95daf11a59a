#pragma once
// Tunable fields: how a component's (or record's) public field is read from a content
// file, copied when a template is instantiated, remapped when references point inside the
// copied hierarchy, and written back for inspection.
//
// A field is described once, with its name as the content files spell it and a member
// pointer; the codec for its C++ type is chosen at compile time (FieldCodec<T>).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;
class Component;
using Json = nlohmann::json;

// Resolves a reference value of a content file once every object of the file exists.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // `value` is {"ref": "path/in/file"} or {"template": "Name"} (optionally with "ref" for a
  // part of that template). Returns null and fills `error` when nothing matches.
  virtual GameObject* ResolveObject(const Json& value, std::string& error) = 0;
};

// Fix-ups collected while reading fields; run after the whole file is built.
struct ReadContext {
  std::vector<std::function<bool(RefResolver&, std::string& error)>> deferred;
};

// Old object or component -> its copy, built while a hierarchy is copied.
struct RemapTable {
  std::unordered_map<const Object*, Object*> map;
  Object* Find(const Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }
};

// Enumerations name their values for content files with an ADL function
//   std::span<const std::string_view> GorrimEnumNames(MyEnum);
// Without one, content files give the number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  GorrimEnumNames(e);
};

template <class T, class = void>
struct FieldCodec;  // specialised below

template <class T>
concept Describable = requires {
  T::Describe;
};

// Type-erased field of an owner type (a component class or a record).
class FieldBase {
 public:
  explicit FieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~FieldBase() = default;
  const std::string& name() const { return name_; }
  // Reads `value` into the field of `owner`. Returns false with a message on a wrong type.
  virtual bool Read(void* owner, const Json& value, ReadContext& ctx, std::string& error) const = 0;
  virtual void Copy(void* dst, const void* src) const = 0;
  virtual void Remap(void* owner, const RemapTable& table) const = 0;
  virtual Json Write(const void* owner) const = 0;
  virtual std::string TypeName() const = 0;

 private:
  std::string name_;
};

// Converts between the owner pointer a descriptor hands out and the class that declares the
// member. Components are passed as Component*, records as pointers to themselves.
template <class C>
C* OwnerCast(void* p) {
  if constexpr (std::is_base_of_v<Component, C>) return static_cast<C*>(static_cast<Component*>(p));
  else return static_cast<C*>(p);
}
template <class C>
const C* OwnerCast(const void* p) {
  return OwnerCast<C>(const_cast<void*>(p));
}

template <class C, class T>
class MemberField final : public FieldBase {
 public:
  MemberField(std::string name, T C::*member) : FieldBase(std::move(name)), member_(member) {}
  bool Read(void* owner, const Json& value, ReadContext& ctx, std::string& error) const override {
    return FieldCodec<T>::Read(OwnerCast<C>(owner)->*member_, value, ctx, error);
  }
  void Copy(void* dst, const void* src) const override { OwnerCast<C>(dst)->*member_ = OwnerCast<C>(src)->*member_; }
  void Remap(void* owner, const RemapTable& table) const override { FieldCodec<T>::Remap(OwnerCast<C>(owner)->*member_, table); }
  Json Write(const void* owner) const override { return FieldCodec<T>::Write(OwnerCast<C>(owner)->*member_); }
  std::string TypeName() const override { return FieldCodec<T>::Name(); }

 private:
  T C::*member_;
};

// Ordered field list of a record type (a plain struct used inside components).
template <class R>
class RecordFields {
 public:
  template <class T>
  RecordFields& Field(const char* name, T R::*member) {
    fields_.push_back(std::make_unique<MemberField<R, T>>(name, member));
    return *this;
  }
  const std::vector<std::unique_ptr<FieldBase>>& fields() const { return fields_; }
  static const RecordFields& Get() {
    static const RecordFields instance = [] {
      RecordFields f;
      R::Describe(f);
      return f;
    }();
    return instance;
  }

 private:
  std::vector<std::unique_ptr<FieldBase>> fields_;
};

const char* JsonTypeName(const Json& j);

// Numbers of content files, checked against the field before anything is stored.
// An integer within [lo, hi]: values beyond 64 bits are compared as they are written, never
// wrapped (18446744073709551615 does not become -1). False for non-integers.
bool JsonIntegerIn(const Json& v, int64_t lo, int64_t hi, int64_t& out);
// The same for unsigned fields: [0, hi].
bool JsonUnsignedIn(const Json& v, uint64_t hi, uint64_t& out);
// A finite number that a float holds (1e39 does not). False for non-numbers.
bool JsonFloat(const Json& v, float& out);
// "integer 18446744073709551615 is out of range (-2147483648..2147483647)"
std::string IntegerRangeError(const Json& v, long double lo, long double hi);

// ---- codecs -----------------------------------------------------------------------------

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static bool Read(T& out, const Json& v, ReadContext&, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) return error = std::string("expected a bool, got ") + JsonTypeName(v), false;
      out = v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!v.is_number_integer()) return error = std::string("expected an integer, got ") + JsonTypeName(v), false;
      using L = std::numeric_limits<T>;
      if constexpr (std::is_unsigned_v<T>) {
        uint64_t x = 0;
        if (!JsonUnsignedIn(v, static_cast<uint64_t>(L::max()), x)) return error = IntegerRangeError(v, 0, L::max()), false;
        out = static_cast<T>(x);
      } else {
        int64_t x = 0;
        if (!JsonIntegerIn(v, L::min(), L::max(), x)) return error = IntegerRangeError(v, L::min(), L::max()), false;
        out = static_cast<T>(x);
      }
    } else {
      if (!v.is_number()) return error = std::string("expected a number, got ") + JsonTypeName(v), false;
      if constexpr (std::is_same_v<T, float>) {
        if (!JsonFloat(v, out)) return error = "number " + v.dump() + " is out of range for a float", false;
      } else {
        double d = v.get<double>();
        if (!std::isfinite(d)) return error = "number is not finite", false;
        out = static_cast<T>(d);
      }
    }
    return true;
  }
  static void Remap(T&, const RemapTable&) {}
  static Json Write(const T& v) { return v; }
  static std::string Name() { return std::is_same_v<T, bool> ? "bool" : std::is_integral_v<T> ? "int" : "float"; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& out, const Json& v, ReadContext&, std::string& error) {
    if (!v.is_string()) return error = std::string("expected a string, got ") + JsonTypeName(v), false;
    out = v.get<std::string>();
    return true;
  }
  static void Remap(std::string&, const RemapTable&) {}
  static Json Write(const std::string& v) { return v; }
  static std::string Name() { return "string"; }
};

bool ReadFloats(const Json& v, float* out, size_t n, std::string& error);

template <>
struct FieldCodec<Vec2> {
  static bool Read(Vec2& out, const Json& v, ReadContext&, std::string& e) { return ReadFloats(v, &out.x, 2, e); }
  static void Remap(Vec2&, const RemapTable&) {}
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
  static std::string Name() { return "vector2"; }
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(Vec3& out, const Json& v, ReadContext&, std::string& e) { return ReadFloats(v, &out.x, 3, e); }
  static void Remap(Vec3&, const RemapTable&) {}
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static std::string Name() { return "vector3"; }
};
// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static bool Read(Quat& out, const Json& v, ReadContext&, std::string& e);
  static void Remap(Quat&, const RemapTable&) {}
  static Json Write(const Quat& v);
  static std::string Name() { return "rotation"; }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool Read(Color& out, const Json& v, ReadContext&, std::string& e);
  static void Remap(Color&, const RemapTable&) {}
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static std::string Name() { return "colour"; }
};
// Rectangles are [x, y, width, height].
template <>
struct FieldCodec<Rect> {
  static bool Read(Rect& out, const Json& v, ReadContext&, std::string& e) { return ReadFloats(v, &out.x, 4, e); }
  static void Remap(Rect&, const RemapTable&) {}
  static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
  static std::string Name() { return "rect"; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(E& out, const Json& v, ReadContext&, std::string& error) {
    if (v.is_number_integer()) {
      int64_t x = 0;
      if constexpr (NamedEnum<E>) {
        if (!JsonIntegerIn(v, 0, static_cast<int64_t>(GorrimEnumNames(E{}).size()) - 1, x))
          return error = "enumeration value out of range", false;
      } else {
        using U = std::underlying_type_t<E>;
        if (!JsonIntegerIn(v, std::numeric_limits<U>::min(),
                           static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<U>::max(), INT64_MAX)), x))
          return error = "enumeration value out of range", false;
      }
      out = static_cast<E>(x);
      return true;
    }
    if constexpr (NamedEnum<E>) {
      if (v.is_string()) {
        auto names = GorrimEnumNames(E{});
        for (size_t i = 0; i < names.size(); ++i)
          if (names[i] == v.get<std::string>()) return out = static_cast<E>(i), true;
        std::string all;
        for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return error = "unknown value \"" + v.get<std::string>() + "\" (one of: " + all + ")", false;
      }
    }
    return error = std::string("expected an enumeration value, got ") + JsonTypeName(v), false;
  }
  static void Remap(E&, const RemapTable&) {}
  static Json Write(const E& v) {
    if constexpr (NamedEnum<E>) {
      auto names = GorrimEnumNames(E{});
      auto i = static_cast<size_t>(v);
      if (i < names.size()) return std::string(names[i]);
    }
    return static_cast<int64_t>(v);
  }
  static std::string Name() { return "enum"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(std::vector<T>& out, const Json& v, ReadContext& ctx, std::string& error) {
    if (!v.is_array()) return error = std::string("expected a list, got ") + JsonTypeName(v), false;
    if (v.size() > 100000) return error = "list too long", false;
    std::vector<T> tmp(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if (!FieldCodec<T>::Read(tmp[i], v[i], ctx, error)) return error = "[" + std::to_string(i) + "]: " + error, false;
    }
    // Deferred reference fix-ups point into tmp's elements; moving the buffer keeps them valid.
    out = std::move(tmp);
    return true;
  }
  static void Remap(std::vector<T>& v, const RemapTable& t) {
    for (auto& x : v) FieldCodec<T>::Remap(x, t);
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(FieldCodec<T>::Write(x));
    return a;
  }
  static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
};

// References to objects or components: {"ref": "path"} (or a plain "path" string), or
// {"template": "Name"}; null for none. A component reference names the object that carries
// the component; the first component of the field's type on it is taken.
Component* FirstComponentOf(GameObject* go, bool (*matches)(Component*));

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(Ref<T>& out, const Json& v, ReadContext& ctx, std::string& error) {
    out.reset();
    if (v.is_null()) return true;
    if (!v.is_string() && !v.is_object()) return error = std::string("expected a reference, got ") + JsonTypeName(v), false;
    Json value = v.is_string() ? Json{{"ref", v}} : v;
    Ref<T>* slot = &out;
    ctx.deferred.push_back([slot, value](RefResolver& r, std::string& err) {
      GameObject* go = r.ResolveObject(value, err);
      if (!go) return false;
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = go;
      } else {
        Component* c = FirstComponentOf(go, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
        if (!c) return err = "the referenced object has no component of the field's type", false;
        *slot = dynamic_cast<T*>(c);
      }
      return true;
    });
    return true;
  }
  static void Remap(Ref<T>& ref, const RemapTable& t) {
    if (Object* o = t.Find(static_cast<const Object*>(ref.raw()))) ref = static_cast<T*>(o);
  }
  static Json Write(const Ref<T>& ref);
  static std::string Name() { return "reference"; }
};

std::string ObjectPathForJson(const GameObject* go);

template <class T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& ref) {
  if (!ref) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) return Json{{"ref", ObjectPathForJson(ref.get())}};
  else return Json{{"ref", ObjectPathForJson(&ref->gameObject())}};
}

// Records: plain structs with `static void Describe(RecordFields<R>&)`.
template <class R>
struct FieldCodec<R, std::enable_if_t<Describable<R> && !std::is_base_of_v<Component, R>>> {
  static bool Read(R& out, const Json& v, ReadContext& ctx, std::string& error) {
    if (!v.is_object()) return error = std::string("expected an object, got ") + JsonTypeName(v), false;
    const auto& fields = RecordFields<R>::Get().fields();
    for (auto it = v.begin(); it != v.end(); ++it) {
      const FieldBase* f = nullptr;
      for (const auto& x : fields)
        if (x->name() == it.key()) f = x.get();
      if (!f) return error = "unknown field \"" + it.key() + "\"", false;
      if (!f->Read(&out, it.value(), ctx, error)) return error = it.key() + ": " + error, false;
    }
    return true;
  }
  static void Remap(R& r, const RemapTable& t) {
    for (const auto& f : RecordFields<R>::Get().fields()) f->Remap(&r, t);
  }
  static Json Write(const R& r) {
    Json o = Json::object();
    for (const auto& f : RecordFields<R>::Get().fields()) o[f->name()] = f->Write(&r);
    return o;
  }
  static std::string Name() { return "record"; }
};

}  // namespace gorrim
