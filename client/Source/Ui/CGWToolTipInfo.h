// What a window hands to the UI system to show its tooltip.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

struct CGWToolTipInfo {
  // Stores the first six; each later value replaces the current one only when not 0.
  void Set(uint32_t param, int left, int top, int right, int bottom, const char16_t* text, uint32_t back,
           uint32_t textColor, uint32_t delay, uint32_t duration, uint32_t startTime) {
    m_nParam = param;
    m_rcText = RECT{left, top, right, bottom};
    m_strText = text != nullptr ? text : u"";
    for (auto [value, field] : {std::pair{back, &m_dwBackColor}, {textColor, &m_dwTextColor},
                                {delay, &m_dwDelay}, {duration, &m_dwDuration}, {startTime, &m_dwStartTime}})
      if (value != 0) *field = value;
  }

  uint32_t m_nParam = 0;
  RECT m_rcText{0, 0, 0, 0};  // the measured text box
  std::u16string m_strText;   // lines split at "\n" or "\r\n"
  uint32_t m_dwBackColor = 0xFFF0F080;
  uint32_t m_dwTextColor = 0xFF1C1C1C;
  uint32_t m_dwDelay = 250;      // ms before it shows
  uint32_t m_dwDuration = 2000;  // ms it stays
  uint32_t m_dwStartTime = 0;    // 0: nothing to show
};

using CGWToolTipRequest = CGWToolTipInfo;
