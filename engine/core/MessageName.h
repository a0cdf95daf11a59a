#pragma once
// A named message's declaration: the name its handlers register under and its senders send.
// Each message is declared once, as a constant beside its handlers (or in a lower library
// that both its senders and its handlers already include):
//
//   inline constexpr MessageName kOnHit{"OnHit"};
//   TypeRegistry::Global().Register<HitMark>("HitMark").Message<&HitMark::OnHit>(kOnHit);
//   target.SendMessage(kOnHit, pack);
//
// A string never converts into a MessageName, so a misspelt constant fails to compile
// instead of sending a message nobody handles.
#include <string_view>

#include "engine/core/Name.h"

namespace gorrim {

struct MessageName {
  Name name;

  constexpr explicit MessageName(const char* text) : name(std::string_view(text)) {}
};

}  // namespace gorrim
