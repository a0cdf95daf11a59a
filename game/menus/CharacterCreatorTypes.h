#pragma once
// Registers the character selection's components (both lobbies' front ends).

namespace gorrim {

void RegisterCharacterCreatorTypes();

}  // namespace gorrim
