// The diagnostic provider's class, for CoCreateInstance.
#pragma once

#include <win32.h>

namespace layer::dxdiag {

HRESULT CreateProvider(REFIID riid, void** ppv);

}  // namespace layer::dxdiag
