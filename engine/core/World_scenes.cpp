#include "engine/core/World.h"

namespace gorrim {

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
    std::vector<Component*> targets;
    for (GameObject* o : AllObjects())
      for (auto& c : o->components_)
        if (c->type_->HasPass(Pass::SceneLoaded) && c->created_ && c->isActiveAndEnabled()) targets.push_back(c.get());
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
