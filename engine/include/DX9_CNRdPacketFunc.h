// A render packet that calls a plain function with the level, the render
// interface and its three user values.
#pragma once

#include "DX9_CNRdPacketBase.h"

#include <cstdint>
#include <new>

namespace qvk {

// The user values are pointer-sized: callers keep object pointers in them.
using NRdPacketCallback = int32_t (*)(int32_t level, CNRenderIfaceBase* pIface, uintptr_t* pUserValues);

class CNRdPacketFunc : public CNRdPacketBase {
 public:
  CNRdPacketFunc(NRdPacketCallback fnCallback, uintptr_t value1, uintptr_t value2, uintptr_t value3)
      : m_fnCallback(fnCallback), m_UserValues{value1, value2, value3} {}
  int32_t Draw(int32_t level, CNRenderIfaceBase* pIface) override { return m_fnCallback(level, pIface, m_UserValues); }

  NRdPacketCallback m_fnCallback;
  uintptr_t m_UserValues[3];
};

// Builds the packet in the memory (with a null next link); null memory gives null.
inline CNRdPacketFunc* NMakePacketFunc(void* pMemory, NRdPacketCallback fnCallback, uintptr_t value1,
                                       uintptr_t value2, uintptr_t value3) {
  return pMemory != nullptr ? new (pMemory) CNRdPacketFunc(fnCallback, value1, value2, value3) : nullptr;
}

}  // namespace qvk
