// Test control of the layer's diagnostic provider: a machine where it cannot
// be created.
#pragma once

#include <win32.h>

namespace layer::dxdiagcontrol {

// Creating the provider (CoCreateInstance) answers `result` until Clear.
void FailCreate(HRESULT result);
void Clear();

}  // namespace layer::dxdiagcontrol
