// The filter graph object that CoCreateInstance(CLSID_FilterGraph) makes.
#pragma once

#include <win32.h>

namespace layer::dshow {

HRESULT CreateFilterGraph(REFIID riid, void** ppv);

}  // namespace layer::dshow
