// The play screen's input of a step, shared by the field and the battle:
// the windows take the UI key mapper's input first; what they took is
// cleared from the play key mapper (the mouse buttons, or the typing keys
// and arrows), and the own data's input bytes tell the own actor's input.
#pragma once

#include <cstdint>

namespace qvk {
struct t_NTaskFrameInfo;
}
class CMyCharaDataCl;

enum : uint32_t { kPlayInputTookPointer = 1, kPlayInputTookKeys = 2 };

// What the windows took (kPlayInput...).
uint32_t RunPlayScreenInput(const qvk::t_NTaskFrameInfo& info, bool bBlocked);
// The own data's input bytes of the step: blocked, foreground, and what the
// windows took.
void SetPlayInputBytes(CMyCharaDataCl* pOwn, bool bBlocked, bool bForeground, uint32_t dwTook);
