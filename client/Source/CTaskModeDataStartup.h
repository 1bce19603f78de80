// What the tasks of the start-up mode share while it runs.
#pragma once

#include "UIFonts.h"

#include <cstdint>
#include <string>

class CTaskModeDataStartup {
 public:
  static constexpr int32_t kDataId = 1;

  // The start-up task's state.
  uint32_t m_nStep = 0;
  // The text of the failure box (code page 932).
  std::string m_strError;
  // What failed, for standard error, when a step leaves the box text empty
  // (its log line's text, code page 932).
  std::string m_strFailure;
  // The font files and settings, between the font-settings and the font step.
  t_FontFileMap m_FontFiles;
  t_FontSettingMap m_FontDefs;
};
