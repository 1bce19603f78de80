// Test control of the framework's DirectX version query.
#pragma once

#include <win32.h>

namespace layer::d3dappcontrol {

// GetDXVersion answers `result` with the version and text given, until Clear.
void OverrideDXVersion(HRESULT result, DWORD version, const char* text);
void Clear();

}  // namespace layer::d3dappcontrol
