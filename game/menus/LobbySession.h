#pragma once
// What the kit's lobby does with the session, whichever front end shows it: the panel lobby
// (MainMenuManager) and the page lobby (Mainmenu) draw their pages and call these, so that
// playing alone, hosting, the master server's list, joining and entering the world work one
// way. Every call reaches the session managers through the registry and skips its step when
// one is absent (a scene without a GameManager changes pages only).
//
// Calls that can be refused return why, as one line also written to the log; an empty
// string means the request went ahead. A level the build does not hold is refused, never
// started silently.
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/NetTypes.h"

namespace gorrim {

class World;

class LobbySession {
 public:
  explicit LobbySession(World& world) : world_(world) {}

  // The build's scene list holds `level`.
  bool LevelAvailable(const std::string& level) const;
  // "" when `level` may be played or hosted, else the line saying it is not in the build
  // (also logged).
  std::string CheckLevel(const std::string& level) const;

  // Prepares a single-player session of `level` (roster and spawner reset).
  std::string PlayAlone(const std::string& level);
  // Prepares a hosted session of `level` and starts the server on GameServer.Port: through
  // the master server when `lanOnly` is false, on the local network only when true (absent:
  // as the server is set). Refused when the level is missing or the server does not start.
  std::string Host(const std::string& level, std::optional<bool> lanOnly = std::nullopt);
  // Asks the master server for the games of this kind; the answer fills GameManager.gameList.
  void FindGames();
  // Picks game `index` of the master server's last answer to join; false when out of range.
  bool SelectHost(int index);
  // The next join goes to GameServer.IPServer:Port instead of a listed game.
  void ConnectByAddress();
  // Starts the prepared session: plays or hosts `level`, or starts the connection to the
  // selected game or address.
  std::string EnterWorld(const std::string& level);
  // Leaves the player page: ends a server the lobby started and any connection attempt.
  void Leave();
  // Aborts a running connection attempt.
  void CancelConnecting();

  // A connection attempt is running.
  bool connecting() const;
  // Once per frame: the line saying why, when a connection attempt ended here without a game
  // (refused, timed out, cancelled); otherwise "".
  std::string Poll();

  // The host list's caption of one game: its name, a blank and its addresses joined.
  static std::string HostCaption(const HostData& host);
  // A port typed as text: a whole decimal number from 1 to 65535, nothing else.
  static std::optional<int> ParsePort(std::string_view text);

 private:
  std::string Refuse(std::string why) const;
  World& world_;
  bool wasConnecting_ = false;
};

}  // namespace gorrim
