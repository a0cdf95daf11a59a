#pragma once
// A character's link to vehicles: the seat it sits in, if any. The input mappers drive
// through it while it has a seat and walk otherwise: from a driver's seat, Drive hands the
// controls to the seat's WheelVehicle; from any other seat it changes nothing.
//
// Network play: the player's peer seats its character and announces it ("onVehicle", the
// vehicle named by Seat::VehicleID), also when it leaves; the other peers seat or unseat their
// copy of the character in the same seat, so that the body rides along everywhere and the
// host knows who drives.
//
// The host checks a player's announcement (CheckOnVehicle): a seat that another character
// already holds there, or that is out of the player's reach, is refused, and the host answers
// the player's peer with "onVehicle" for that seat and not sitting. That peer then takes its
// character out of the seat and puts it back where it stood before it got in, so that no peer
// keeps a player seated whom the host never seated.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterSystem;
class NetworkView;
class Seat;

class CharacterDriver : public Component {
 public:
  static constexpr RemoteCall kOnVehicleRpc{"onVehicle", RpcFrom::Authority};

  Ref<Seat> DrivingSeat;  // empty on foot
  std::string LastSeat;   // SeatID of the last seat entered
  Ref<NetworkView> networkViewer;
  Ref<CharacterSystem> character;

  void Drive(Vec2 input, bool brake);
  // Seats the character in `seat` on this peer and announces it; remembers where it stood, for
  // a refusal by the host.
  void GetIn(Seat& seat);
  // Leaves the current seat, steps out to the seat's ExitOffset and announces it.
  void OutVehicle();
  // Tells the other peers about a seat change (network play with an identity only).
  void OnVehicle(std::string vehicleID, std::string seatID, bool isSit);
  // "onVehicle" on the other peers: this copy of the character takes the seat (GetIn) or
  // leaves it (GetOut, only the seat it sits in). Unknown vehicles and seats are skipped. On
  // the player's own peer, the host's "not sitting" (its refusal) also puts the character back
  // where it stood before getting in; a seat that another character took meanwhile stays his.
  void onVehicle(std::string vehicleID, std::string seatID, bool isSit, const MessageInfo& info);
  // The host's check of a player's announcement: a seat that exists, that nobody else holds,
  // within the player's use reach of its character. A refused sit is answered to the sender
  // (see above).
  const char* CheckOnVehicle(const std::string& vehicleID, const std::string& seatID, bool isSit, const MessageInfo& info);

  void OnCreate() override;

 private:
  // Leaves `seat`, keeping it taken when another driver holds it.
  void Leave(Seat& seat);
  Vec3 standingAt_{0.0f};  // where the character stood before its last GetIn
};

}  // namespace gorrim
