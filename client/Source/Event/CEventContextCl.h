// A running event of the client: its native object is a CEventExFuncCl, and
// its end is reported to the game server with the start parameters.
#pragma once

#include "CEventContext.h"

#include <array>
#include <cstdint>

class CEventContextCl : public CEventContext {
 public:
  CEventExFunc* CreateExFunc() override;
  void OnEnd(bool bCompleted) override;

  std::array<uint32_t, 5> m_adwParams{};
};
