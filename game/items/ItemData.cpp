#include "game/items/ItemData.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/MouseLock.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemNames.h"

namespace gorrim {

namespace {
constexpr float kLabelWidth = 200.0f;
constexpr float kLabelHeight = 60.0f;
}  // namespace

void ItemData::OnCreate() {
  world().DontDestroyOnLoad(gameObject());
  networkViewer = gameObject().GetComponent<NetworkView>();
}

void ItemData::OnStart() {
  // A copy placed by the scene file of a level that brings its own catalog was made before
  // that catalog stamped the templates: it takes its identifier from its template now.
  if (ItemID.empty())
    if (const GameObject* source = gameObject().sourceTemplate())
      if (const ItemData* tmpl = source->GetComponent<ItemData>()) ItemID = tmpl->ItemID;
  NetworkView* view = networkViewer.get();
  Network& net = world().system<Network>();
  // Buffered so that a peer joining later also learns the dropper's values; the buffer
  // entry goes when the copy is removed through the network.
  if (view && view->isMine() && !net.isOffline()) view->RPC(kGetData, RpcTarget::OthersBuffered, NumTag, Quantity);
}

void ItemData::OnFixedUpdate() { ShowInfo = false; }

void ItemData::OnGui() {
  // No name over an open panel or menu (the pointer is free then), as for the use points.
  if (!ShowInfo || !MouseLock::MouseLocked()) return;
  Camera* camera = Camera::Main(world());
  if (!camera) return;
  Vec3 screen = camera->WorldToScreenPoint(transform().position());
  Gui& gui = world().system<Gui>();
  // The change is made on the shared label style on purpose: every later label of the skin
  // is centred too, as the HUD expects.
  gui.skin().label.alignment = TextAnchor::MiddleCenter;
  const Vec2 at = gui.ScreenToGui(Vec2{screen.x, static_cast<float>(Screen::height()) - screen.y});
  gui.Label(Rect{at.x, at.y, kLabelWidth, kLabelHeight}, ItemName);
}

void ItemData::Pickup(CharacterSystem* character) {
  if (!character || removing_ || gameObject().destroyPending()) return;
  CharacterInventory* inventory = character->gameObject().GetComponent<CharacterInventory>();
  if (!inventory) return;
  if (!ignore) {
    if (!inventory->AddItemTest(this, Quantity)) return;
    inventory->AddItemByItemData(this, Quantity, NumTag, -1);
  }
  if (SoundPickup) world().system<Audio>().PlayClipAtPoint(SoundPickup, transform().position());
  RemoveItem();
}

const char* ItemData::CheckRemoveItem(const MessageInfo& info) {
  return CharacterSystem::PeerWithinReach(world(), info.sender, transform().position(), CharacterSystem::kUseReach)
             ? nullptr
             : "the player's character is not within reach of the item";
}

void ItemData::RemoveItem() {
  if (removing_) return;
  removing_ = true;
  Network& net = world().system<Network>();
  NetworkView* view = networkViewer.get();
  if (net.isClient()) {
    // Without a network identity no other peer knows this copy: it goes here only.
    if (view && view->viewID() != 0) view->RPC(kRemoveItem, RpcTarget::Server);
    else world().Destroy(&gameObject());
    return;
  }
  if (net.isOffline() || !view || view->viewID() == 0) {
    world().Destroy(&gameObject());
    return;
  }
  int viewID = view->viewID();
  net.Destroy(gameObject());
  net.RemoveRPCsOfView(viewID);
}

void ItemData::GetData(int32_t numtag, int32_t quantity) {
  Quantity = quantity;
  NumTag = numtag;
}

void ItemData::removeItem(const MessageInfo& info) {
  if (!world().system<Network>().isServer() || gameObject().destroyPending()) return;
  if (CharacterSystem* picker = CharacterSystem::OfPeer(world(), info.sender); picker && !ignore)
    if (CharacterInventory* inventory = picker->gameObject().GetComponent<CharacterInventory>())
      if (inventory->AddItemTest(this, Quantity)) inventory->AddItemByItemData(this, Quantity, NumTag, -1);
  removing_ = false;  // the host's own removal of a copy a client picked up
  RemoveItem();
}

std::string ItemData::ToString() const { return gameObject().name + " (ItemData " + ItemID + ")"; }

}  // namespace gorrim
