#pragma once
// Shows one item definition: its picture on Icon and its ItemName on Name. When created the
// icon, name and count are hidden; every frame while Item is set they show (the count's text
// is left to whoever owns it).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class Image;
class ItemData;
class Text;

class GUIItemData : public Component {
 public:
  Ref<Image> Icon;
  Ref<Text> Name;
  Ref<Text> Num;
  Ref<ItemData> Item;

  void OnCreate() override;
  void OnUpdate() override;

 protected:
  // Shows the picture and the name of Item (which must be set).
  void ShowItem();
};

}  // namespace gorrim
