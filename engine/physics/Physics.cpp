/*
 * Fronts the physics implementation with checked settings, scene life-cycle hooks and free query
 * functions. Live gravity and the layer matrix sit in the implementation, while the project's
 * settings are kept aside as the base that a scene's block builds on and that unloading the scene
 * restores. Matrix changes raise flags in the implementation and do no rebuilding here. The free
 * functions forward to the current world's Physics.
 */
#include "engine/physics/Physics.h"

#include <map>

#include "engine/core/Field.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"

namespace gorrim {

// All bits set means that each layer collides with each other one until a settings block or a call
// says otherwise.
Physics::Physics(World& world) : world_(world), impl_(std::make_unique<PhysicsImpl>(world)) { project_.matrix.fill(0xFFFFFFFFu); }

// Defined here because unique_ptr needs the complete PhysicsImpl type to delete it.
Physics::~Physics() = default;

Vec3 Physics::gravity() const { return impl_->gravity; }

void Physics::SetGravity(const Vec3& g) {
  if (!math::IsFinite(g)) return world_.log().Error("Physics: gravity " + ToString(g) + " is not finite; kept the old value");
  impl_->gravity = g;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31)
    return world_.log().Error("Physics: IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                              std::to_string(b));
  auto& m = impl_->layerMatrix;
  const uint32_t ba = 1u << a, bb = 1u << b;
  // The copy lets a call that changes nothing skip the dirty flags.
  const auto before = m;
  if (ignore) {
    // The matrix must stay symmetric, so both rows are edited: for layers 3 and 5, bit 5 of row 3
    // and bit 3 of row 5.
    m[static_cast<size_t>(a)] &= ~bb;
    m[static_cast<size_t>(b)] &= ~ba;
  } else {
    m[static_cast<size_t>(a)] |= bb;
    m[static_cast<size_t>(b)] |= ba;
  }
  if (m != before) impl_->matrixChanged = impl_->structureDirty = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
  // Layers out of range count as not ignored here, although CollisionMask gives them an empty
  // mask.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->LayersCollide(a, b);
}

uint32_t Physics::CollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? impl_->layerMatrix[static_cast<size_t>(layer)] : 0u;
}

void Physics::SyncTransforms() { impl_->Sync(); }

void Physics::OnFixedStep(float dt) { impl_->Step(dt); }

void Physics::OnObjectDestroyed(GameObject& go) {
  // Components normally leave through OnDisable / OnDestroy; this catches any that did not.
  for (const auto& c : go.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get())) {
      // Same order as a normal teardown, where OnDisable comes before OnDestroy.
      impl_->RemoveCollider(*col);
      impl_->ColliderDestroyed(*col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
      impl_->RemoveRigidbody(*rb);
    }
  }
}

// ---- settings ------------------------------------------------------------------------

Physics::Settings Physics::Current() const { return Settings{impl_->gravity, impl_->layerMatrix, queriesHitTriggers}; }

void Physics::Use(const Settings& s) {
  impl_->gravity = s.gravity;
  // Gravity is simply overwritten, but the matrix is compared first so that equal settings do not
  // raise the dirty flags.
  if (impl_->layerMatrix != s.matrix) {
    impl_->layerMatrix = s.matrix;
    impl_->matrixChanged = impl_->structureDirty = true;
  }
  queriesHitTriggers = s.queriesHitTriggers;
}

void Physics::OnSceneUnloading() {
  // Project values return only if the scene brought its own block. Otherwise the live values stay,
  // including those set through SetGravity or IgnoreLayerCollision.
  if (sceneSettings_) Use(project_);
  sceneSettings_ = false;
}

// Works in two phases: parse into locals, returning at the first error, then commit names and
// settings together. A new key needs its check in the first phase and its name in the list of
// known keys.
bool Physics::ApplySettings(const nlohmann::json& block, SettingsScope scope, std::string& error) {
  auto fail = [&](std::string why) {
    error = "physics settings: " + std::move(why);
    return false;
  };
  if (!block.is_object()) return fail("expected an object");
  for (auto it = block.begin(); it != block.end(); ++it)
    if (it.key() != "layers" && it.key() != "ignore" && it.key() != "gravity" && it.key() != "queriesHitTriggers")
      return fail("unknown key \"" + it.key() + "\" (expected layers, ignore, gravity, queriesHitTriggers)");

  // Everything is read and checked first; nothing changes unless the whole block is good.
  std::map<int, std::string> names;
  if (block.contains("layers")) {
    const auto& l = block["layers"];
    if (!l.is_object()) return fail("\"layers\" must map layer numbers to names");
    for (auto it = l.begin(); it != l.end(); ++it) {
      const std::string& k = it.key();
      int layer = -1;
      // Allowing only one or two digits keeps std::stoi from throwing. "-1" and "007" leave the
      // layer at -1, and "99" parses but fails the range test below.
      if (!k.empty() && k.size() <= 2 && k.find_first_not_of("0123456789") == std::string::npos) layer = std::stoi(k);
      if (layer < 0 || layer > 31) return fail("layer \"" + k + "\" is not a number from 0 to 31");
      if (!it.value().is_string()) return fail("the name of layer " + k + " must be a string");
      const std::string n = it.value().get<std::string>();
      if (n.size() > 64) return fail("the name of layer " + k + " is longer than 64 characters");
      names[layer] = n;
    }
  }
  auto layerOf = [&](const nlohmann::json& v, int& out, std::string& why) {
    if (v.is_number_integer()) {
      int64_t x = 0;
      if (!JsonIntegerIn(v, 0, 31, x)) return why = "layer " + v.dump() + " is not from 0 to 31", false;
      out = static_cast<int>(x);
      return true;
    }
    if (!v.is_string()) return why = "a layer must be a name or a number", false;
    const std::string n = v.get<std::string>();
    // Names from this block are tried first, because Layers does not know them until the commit.
    // If two layers share a name, the lower number wins, as the map is ordered.
    for (const auto& [layer, name] : names)
      if (name == n) return out = layer, true;
    // Suppose the block renames layer 8 from "Water" to "Lava": "Lava" was found above, while
    // "Water" still resolves to 8 here and must be refused.
    out = Layers::NameToLayer(n);
    if (out >= 0 && names.count(out)) out = -1;  // renamed by this block
    if (out < 0) return why = "unknown layer \"" + n + "\"", false;
    return true;
  };
  std::vector<std::pair<int, int>> ignores;
  if (block.contains("ignore")) {
    const auto& ig = block["ignore"];
    if (!ig.is_array()) return fail("\"ignore\" must be a list of layer pairs");
    for (size_t i = 0; i < ig.size(); ++i) {
      if (!ig[i].is_array() || ig[i].size() != 2) return fail("ignore[" + std::to_string(i) + "] must be a pair of layers");
      int a = -1, b = -1;
      std::string why;
      if (!layerOf(ig[i][0], a, why) || !layerOf(ig[i][1], b, why)) return fail("ignore[" + std::to_string(i) + "]: " + why);
      ignores.emplace_back(a, b);
    }
  }
  // A scene block starts from the project's settings and not from the live ones, so keys it omits
  // do not inherit values from the previous scene or from run-time calls.
  Settings next = scope == SettingsScope::Project ? Settings{} : project_;
  if (scope == SettingsScope::Project) next.matrix.fill(0xFFFFFFFFu);
  if (block.contains("gravity")) {
    std::string why;
    // Fills x, y and z as three consecutive floats. A failure may spoil `next`, but that is a
    // local copy.
    if (!ReadFloats(block["gravity"], &next.gravity.x, 3, why)) return fail("gravity: " + why);
  }
  if (block.contains("queriesHitTriggers")) {
    if (!block["queriesHitTriggers"].is_boolean()) return fail("\"queriesHitTriggers\" must be true or false");
    next.queriesHitTriggers = block["queriesHitTriggers"].get<bool>();
  }
  // Bits are only cleared, so a scene can add ignored pairs to the project's but cannot make an
  // ignored pair collide again.
  for (auto [a, b] : ignores) {
    next.matrix[static_cast<size_t>(a)] &= ~(1u << b);
    next.matrix[static_cast<size_t>(b)] &= ~(1u << a);
  }

  // Nothing from here on reports an error, which is what keeps a refused block from being half
  // applied.
  for (const auto& [layer, name] : names) Layers::SetName(layer, name);
  if (scope == SettingsScope::Project) {
    project_ = next;
  } else {
    sceneSettings_ = true;
  }
  Use(next);
  return true;
}

// ---- facade --------------------------------------------------------------------------

namespace physics {

namespace {
// Null when there is no current world or it has no Physics; the query functions then return an
// empty result, which a caller cannot tell from a miss.
Physics* Current() {
  World* w = World::Current();
  return w ? w->findSystem<Physics>() : nullptr;
}
}  // namespace

std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter) {
  Physics* p = Current();
  return p ? p->Raycast(origin, direction, maxDistance, filter) : std::nullopt;
}

std::optional<RaycastHit> RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter) {
  Physics* p = Current();
  return p ? p->RaycastAny(origin, direction, maxDistance, filter) : std::nullopt;
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter) {
  Physics* p = Current();
  return p ? p->RaycastAll(origin, direction, maxDistance, filter) : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
  Physics* p = Current();
  return p ? p->Linecast(from, to, filter) : std::nullopt;
}

std::optional<RaycastHit> LinecastAny(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
  Physics* p = Current();
  return p ? p->LinecastAny(from, to, filter) : std::nullopt;
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  Physics* p = Current();
  return p ? p->OverlapSphere(center, radius, filter) : std::vector<Collider*>{};
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (World* w = World::Current()) w->system<Physics>().IgnoreLayerCollision(layerA, layerB, ignore);
}

}  // namespace physics

}  // namespace gorrim
