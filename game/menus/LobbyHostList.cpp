/*
 * Rebuilds the status line and the rows from the game manager's list every frame, so no change
 * notice is needed.
 */
#include "game/menus/LobbyHostList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Fendrel.h"
#include "game/menus/LobbySession.h"
#include "game/net/GameManager.h"

namespace gorrim {

void LobbyHostList::OnUpdate() {
  const GameManager* gm = Fendrel::gameManager().get();
  const bool refreshing = gm && gm->IsRefreshing;
  // Null while a query runs, so rows of the previous answer are hidden until the new one is in.
  const std::vector<HostData>* hosts = gm && !refreshing && gm->gameList ? &*gm->gameList : nullptr;
  if (Text* t = Status.get()) t->text = refreshing ? "Refreshing.." : (!hosts || hosts->empty() ? "No game Found" : "");
  for (size_t i = 0; i < Rows.size(); ++i) {
    GameObject* row = Rows[i].get();
    if (!row) continue;
    // With three hosts and five rows, rows 0 to 2 show; hosts beyond the last row are not listed.
    const bool shown = hosts && i < hosts->size();
    row->SetActive(shown);
    if (!shown) continue;
    if (Text* t = row->GetComponentInChildren<Text>()) t->text = LobbySession::HostCaption((*hosts)[i]);
  }
}

}  // namespace gorrim
