#pragma once

namespace gorrim {

// Storage boxes, backpacks, the item dropper, treasure boxes and the spawners. Needs the
// item and character types registered first.
void RegisterStorageTypes();

}  // namespace gorrim
