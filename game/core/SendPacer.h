#pragma once
// When a networked component sends its per-frame state: at most `interval` apart while the
// state changes, and every `keepAlive` seconds while it does not, so that a peer that lost
// an unreliable update, or joined late, still catches up. The state counts as changed while
// it differs from what was sent last (not from the last frame), so the final state after a
// movement always goes out.
namespace gorrim {

class SendPacer {
 public:
  // 15 a second; a hair under, so that frames of 1/60 s land on every fourth.
  static constexpr double kStateInterval = 1.0 / 15.0 - 1e-4;
  static constexpr double kKeepAlive = 1.0;

  explicit SendPacer(double interval = kStateInterval, double keepAlive = kKeepAlive)
      : interval_(interval), keepAlive_(keepAlive) {}

  // Whether to send now; when true, the caller sends and the pacer counts it as sent.
  bool Due(double now, bool changed) {
    const double since = now - last_;
    if (!sent_ || now < last_ || since >= (changed ? interval_ : keepAlive_)) {
      sent_ = true;
      last_ = now;
      return true;
    }
    return false;
  }
  // The next call sends whatever the state (a peer joined, the state was reset).
  void Reset() { sent_ = false; }

 private:
  double interval_;
  double keepAlive_;
  double last_ = 0;
  bool sent_ = false;
};

}  // namespace gorrim
