// The application side of the Net2 fuzz targets: takes every message and
// stops the run on one that cannot have come from a single frame or datagram.
#pragma once

#include "Net_CNet2App.h"

#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

class Net2Sink : public qvk::CNNet2App {
 public:
  explicit Net2Sink(uint32_t uiMaxSize) : m_uiMaxSize(uiMaxSize) {}
  int OnReceive(uint64_t, const void* pData, uint32_t uiSize) override {
    if (pData == nullptr || uiSize > m_uiMaxSize) std::abort();
    return 1;
  }

 private:
  uint32_t m_uiMaxSize;
};

}  // namespace fuzzsupport
