// The system device enumerator: the audio-renderer category lists one
// renderer for the default device and one per DirectSound device.
#pragma once

#include <win32.h>

namespace layer::dshow {

HRESULT CreateDeviceEnum(REFIID riid, void** ppv);

}  // namespace layer::dshow
