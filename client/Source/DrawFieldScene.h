// The play screen of the field, drawn by the field's render packet: the
// floor's layers in their thirteen passes with the characters among them,
// then the play-screen windows.
#pragma once

#include <cstdint>

namespace qvk {
class CNRenderIfaceBase;
}
class CFloorCl;

// The floor the play session names, when it is built; null otherwise.
CFloorCl* FindCurrentFloor();
// The render packet's callback; the payload is {task, run flag, 0}.
int32_t DrawFieldScene(int32_t nArg, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);
