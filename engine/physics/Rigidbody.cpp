#include "engine/physics/Rigidbody.h"
namespace gorrim {
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
}  // namespace gorrim
