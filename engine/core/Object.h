#pragma once
// Common base of scene objects and components: the liveness token behind Ref<T>.
#include <cstdint>
#include <utility>

namespace gorrim {

// Shared, non-atomic liveness flag. A world lives on one thread, so plain counting is enough.
struct LifeToken {
  int refs = 1;
  bool alive = true;
};

class TokenPtr {
 public:
  TokenPtr() = default;
  explicit TokenPtr(LifeToken* t) : t_(t) {}  // adopts one reference
  TokenPtr(const TokenPtr& o) : t_(o.t_) {
    if (t_) ++t_->refs;
  }
  TokenPtr(TokenPtr&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
  TokenPtr& operator=(TokenPtr o) noexcept {
    std::swap(t_, o.t_);
    return *this;
  }
  ~TokenPtr() {
    if (t_ && --t_->refs == 0) delete t_;
  }
  bool alive() const { return t_ && t_->alive; }
  LifeToken* get() const { return t_; }

 private:
  LifeToken* t_ = nullptr;
};

// Base of GameObject and Component. Not copyable: copies are made through the type registry.
class Object {
 public:
  Object() : token_(new LifeToken) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    if (token_.get()) token_.get()->alive = false;
  }
  const TokenPtr& lifeToken() const { return token_; }
  bool alive() const { return token_.alive(); }

 protected:
  void MarkDead() {
    if (token_.get()) token_.get()->alive = false;
  }

 private:
  TokenPtr token_;
};

}  // namespace gorrim
