/*
 * Turns project, scene and template JSON into settings and game objects. Text comes from memory or
 * from the content folder, is parsed with a tracker that can tell where an overflowing number
 * stands, and is then walked by a builder made for that one file. The builder works in two passes:
 * objects and components first, with references put off, then the references, because a target may
 * stand later in the file. Templates are fetched through the world, and a list of those being
 * built keeps them from containing each other. When a scene or template is refused, the objects
 * built for it are discarded.
 */
#include "engine/scene/ContentLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"

#ifndef GORRIM_CONTENT_DIR
// The fallback is a relative path, so it depends on the working directory unless the build defines
// another folder.
#define GORRIM_CONTENT_DIR "content"
#endif

namespace gorrim {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Roots count as depth 0, so depth 64 is still accepted and 65 is refused. The message in Build
// spells out the number 64, so change both together.
constexpr int kMaxDepth = 64;
// 64 MiB, that is 67,108,864 bytes; a larger file is treated by ReadText as if it were absent.
constexpr size_t kMaxFileBytes = 64u << 20;
// Counts templates whose objects are being built at the same moment, one inside the other. With 32
// on the list, a further one is refused, which bounds the recursion through nested files.
constexpr size_t kMaxTemplateNesting = 32;

// One step of a JSON pointer: a key of an object or an index of a list.
struct PointerStep {
  // Selects which of the other two members is meaningful: i when true, key when false.
  bool index = false;
  size_t i = 0;
  std::string key;
};

// Follows the parser through a file so that a value it refuses (a number too large for a
// double) can be named by where it stands.
class PathTracker final : public json::json_sax_t {
 public:
  // Scalars matter here only as list elements to be counted, so all the value callbacks share
  // Value and drop what they are given.
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(json::number_integer_t) override { return Value(); }
  bool number_unsigned(json::number_unsigned_t) override { return Value(); }
  bool number_float(json::number_float_t, const json::string_t&) override { return Value(); }
  bool string(json::string_t&) override { return Value(); }
  bool binary(json::binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(json::string_t& k) override {
    // A key can only occur inside an object, so the last frame is that object. The key stays until
    // the next one replaces it, and so it names the member whose value is being read.
    frames_.back().key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  // Turns the open frames into a path to the refused value. The frames are still on the stack
  // because the parser stops at the fault without closing them.
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
    errorId = ex.id;
    errorText = ex.what();
    errorPosition = position;
    errorToken = token;
    errorAt.clear();
    for (size_t f = 0; f < frames_.size(); ++f) {
      const Frame& fr = frames_[f];
      PointerStep st;
      st.index = fr.array;
      // The innermost list has not counted the refused value yet, while each outer list has
      // already counted the element that is still open. For [1, [2, 1e400]] the outer count is 2,
      // giving index 1, and the inner count is 1, also giving index 1.
      if (fr.array) st.i = f + 1 == frames_.size() ? fr.count : fr.count - 1;
      else st.key = fr.key;
      errorAt.push_back(std::move(st));
    }
    return false;
  }

  // Stays 0 when the parse succeeds or when Open stops it; otherwise it holds the id of the JSON
  // library's exception.
  int errorId = 0;
  std::string errorText, errorToken;
  size_t errorPosition = 0;
  std::vector<PointerStep> errorAt;

 private:
  struct Frame {
    bool array;
    // Elements begun so far, including one that is still open. Objects leave it at 0.
    size_t count = 0;
    std::string key;
  };
  bool Value() {
    if (!frames_.empty() && frames_.back().array) frames_.back().count++;
    return true;
  }
  bool Open(bool array) {
    // A container is itself an element of the list around it, so it is counted there before its
    // own frame goes on the stack. After the push, Value would count it in the wrong frame.
    Value();
    if (frames_.size() > 4096) return false;  // nesting this deep is refused by the builder anyway
    frames_.push_back(Frame{array, 0, {}});
    return true;
  }
  bool Close() {
    // The parser reports an end only for a container whose start was accepted, so there is a frame
    // to remove.
    frames_.pop_back();
    return true;
  }
  std::vector<Frame> frames_;
};

// Writes the steps from index `from` on, as in "objects[2].position". An index attaches without a
// dot, and a key gets one unless it comes first.
std::string StepsText(const std::vector<PointerStep>& steps, size_t from) {
  std::string out;
  for (size_t i = from; i < steps.size(); ++i) {
    if (steps[i].index) out += "[" + std::to_string(steps[i].i) + "]";
    else out += (out.empty() ? "" : ".") + steps[i].key;
  }
  return out;
}

// Follows the order Build uses for its labels: the object's own name first, then the template it
// copies. It has to cope with any JSON value, because the place is described before the builder
// has checked the file.
std::string ObjectLabel(const json& o) {
  if (o.is_object()) {
    auto n = o.find("name");
    if (n != o.end() && n->is_string()) return n->get<std::string>();
    auto t = o.find("template");
    if (t != o.end() && t->is_string()) return t->get<std::string>();
  }
  return "(unnamed)";
}

// "House/Door1: DoorFrame.Cooldown" for a place in a scene or template file.
std::string DescribePlace(const json& doc, const std::vector<PointerStep>& at, const std::string& templateName) {
  // obj is the JSON object reached so far, path its readable name, and pos the first step not yet
  // covered by path.
  const json* obj = nullptr;
  std::string path;
  size_t pos = 0;
  // A template file is a single object, so its first step is already a member of it. A scene first
  // has to pass "objects" and an index, hence pos = 2 below.
  if (!templateName.empty()) {
    obj = &doc;
    path = templateName;
  } else if (at.size() >= 2 && !at[0].index && at[0].key == "objects" && at[1].index && doc.is_object() &&
             doc.contains("objects") && doc["objects"].is_array() && at[1].i < doc["objects"].size()) {
    obj = &doc["objects"][at[1].i];
    path = ObjectLabel(*obj);
    pos = 2;
  } else {
    // Not inside a listed object, as with a number in project.json or in scene settings, so the
    // plain path is given.
    return StepsText(at, 0);
  }
  // Each round takes a key and the index after it. For the steps children, 1, components, 0,
  // Cooldown under House, the first round extends path to "House/Door1" and the second returns
  // "House/Door1: DoorFrame.Cooldown".
  while (pos < at.size() && obj->is_object()) {
    const PointerStep& st = at[pos];
    // A lone member such as position has no index after its key, or its index picks a coordinate;
    // either way the remaining steps are appended as text below.
    if (st.index || pos + 1 >= at.size() || !at[pos + 1].index) break;
    auto list = obj->find(st.key);
    if (list == obj->end() || !list->is_array() || at[pos + 1].i >= list->size()) break;
    const json& item = (*list)[at[pos + 1].i];
    if (st.key == "children") {
      obj = &item;
      path += "/" + ObjectLabel(item);
      pos += 2;
      continue;
    }
    if (st.key == "components") {
      std::string type =
          item.is_object() && item.contains("type") && item["type"].is_string() ? item["type"].get<std::string>() : "component";
      std::string rest = StepsText(at, pos + 2);
      return path + ": " + type + (rest.empty() ? "" : (rest[0] == '[' ? "" : ".") + rest);
    }
    break;
  }
  std::string rest = StepsText(at, pos);
  return rest.empty() ? path : path + ": " + rest;
}

// Parses a content file. A number beyond the range of a double (1e400) is reported with the
// object and field that hold it; any other fault of the text as invalid JSON.
bool ParseJson(const std::string& text, const std::string& file, json& out, std::string& error,
               const std::string& templateName = {}) {
  // Overflowing numbers are replaced in this copy; the caller's text stays as it is.
  std::string patched = text;
  std::vector<PointerStep> firstOverflow;
  std::string overflowToken;
  // Every round repairs one number and parses from the start again. The bound keeps a file full of
  // such numbers from being parsed without end; past it, the first number is reported with its
  // plain path.
  for (int attempt = 0; attempt < 64; ++attempt) {
    PathTracker tracker;
    bool ok = false;
    try {
      ok = json::sax_parse(patched, &tracker);
    } catch (const json::exception& e) {  // the SAX parser reports through parse_error; this is a safety net
      error = file + ": not valid JSON: " + e.what();
      return false;
    }
    if (ok) {
      // The first pass only checked the text and kept no values, so it is parsed again into a
      // document. Exceptions are off, which makes a failure show up as a discarded value.
      out = json::parse(patched, nullptr, false);
      if (out.is_discarded()) return error = file + ": not valid JSON", false;
      // The repaired document serves only to look up names for the message. A file that needed a
      // repair is still refused, even though out has been filled.
      if (!overflowToken.empty())
        return error = file + ": " + DescribePlace(out, firstOverflow, templateName) + ": the number " + overflowToken +
                       " is out of range",
               false;
      return true;
    }
    // 406 is the id the JSON library gives to a number overflow. Any other fault cannot be
    // repaired by putting in a 0.
    if (tracker.errorId != 406 || tracker.errorToken.empty()) {
      if (!overflowToken.empty()) break;  // report the number; the text has a further fault too
      return error = file + ": not valid JSON: " + tracker.errorText, false;
    }
    // Only the first overflow is kept for the message; later ones are patched just to get through
    // the file.
    if (overflowToken.empty()) {
      overflowToken = tracker.errorToken;
      firstOverflow = tracker.errorAt;
    }
    // Put a plain 0 in its place so that the rest of the file can be read to name the place.
    size_t at = patched.rfind(tracker.errorToken, std::min(tracker.errorPosition, patched.size()));
    if (at == std::string::npos) break;
    patched.replace(at, tracker.errorToken.size(), "0");
  }
  return error = file + ": " + StepsText(firstOverflow, 0) + ": the number " + overflowToken + " is out of range", false;
}

// Empty parts are dropped, so "/House//Door1/" gives House and Door1, and "/" gives no parts at
// all.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return parts;
}

// Builds the objects of one file, held back from hooks, and resolves its references.
class FileBuilder : public RefResolver {
 public:
  // One builder serves one file. In template mode the objects are created as template objects, and
  // the root is marked as loading until the caller clears the mark.
  FileBuilder(World& world, ContentLibrary& lib, std::string file, bool templateMode)
      : world_(world), lib_(lib), file_(std::move(file)), templateMode_(templateMode) {}

  // Builds one object of the file. `where` names it in messages until its name is known
  // ("objects[2]", "House/children[0]").
  GameObject* Build(const json& node, Transform* parent, const std::string& parentPath, const std::string& where, int depth,
                    std::string& error);

  // Runs the reference fix-ups; false with an error naming the object and field.
  bool ResolveAll(std::string& error) {
    for (size_t i = 0; i < ctx_.deferred.size(); ++i) {
      // Relative paths start at the object that holds the reference, and FindInFile takes that
      // object from owner_.
      owner_ = owners_[i].object;
      std::string err;
      if (!ctx_.deferred[i](*this, err)) {
        error = file_ + ": " + owners_[i].label + ": " + err;
        return false;
      }
    }
    return true;
  }

  GameObject* ResolveObject(const json& value, std::string& error) override;

  // Top-level objects in file order. They are the starting points for absolute paths and also the
  // list that is discarded when the file is refused.
  std::vector<GameObject*> roots;

 private:
  struct Owner {
    GameObject* object;
    std::string label;
  };
  bool ReadComponent(GameObject& go, const json& node, const std::string& objPath, bool fromTemplate, std::string& error);
  GameObject* FindInFile(std::string_view path, std::string& error);
  GameObject* TemplateFor(const std::string& name, const std::string& where, const std::string& field, std::string& error);
  static GameObject* Walk(GameObject* from, const std::vector<std::string_view>& parts, size_t first, std::string& error);

  World& world_;
  ContentLibrary& lib_;
  std::string file_;
  bool templateMode_;
  // Collects the fix-ups that field readers put off until all objects exist.
  ReadContext ctx_;
  // Runs parallel to ctx_.deferred: entry i names the object and field of fix-up i. Anything that
  // adds a fix-up has to add an owner as well, or ResolveAll would read the wrong entry.
  std::vector<Owner> owners_;
  GameObject* owner_ = nullptr;
};

// Follows parts from index `first` on, one level per part. Starting at Door1, "../Window" goes up
// to the parent and then down to its child Window. With no parts left, the starting object itself
// is the result.
GameObject* FileBuilder::Walk(GameObject* from, const std::vector<std::string_view>& parts, size_t first, std::string& error) {
  GameObject* cur = from;
  for (size_t i = first; i < parts.size(); ++i) {
    std::string_view p = parts[i];
    if (p == ".") continue;
    if (p == "..") {
      Transform* up = cur->transform().parent();
      if (!up) return error = "path goes above the top of the file", nullptr;
      cur = &up->gameObject();
      continue;
    }
    GameObject* next = nullptr;
    for (Transform* c : cur->transform().children())
      if (c->gameObject().name == p) {
        // Two children of the same name make the path ambiguous, so the scan goes on after a match
        // instead of taking the first.
        if (next) return error = "\"" + std::string(p) + "\" names more than one child of \"" + cur->name + "\"", nullptr;
        next = &c->gameObject();
      }
    if (!next) return error = "no object \"" + std::string(p) + "\" under \"" + cur->Path() + "\"", nullptr;
    cur = next;
  }
  return cur;
}

GameObject* FileBuilder::FindInFile(std::string_view path, std::string& error) {
  auto parts = SplitPath(path);
  if (parts.empty()) return error = "empty reference path", nullptr;
  // A leading dot part makes the path relative to the owner; any other path begins with the name
  // of a root.
  if (parts[0] == "." || parts[0] == "..") {
    if (!owner_) return error = "relative path without an owner", nullptr;
    return Walk(owner_, parts, 0, error);
  }
  GameObject* found = nullptr;
  for (GameObject* r : roots) {
    if (r->name != parts[0]) continue;
    // Several roots may share a name while only one of them has the rest of the path. A failed
    // walk is therefore no error yet, and its message is dropped.
    std::string e;
    GameObject* g = Walk(r, parts, 1, e);
    if (!g) continue;
    // Found under two roots of the same name, the target would depend on file order, so this is
    // refused.
    if (found) return error = "reference \"" + std::string(path) + "\" matches more than one object", nullptr;
    found = g;
  }
  if (!found) error = "reference to a missing object \"" + std::string(path) + "\"";
  return found;
}

// Accepts {"ref": path} for an object of this file, {"template": name} for a template's root, and
// both together for an object inside that template.
GameObject* FileBuilder::ResolveObject(const json& value, std::string& error) {
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key() != "ref" && it.key() != "template")
      return error = "unknown key \"" + it.key() + "\" in a reference (use \"ref\" and/or \"template\")", nullptr;
  if (value.contains("template")) {
    if (!value["template"].is_string()) return error = "\"template\" must be a template name", nullptr;
    std::string name = value["template"].get<std::string>();
    GameObject* t = nullptr;
    // The root is already in roots while references are resolved, so it can be used directly
    // without asking the world for the template that is just being loaded.
    if (templateMode_ && !roots.empty() && roots[0]->name == name) {
      t = roots[0];  // a template may name itself (a spawner of its own kind): a reference, not a copy
    } else {
      std::string err;
      t = world_.Template(name, err);
      // The library's state picks the message: a loop that is still open, a template that exists
      // but failed to load, or a name with no text behind it.
      if (!t)
        return error = lib_.IsLoadingTemplate(name) ? "the templates contain each other (" + lib_.LoadingChain(name) + ")"
                       : lib_.HasTemplate(name)     ? "template \"" + name + "\" cannot be loaded: " + err
                                                    : "reference to a missing template \"" + name + "\"",
               nullptr;
    }
    if (!value.contains("ref")) return t;
    if (!value["ref"].is_string()) return error = "\"ref\" must be a path", nullptr;
    auto parts = SplitPath(value["ref"].get<std::string>());
    size_t first = !parts.empty() && parts[0] == t->name ? 1 : 0;
    return Walk(t, parts, first, error);
  }
  if (!value.contains("ref") || !value["ref"].is_string()) return error = "a reference needs \"ref\": \"path\"", nullptr;
  return FindInFile(value["ref"].get<std::string>(), error);
}

bool FileBuilder::ReadComponent(GameObject& go, const json& node, const std::string& objPath, bool fromTemplate,
                                std::string& error) {
  if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
    return error = file_ + ": " + objPath + ": every component needs \"type\"", false;
  std::string typeName = node["type"].get<std::string>();
  const TypeDescriptor* type = TypeRegistry::Global().Find(typeName);
  if (!type) return error = file_ + ": " + objPath + ": unknown component type \"" + typeName + "\"", false;
  // On a copy of a template, a listed component overrides the template's own of that type.
  Component* c = fromTemplate ? go.GetComponent(*type) : nullptr;
  // Only a component of exactly this type is overridden. If the lookup yields a different type, a
  // new component is added and the one found is left alone.
  if (!c || &c->type() != type) c = world_.AddComponentTo(go, *type);
  if (!c) return error = file_ + ": " + objPath + ": component type \"" + typeName + "\" cannot be created", false;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    // "type" has already chosen the component, and passing it on to FindField would have it
    // reported as an unknown field.
    if (key == "type") continue;
    std::string label = objPath + ": " + typeName + "." + key;
    if (key == "enabled") {
      if (!it->is_boolean()) return error = file_ + ": " + label + ": expected a bool", false;
      // Set directly: hooks are held back while building, so no enable/disable runs now.
      if (!it->get<bool>()) c->SetEnabled(false);
      continue;
    }
    const FieldBase* f = type->FindField(key);
    if (!f) return error = file_ + ": " + label + ": unknown field", false;
    // One field can put off several references, for instance a list of them. If the count goes
    // from 4 to 7 during Read, three owners with the same label are added, which keeps both lists
    // equally long.
    size_t before = ctx_.deferred.size();
    std::string err;
    if (!f->Read(c, *it, ctx_, err)) return error = file_ + ": " + label + ": " + err, false;
    for (size_t i = before; i < ctx_.deferred.size(); ++i) owners_.push_back({&go, label});
  }
  return true;
}

// The template `name` for a copy placed by this file; null with the message when it is
// missing, cannot be loaded or would contain the file's own template.
GameObject* FileBuilder::TemplateFor(const std::string& name, const std::string& where, const std::string& field,
                                     std::string& error) {
  // Asked before the world is, so that the message can name the object in this file that closes
  // the loop, along with the whole chain.
  if (lib_.IsLoadingTemplate(name))
    return error = file_ + ": " + where + ": " + field + ": the templates contain each other (" + lib_.LoadingChain(name) + ")",
           nullptr;
  std::string err;
  GameObject* t = world_.Template(name, err);
  if (t) return t;
  if (!lib_.HasTemplate(name)) return error = file_ + ": " + where + ": missing template \"" + name + "\"", nullptr;
  // The template's own file is at fault (or a loop closes further down): its message names it.
  error = err;
  return nullptr;
}

// Creates the object or copies its template, applies the keys that are present, then recurses into
// the children. On failure it returns null and leaves whatever exists to the caller, which
// discards the roots.
GameObject* FileBuilder::Build(const json& node, Transform* parent, const std::string& parentPath, const std::string& where,
                               int depth, std::string& error) {
  if (depth > kMaxDepth) return error = file_ + ": " + where + ": objects nested deeper than 64 levels", nullptr;
  if (!node.is_object())
    return error = file_ + ": " + where + ": an object must be a JSON object, got " + JsonTypeName(node), nullptr;
  static const char* const kKeys[] = {"name",  "tag",      "layer",      "active",   "position",  "rotation",
                                      "scale", "template", "components", "children", "persistent"};
  // Unknown keys are refused before anything is created, so a misspelt "postion" is reported
  // instead of being ignored.
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) return error = file_ + ": " + where + ": unknown key \"" + it.key() + "\"", nullptr;
  }
  std::string name;
  if (auto n = node.find("name"); n != node.end()) {
    if (!n->is_string()) return error = file_ + ": " + where + ": name: expected a string, got " + JsonTypeName(*n), nullptr;
    name = n->get<std::string>();
  }

  GameObject* go = nullptr;
  if (node.contains("template")) {
    if (!node["template"].is_string())
      return error = file_ + ": " + where + ": template: expected a template name, got " + JsonTypeName(node["template"]),
             nullptr;
    std::string tname = node["template"].get<std::string>();
    // Used for messages only: a copy without a name of its own is listed under its template's name
    // until the object exists.
    const std::string& label = name.empty() ? tname : name;
    GameObject* t = TemplateFor(tname, parentPath.empty() ? label : parentPath + "/" + label, "template", error);
    if (!t) return nullptr;
    // The copy comes with the template's values, and the keys handled below then override them one
    // by one.
    go = &world_.CopyHeld(*t, parent, templateMode_);
    if (!name.empty()) go->name = name;
  } else {
    if (name.empty()) return error = file_ + ": " + where + ": an object needs a \"name\"", nullptr;
    go = templateMode_ ? &world_.CreateTemplateObject(name, parent) : &world_.CreateObjectHeld(name, parent);
  }
  if (!parent) {
    // Registered before any further key is read, because the discard after a failure only reaches
    // objects through this list.
    roots.push_back(go);
    // A template being built cannot be copied into itself, not even through other templates.
    if (templateMode_) world_.SetTemplateLoading(*go, true);
  }
  // Uses the object's final name, so from here on messages say "House/Door1" where `where` could
  // only say "House/children[0]".
  const std::string path = parentPath.empty() ? go->name : parentPath + "/" + go->name;

  std::string err;
  // Needed by the codec signature only. Strings, vectors and rotations hold no references, so
  // nothing from this context has to reach ResolveAll.
  ReadContext scratch;
  if (node.contains("tag")) {
    if (!FieldCodec<std::string>::Read(go->tag, node["tag"], scratch, err))
      return error = file_ + ": " + path + ": tag: " + err, nullptr;
  }
  if (node.contains("layer")) {
    const json& l = node["layer"];
    // -1 stands for not understood. The number 40 fails the range test and is not a string, so
    // layer stays -1 and the check below refuses it.
    int layer = -1;
    int64_t n = -1;
    if (JsonIntegerIn(l, 0, 31, n)) layer = static_cast<int>(n);
    else if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
    if (layer < 0 || layer > 31)
      return error = file_ + ": " + path + ": layer: not a layer number 0..31 or a known layer name", nullptr;
    go->SetLayer(layer);
  }
  if (node.contains("active")) {
    if (!node["active"].is_boolean()) return error = file_ + ": " + path + ": active: expected a bool", nullptr;
    go->SetActive(node["active"].get<bool>());
  }
  if (node.contains("persistent")) {
    if (!node["persistent"].is_boolean()) return error = file_ + ": " + path + ": persistent: expected a bool", nullptr;
    if (node["persistent"].get<bool>()) world_.DontDestroyOnLoad(*go);
  }
  // Absent keys leave the transform untouched, so a copy keeps its template's position, rotation
  // or scale.
  Transform& tr = go->transform();
  if (node.contains("position")) {
    Vec3 p;
    if (!FieldCodec<Vec3>::Read(p, node["position"], scratch, err))
      return error = file_ + ": " + path + ": position: " + err, nullptr;
    tr.SetLocalPosition(p);
  }
  if (node.contains("rotation")) {
    Quat q;
    if (!FieldCodec<Quat>::Read(q, node["rotation"], scratch, err))
      return error = file_ + ": " + path + ": rotation: " + err, nullptr;
    tr.SetLocalRotation(q);
  }
  if (node.contains("scale")) {
    Vec3 s;
    if (!FieldCodec<Vec3>::Read(s, node["scale"], scratch, err)) return error = file_ + ": " + path + ": scale: " + err, nullptr;
    tr.SetLocalScale(s);
  }
  if (node.contains("components")) {
    if (!node["components"].is_array()) return error = file_ + ": " + path + ": components: expected a list", nullptr;
    for (const json& c : node["components"])
      if (!ReadComponent(*go, c, path, node.contains("template"), error)) return nullptr;
  }
  // Children listed on a template copy are added beside those the template brought along; none are
  // replaced.
  if (node.contains("children")) {
    if (!node["children"].is_array()) return error = file_ + ": " + path + ": children: expected a list", nullptr;
    const json& kids = node["children"];
    for (size_t i = 0; i < kids.size(); ++i)
      if (!Build(kids[i], &tr, path, path + "/children[" + std::to_string(i) + "]", depth + 1, error)) return nullptr;
  }
  return go;
}

}  // namespace

// ---- library -----------------------------------------------------------------------------

bool ContentLibrary::IsSafeAssetName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  size_t segStart = 0;
  // Runs one step past the end so that the last segment is checked like the others. That step also
  // catches "props/", whose last segment is empty.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      std::string_view seg = name.substr(segStart, i - segStart);
      if (seg.empty() || seg == "." || seg == "..") return false;
      segStart = i + 1;
      continue;
    }
    char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
          c == ' '))
      return false;
  }
  return true;
}

std::optional<std::string> ContentLibrary::ReadFor(World& world, const std::string& relative) {
  // A world with a content library is served by it, including its in-memory texts. With any other
  // provider, or none, the default folder is read.
  if (auto* lib = dynamic_cast<ContentLibrary*>(world.sceneProvider())) return lib->ReadText(relative);
  std::ifstream in(DefaultRoot() / relative, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path ContentLibrary::DefaultRoot() {
  // An environment variable that is set but empty counts as not set.
  if (const char* env = std::getenv("GORRIM_CONTENT"); env && *env) return env;
  return GORRIM_CONTENT_DIR;
}

std::unique_ptr<ContentLibrary> ContentLibrary::FromDirectory(const fs::path& root, std::string& error) {
  auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary());
  // Has to be set before ReadText, which joins the relative name to it.
  lib->root_ = root;
  auto text = lib->ReadText("project.json");
  if (!text) {
    error = "No content at " + root.string() + ": project.json is missing (use --content DIR).";
    return nullptr;
  }
  if (!lib->LoadProject(*text, (root / "project.json").string(), error)) return nullptr;
  return lib;
}

std::unique_ptr<ContentLibrary> ContentLibrary::FromMemory(std::string projectJson, std::string& error) {
  auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary());
  // Keeps ReadText away from the disk, so a text that was not supplied counts as missing.
  lib->inMemory_ = true;
  // An empty project text stands for a project without scenes, layers or settings.
  if (!lib->LoadProject(projectJson.empty() ? "{}" : projectJson, "project.json", error)) return nullptr;
  return lib;
}

// Checks the whole file before storing anything, so a refused project changes neither this library
// nor the layer names.
bool ContentLibrary::LoadProject(const std::string& text, const std::string& fileName, std::string& error) {
  json j;
  if (!ParseJson(text, fileName, j, error)) return false;
  if (!j.is_object()) return error = fileName + ": expected an object", false;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "scenes" && it.key() != "layers" && it.key() != "settings")
      return error = fileName + ": unknown key \"" + it.key() + "\"", false;
  std::vector<std::string> scenes;
  if (j.contains("scenes")) {
    if (!j["scenes"].is_array()) return error = fileName + ": scenes: expected a list of scene names", false;
    for (const auto& s : j["scenes"]) {
      if (!s.is_string() || s.get<std::string>().empty())
        return error = fileName + ": scenes: every entry must be a scene name", false;
      scenes.push_back(s.get<std::string>());
    }
  }
  std::vector<std::pair<int, std::string>> layers;
  if (j.contains("layers")) {
    if (!j["layers"].is_object()) return error = fileName + ": layers: expected {\"8\": \"Name\", ...}", false;
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
      char* end = nullptr;
      long n = std::strtol(it.key().c_str(), &end, 10);
      // A key such as "8x" leaves end on the x and is refused, as is "32" for lying outside the
      // range.
      if (!end || *end || n < 0 || n > 31 || !it->is_string())
        return error = fileName + ": layers: \"" + it.key() + "\" is not a layer number 0..31 with a name", false;
      layers.emplace_back(static_cast<int>(n), it->get<std::string>());
    }
  }
  if (j.contains("settings") && !j["settings"].is_object())
    return error = fileName + ": settings: expected an object of blocks", false;
  buildList_ = std::move(scenes);
  // Layer names are not kept per library, so they are set only now that no check can fail any
  // more. Scene files can then give a layer by name.
  for (auto& [n, name] : layers) Layers::SetName(n, name);
  // Kept for ApplyProjectSettings, which needs a world that does not exist for this object yet.
  project_ = std::move(j);
  return true;
}

bool ContentLibrary::ApplyProjectSettings(World& world, std::string& error) const {
  if (!project_.contains("settings")) return true;
  try {
    for (auto it = project_["settings"].begin(); it != project_["settings"].end(); ++it) {
      const SettingsHandler* h = SettingsRegistry::Global().Find(it.key());
      // A missing service is only a warning, so programs with different sets of services can share
      // one project file.
      if (!h) {
        world.log().Warning("project.json: settings block \"" + it.key() + "\" has no service in this program; ignored.");
        continue;
      }
      std::string err;
      // Stops at the first block that is refused; blocks handled before it remain applied.
      if (!(*h)(world, *it, SettingsScope::Project, err)) return error = "project.json: settings." + it.key() + ": " + err, false;
    }
  } catch (const json::exception& e) {  // a service that used a value before checking it
    return error = std::string("project.json: settings: a value could not be read: ") + e.what(), false;
  }
  return true;
}

bool ContentLibrary::Attach(World& world, std::unique_ptr<ContentLibrary> content, std::string& error) {
  // The pointer is taken before the move empties content. The world owns the library from then on,
  // also when this returns false.
  ContentLibrary* lib = content.get();
  // Comes before the settings so that a handler reading a file through ReadFor gets it from this
  // library.
  world.SetSceneProvider(std::move(content));
  World::Scope scope(world);
  return lib->ApplyProjectSettings(world, error);
}

std::optional<std::string> ContentLibrary::ReadText(const std::string& relative) const {
  // In-memory texts win over files of the same name.
  if (auto it = memTexts_.find(relative); it != memTexts_.end()) return it->second;
  if (inMemory_) return std::nullopt;
  if (relative.find("..") != std::string::npos) return std::nullopt;  // names never leave the content folder
  fs::path p = root_ / relative;
  std::error_code ec;
  // The size is checked before anything is read, so an oversized file never gets into memory. A
  // missing file shows up here as an error code instead of an exception.
  auto size = fs::file_size(p, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Stricter than IsSafeAssetName in that no slash is allowed, so a scene or template lies directly
// in its folder; parentheses are accepted in return. ".." is refused even within a name, as in
// "a..b".
static bool IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.' || c == '(' || c == ')'))
      return false;
  return name.find("..") == std::string_view::npos;
}

std::optional<std::string> ContentLibrary::SceneText(std::string_view name) const {
  // Looked up before the name check, so in-memory scenes may have names that would not do as file
  // names.
  if (auto it = memScenes_.find(std::string(name)); it != memScenes_.end()) return it->second;
  if (!IsSafeName(name)) return std::nullopt;
  return ReadText("scenes/" + std::string(name) + ".json");
}

std::optional<std::string> ContentLibrary::TemplateText(std::string_view name) const {
  if (auto it = memTemplates_.find(std::string(name)); it != memTemplates_.end()) return it->second;
  if (!IsSafeName(name)) return std::nullopt;
  return ReadText("templates/" + std::string(name) + ".json");
}

// Fetches the whole text to answer, so a file that is there but unreadable or too large counts as
// missing.
bool ContentLibrary::HasScene(std::string_view name) const { return SceneText(name).has_value(); }

// Keeps the order of the build list and tests each entry by loading its text.
std::vector<std::string> ContentLibrary::MissingBuildScenes() const {
  std::vector<std::string> missing;
  for (const std::string& n : buildList_)
    if (!HasScene(n)) missing.push_back(n);
  return missing;
}

// A scene listed twice gets its first index; one that is not listed gets -1.
int ContentLibrary::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string ContentLibrary::SceneAt(int index) const {
  // An index outside the list gives an empty string, which LoadProject never lets into the list as
  // a name.
  if (index < 0 || index >= static_cast<int>(buildList_.size())) return {};
  return buildList_[static_cast<size_t>(index)];
}

namespace {
// Frees what a refused file had built so far, also when a reader throws.
struct DiscardOnFailure {
  World& world;
  std::vector<GameObject*>& roots;
  bool keep = false;
  // Runs on every way out of the function, so success has to be declared by setting keep.
  ~DiscardOnFailure() {
    if (keep) return;
    for (GameObject* r : roots) world.DiscardUnactivated(*r);
    roots.clear();
  }
};
}  // namespace

// Builds all objects, then resolves references, then applies the settings blocks. The caller's
// roots are assigned only at the end, so a failure leaves them as they were.
bool ContentLibrary::BuildScene(World& world, std::string_view name, std::vector<GameObject*>& roots, std::string& error) {
  const std::string file = "scenes/" + std::string(name) + ".json";
  auto text = SceneText(name);
  if (!text) {
    error = "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the content (" + file + " is missing).";
    return false;
  }
  json j;
  if (!ParseJson(*text, file, j, error)) return false;
  if (!j.is_object()) return error = file + ": expected an object with \"objects\"", false;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects" && it.key() != "settings") return error = file + ": unknown key \"" + it.key() + "\"", false;
  if (j.contains("objects") && !j["objects"].is_array()) return error = file + ": objects: expected a list", false;
  if (j.contains("settings") && !j["settings"].is_object())
    return error = file + ": settings: expected an object of blocks", false;

  FileBuilder b(world, *this, file, false);
  // Declared after the builder and therefore destroyed before it, while b.roots still exists.
  DiscardOnFailure guard{world, b.roots};
  try {
    // A scene without "objects" is valid and yields no roots.
    if (j.contains("objects")) {
      const json& objects = j["objects"];
      for (size_t i = 0; i < objects.size(); ++i)
        if (!b.Build(objects[i], nullptr, "", "objects[" + std::to_string(i) + "]", 0, error)) return false;
    }
    if (!b.ResolveAll(error)) return false;
    if (j.contains("settings")) {
      for (auto it = j["settings"].begin(); it != j["settings"].end(); ++it) {
        const SettingsHandler* h = SettingsRegistry::Global().Find(it.key());
        if (!h) {
          world.log().Warning(file + ": settings block \"" + it.key() + "\" has no service in this program; ignored.");
          continue;
        }
        std::string err;
        if (!(*h)(world, *it, SettingsScope::Scene, err)) return error = file + ": settings." + it.key() + ": " + err, false;
      }
    }
  } catch (const json::exception& e) {  // a reader that used a value before checking it
    return error = file + ": a value could not be read: " + e.what(), false;
  }
  // Set only when nothing can be refused any more; from here on the objects belong to the caller.
  guard.keep = true;
  roots = b.roots;
  return true;
}

bool ContentLibrary::IsLoadingTemplate(std::string_view name) const {
  return std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end();
}

// Starts at the template that closes the loop and leaves out those before it. With A, B and C
// being built and B asked for again, the result is "B -> C -> B".
std::string ContentLibrary::LoadingChain(std::string_view closing) const {
  std::string chain;
  auto it = std::find(loadingTemplates_.begin(), loadingTemplates_.end(), closing);
  for (; it != loadingTemplates_.end(); ++it) chain += *it + " -> ";
  return chain + std::string(closing);
}

bool ContentLibrary::HasTemplate(std::string_view name) const { return TemplateText(name).has_value(); }

GameObject* ContentLibrary::Template(World& world, std::string_view name, std::string& error) {
  const std::string file = "templates/" + std::string(name) + ".json";
  // Without this check, two templates that place each other would recurse until the nesting limit
  // and then be reported as too deep instead of as a loop.
  if (IsLoadingTemplate(name)) return error = file + ": the templates contain each other (" + LoadingChain(name) + ")", nullptr;
  if (loadingTemplates_.size() >= kMaxTemplateNesting)
    return error = file + ": templates placed inside templates more than " + std::to_string(kMaxTemplateNesting) + " deep",
           nullptr;
  auto text = TemplateText(name);
  if (!text) return error = "Template '" + std::string(name) + "' is missing (" + file + ").", nullptr;
  json j;
  if (!ParseJson(*text, file, j, error, std::string(name))) return nullptr;
  if (!j.is_object()) return error = file + ": a template is one object", nullptr;
  json node = j;
  // The file name decides what the template is called and replaces any "name" in the text. This
  // also holds when the root is itself a copy of another template.
  node["name"] = std::string(name);
  FileBuilder b(world, *this, file, true);
  DiscardOnFailure guard{world, b.roots};
  GameObject* root = nullptr;
  try {
    loadingTemplates_.emplace_back(name);
    root = b.Build(node, nullptr, "", std::string(name), 0, error);
    // Off the list before references are resolved: pointing back at this template is no
    // containment, so it must not be reported as a loop.
    loadingTemplates_.pop_back();
    // Built whole: from here on it may be copied (references resolved below may load templates
    // that place a copy of it).
    if (root) world.SetTemplateLoading(*root, false);
    if (!root || !b.ResolveAll(error)) return nullptr;
  } catch (const json::exception& e) {
    // The exception may come from Build, with the name still on the list, or from ResolveAll,
    // after it was removed. Testing the last entry avoids removing the name of an outer template
    // that is still being built.
    if (!loadingTemplates_.empty() && loadingTemplates_.back() == name) loadingTemplates_.pop_back();
    return error = file + ": a value could not be read: " + e.what(), nullptr;
  }
  guard.keep = true;
  return root;
}

}  // namespace gorrim
