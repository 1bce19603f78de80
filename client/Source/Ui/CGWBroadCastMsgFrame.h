// The broadcast strip over the play screen: the last broadcast line, taken
// away 10 seconds after it came.
#pragma once

#include "CGWBase.h"
#include "CGWMsgTextListCtrl.h"

class CGWBroadCastMsgFrame : public CGWBase {
 public:
  static constexpr uint32_t kShowMs = 10000;
  static constexpr uint32_t kBackColor = 0x80000000, kTextColor = 0xFFFFB400;

  int OnCreate(const CGWCreateParams* params) override;
  int OnUpdate() override;

  // The line alone in the strip, shown from now.
  void ShowLine(const char16_t* pszText);
  CGWMsgTextListCtrl& GetList() { return m_List; }

 private:
  CGWMsgTextListCtrl m_List;
  uint32_t m_dwLastMs = 0;
};
