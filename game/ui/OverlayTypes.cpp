/*
 * Registers the tooltips, the fade and the blur switch with the global type registry. It is the
 * last step of RegisterGameUiTypes, which has registered the engine's UI types by then;
 * TooltipTrigger needs that, as it derives from UiBehaviour.
 */
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/BlurMaster.h"
#include "game/ui/FadeComponent.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/PanelsManager.h"
#include "game/ui/TooltipDetails.h"
#include "game/ui/TooltipTrigger.h"
#include "game/ui/TooltipUsing.h"

namespace gorrim {

void RegisterOverlayTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  // Comes before the details card and the action menu, which both name it as their base.
  r.Register<TooltipInstance>("TooltipInstance")
      .Field("panelsManager", &TooltipInstance::panelsManager)
      .Field("hover", &TooltipInstance::hover);
  r.Register<TooltipDetails, TooltipInstance>("TooltipDetails")
      .Field("Header", &TooltipDetails::Header)
      .Field("Content", &TooltipDetails::Content);
  // Has methods but no fields of its own; the panelsManager field that picks its page is declared
  // on the base entry.
  r.Register<TooltipUsing, TooltipInstance>("TooltipUsing")
      .Method<&TooltipUsing::Use>("Use")
      .Method<&TooltipUsing::Unequip>("Unequip")
      .Method<&TooltipUsing::Delete>("Delete");
  r.Register<TooltipTrigger, UiBehaviour>("TooltipTrigger").Field("Type", &TooltipTrigger::Type);
  r.Register<FadeComponent>("FadeComponent")
      .Field("BG", &FadeComponent::BG)
      .Field("LoadingBG", &FadeComponent::LoadingBG)
      .Field("Alpha", &FadeComponent::Alpha)
      .Field("Delay", &FadeComponent::Delay)
      .Field("loader", &FadeComponent::loader);
  r.Register<BlurMaster>("BlurMaster")
      .Field("Camera", &BlurMaster::Camera)
      .Field("inventory", &BlurMaster::inventory)
      .Field("fps", &BlurMaster::fps);
}

}  // namespace gorrim
