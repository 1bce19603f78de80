// A secondary buffer and its 3D interface, both over one voice.
#pragma once

#include "Voice.h"

namespace layer::dsound {

// Checks the description of a secondary buffer and makes it; DSERR_* else.
HRESULT CreateSecondaryBuffer(const DSBUFFERDESC& desc, std::shared_ptr<const ListenerState> listener,
                              IDirectSoundBuffer** ppBuffer);

}  // namespace layer::dsound
