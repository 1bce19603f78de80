// The records of a guide-book page: its elements, commands and timed events,
// and the parameters of the actions they run.
#pragma once

#include "VimmickKeywords.h"

#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

struct t_VMBFExecParam {
  bool m_bSet = false;  // some parameter was given
  int32_t m_nValue1 = 0;
  int32_t m_nValue2 = -1;
  std::string m_strText;
  RECT m_Rect{0, 0, 0, 0};
  int32_t m_nPose = kPoseIdol1;
};

enum EVimmickElementKind : int32_t {
  kElementText = 1,
  kElementSelect = 2,
  kElementImage = 4,
  kElementAnime = 5,
};

struct t_VMBFPageElement {
  int32_t m_nKind = 0;
  std::u16string m_Text;
  uint32_t m_dwStyle = 0;
  uint32_t m_dwColor = 0;
  int32_t m_nIndex = 0;
  std::string m_strImage;
  RECT m_SrcRect{0, 0, 0, 0};
  std::string m_strAnime;
  std::string m_strBank;
  RECT m_Place{0, 0, 0, 0};
};

struct t_VMBFPageCommand {
  virtual ~t_VMBFPageCommand() = default;
  int32_t m_nCommand = 0;
  int32_t m_nAction = 0;
  t_VMBFExecParam m_Param;
  int32_t m_nReturnPose = kPoseIdol1;
};

struct t_VMBFTimerEvent {
  int32_t m_nSlot = 0;
  int32_t m_nDelay = 0;     // frames before the first firing
  int32_t m_nInterval = 0;  // frames between firings
  int32_t m_nRepeat = 0;
  int32_t m_nAction = 0;
  t_VMBFExecParam m_Param;
};

struct t_VMBFPage {
  int32_t m_nWidth = 0;  // 0: the balloon's own size
  int32_t m_nHeight = 0;
  int32_t m_nPageNo = 0;
  int32_t m_nPageCount = 0;
  int32_t m_nPose = kPoseIdol1;
  int32_t m_nLockType = 0;
  int32_t m_nLayoutKind = kLayoutFree;
  std::vector<int32_t> m_LayoutItems;
  std::vector<t_VMBFPageElement> m_Elements;
  std::vector<t_VMBFPageCommand> m_Commands;
  std::vector<t_VMBFTimerEvent> m_Timers;
};
