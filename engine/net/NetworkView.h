#pragma once
// NetworkView: the network identity of a scene object, its channel for remote calls.
//
//   viewID()  0 until allocated. Scene objects get ids when their scene is built (the same
//             content gives the same ids on every peer); networked creation allocates from
//             the creating peer's own range. See Network.h for the scheme.
//   owner()   the peer that created the object (0, the host, for scene objects).
//   authority()  the peer whose calls declared RpcFrom::Authority this identity accepts:
//             the owner unless the host handed it to another peer (Network::SetAuthority,
//             e.g. to the player who controls a character the host spawned).
//   group     network group (0 unless changed); sending can be disabled per group and
//             buffered calls removed per group.
//
// A remote call is named by its declaration (RemoteCall.h), never by a string. It is delivered
// to the object with the same view id on the target peers, and every component of that object
// whose type registered a handler for it runs it (TypeRegistry Rpc<&T::f>(kCall)). Arguments
// are std::string (or string literals), int32_t, float, bool, Vec3 and Quat.
//
// Offline nothing is sent and nothing runs, not even for RpcTarget::All: game code tests
// the mode and takes its own local path when offline.
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Value.h"
#include "engine/net/NetTypes.h"

namespace gorrim {

class Network;

class NetworkView : public Component {
 public:
  int group = 0;

  int viewID() const { return viewID_; }
  int owner() const { return owner_; }
  int authority() const { return authority_ < 0 ? owner_ : authority_; }
  // The owner is this peer; offline every identity is mine.
  bool isMine() const;
  // The authority is this peer; offline always true.
  bool hasAuthority() const;

  // Sends a declared call (RemoteCall.h). A call that no registered component type handles
  // is refused here, with an error naming it, and nothing is sent.
  template <class... A>
  void RPC(const RemoteCall& call, RpcTarget target, const A&... args) {
    SendDeclared(call, static_cast<int>(target), -1, ValueList{ToValue(args)...});
  }
  // To one peer (0 is the host); a call to this peer itself runs at once.
  template <class... A>
  void RPC(const RemoteCall& call, int peer, const A&... args) {
    SendDeclared(call, net::kToPeer, peer, ValueList{ToValue(args)...});
  }
  // The same with an argument list built at run time.
  void RPCWithArgs(const RemoteCall& call, RpcTarget target, ValueList args) {
    SendDeclared(call, static_cast<int>(target), -1, std::move(args));
  }
  void RPCWithArgs(const RemoteCall& call, int peer, ValueList args) { SendDeclared(call, net::kToPeer, peer, std::move(args)); }

  void OnCreate() override;
  void OnDestroy() override;

  template <class T>
  static Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return Value(v);
    else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_arithmetic_v<T>)
      return Value(std::string(std::string_view(v)));
    else {
      static_assert(NetArg<T>, "remote-call arguments are std::string, int32_t, float, bool, Vec3 or Quat");
      return Value(v);
    }
  }

 private:
  friend class Network;
  void SendRpc(Name name, int target, int peer, ValueList args);
  void SendDeclared(const RemoteCall& call, int target, int peer, ValueList args);
  int viewID_ = 0;
  int owner_ = 0;
  int authority_ = -1;  // -1: the owner
};

// Registers NetworkView with the type registry (idempotent).
void RegisterNetTypes();

}  // namespace gorrim
