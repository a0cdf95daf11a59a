#pragma once
// Hunger and thirst of a character. Food falls by 1 every 15 s and water by 1 every 10 s
// (first after 1 s); at 0 they cost 1 and 2 hit points per second. The host (or the
// offline game) owns the levels and the healing: a client asks it with "Eating",
// "Drinking" and "healthUpdate" and receives the results as "eatUpdate", "drinkUpdate" and
// "healthUpdate".
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

class CharacterSystem;
class NetworkView;

class CharacterLiving : public Component {
 public:
  static constexpr RemoteCall kEatingRpc{"Eating", RpcFrom::Authority};
  static constexpr RemoteCall kDrinkingRpc{"Drinking", RpcFrom::Authority};
  static constexpr RemoteCall kHealthUpdateRpc{"healthUpdate", RpcFrom::Authority};
  static constexpr RemoteCall kEatUpdateRpc{"eatUpdate", RpcFrom::Host};
  static constexpr RemoteCall kDrinkUpdateRpc{"drinkUpdate", RpcFrom::Host};

  int32_t Hungry = 100;
  int32_t HungryMax = 100;
  int32_t Water = 100;
  int32_t WaterMax = 100;
  Ref<CharacterSystem> character;
  Ref<NetworkView> networkViewer;

  // Change the food / water level or the hit points by `num` (negative uses them up).
  void Eating(int32_t num);
  void Drinking(int32_t num);
  void Healing(int32_t num);

  // --- timed steps ---
  void hungryUpdate();
  void thirstilyUpdate();
  void stomachUpdate();

  // --- remote-call handlers ---
  // On the host, from the character's own player (or the host): a client's request.
  void EatingCall(int32_t num, const MessageInfo& info);
  void DrinkingCall(int32_t num, const MessageInfo& info);
  // On the host: a client's healing request; elsewhere: the host's result.
  void healthUpdate(int32_t num, const MessageInfo& info);
  void eatUpdate(int32_t level);
  void drinkUpdate(int32_t level);
  // The host's checks of a player's requests: addressed to the host, and no healing.
  const char* CheckRequest(int32_t num, const MessageInfo& info);
  const char* CheckHealthUpdate(int32_t num, const MessageInfo& info);

  void OnStart() override;
  void OnUpdate() override;

 private:
  enum class Role { Offline, Host, Client };
  Role role() const;
  void Hurt(int32_t amount);
};

}  // namespace gorrim
