/*
 * Draws both fields in the GUI pass and writes what is typed straight into the game server's
 * settings, with no confirm step. The port goes through a text buffer of its own, so half-typed
 * input can stay on screen while the last valid port remains in force.
 */
#include "game/menus/LobbyAddressField.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Fendrel.h"
#include "game/menus/LobbySession.h"
#include "game/net/GameServer.h"

namespace gorrim {

void LobbyAddressField::OnGui() {
  GameServer* server = Fendrel::gameServer().get();
  if (!server) return;
  // Over the object's rectangle: screen pixels from the UI, virtual ones for the GUI.
  const Rect area = gui::System().ScreenToGui(world().system<UiSystem>().ScreenRect(gameObject()));
  const float half = area.height / 2;
  // The port is copied into the buffer on the first draw with a server; a later change of Port
  // elsewhere does not reach the field.
  if (!portShown_) {
    portText_ = std::to_string(server->Port);
    portShown_ = true;
  }
  GuiStyle& field = gui::skin().textField;
  // The skin's text field style is shared, so it is changed in place and put back after drawing;
  // the label style is a copy and needs no restoring.
  const GuiStyle before = field;
  field.fontSize = 22;
  field.alignment = TextAnchor::MiddleLeft;
  GuiStyle label = gui::skin().label;
  label.fontSize = 22;
  label.textColor = Color::White();
  label.alignment = TextAnchor::MiddleRight;
  const float labelWidth = 90;
  gui::Label(Rect(area.x, area.y, labelWidth - 10, half - 6), "IP", label);
  gui::Label(Rect(area.x, area.y + half, labelWidth - 10, half - 6), "Port", label);
  server->IPServer = gui::TextField(Rect(area.x + labelWidth, area.y, area.width - labelWidth, half - 6), server->IPServer, 64);
  // The colour judges the text from before this pass's edit; the port below is taken from the text
  // after it. Typing 70000 keeps the old port and turns the field red.
  if (!LobbySession::ParsePort(portText_)) field.textColor = Color(1, 0.3f, 0.3f, 1);
  portText_ = gui::TextField(Rect(area.x + labelWidth, area.y + half, area.width - labelWidth, half - 6), portText_, 5);
  field = before;
  if (const std::optional<int> port = LobbySession::ParsePort(portText_)) server->Port = *port;
}

}  // namespace gorrim
