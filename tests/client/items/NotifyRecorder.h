// A plain window that keeps the notifications it is sent: code, a, the point
// behind b when asked, and the sender; it answers a chosen code as told.
#pragma once

#include "CGWBase.h"

#include <win32.h>

#include <cstdint>
#include <set>
#include <vector>

namespace itemtest {

struct Notice {
  uint32_t code;
  uintptr_t a;
  POINT pt;
  CGWBase* sender;
};

class NotifyRecorder : public CGWBase {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    if (m_watch.count(code) == 0) return CGWBase::OnCommand(code, a, b, c, sender);
    POINT pt{0, 0};
    if (m_pointCodes.count(code) != 0 && b != 0) pt = *reinterpret_cast<const POINT*>(b);
    m_notices.push_back({code, a, pt, sender});
    return code == m_refuseCode ? GW_RESULT_FAIL : 0;
  }
  std::vector<uint32_t> Codes() const {
    std::vector<uint32_t> out;
    for (const Notice& n : m_notices) out.push_back(n.code);
    return out;
  }

  std::set<uint32_t> m_watch;
  std::set<uint32_t> m_pointCodes;
  uint32_t m_refuseCode = 0;
  std::vector<Notice> m_notices;
};

}  // namespace itemtest
