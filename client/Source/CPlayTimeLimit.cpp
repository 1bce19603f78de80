/*
 * Tells the player in chat lines how much play time is left. Update stores the server's figures
 * and the tick they came at, and Poll decides whether a notice is due. ShowNotice then has
 * Schedule work out the minutes to show and the wait, stores the next due tick and prints what
 * ComposeText builds. A next tick of 0 stands for no notice given yet, which Schedule treats
 * apart.
 */
#include "CPlayTimeLimit.h"

#include "FormatWString.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <Bas_GNStr.h>
#include <Net_LeBytes.h>
#include <win32.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kPollGap = 1000;
constexpr uint32_t kMinuteSec = 60;
// Must stay in ascending order: Schedule takes the first entry that is large enough, and the one
// before it as the next stop.
constexpr uint32_t kThresholds[] = {1, 5, 10, 15};  // minutes before the end
constexpr int32_t kTimeUp = -1;
constexpr int kChatType = 14;
constexpr uint32_t kColorId = 4;

enum : uint32_t {
  kMsgOpenKind1 = 6900,
  kMsgOpenKind2 = 6901,
  kMsgOpenArg = 6902,
  kMsgDate = 6903,
  kMsgCountsHead = 6904,
  kMsgBothCounts = 6905,
  kMsgCountA = 6906,
  kMsgCountB = 6907,
  kMsgMinutes = 6909,
  kMsgLastMinute = 6910,
};

// A message text formatted with the arguments (none: only its %% escapes).
template <class... Args>
std::u16string Msg(uint32_t nNumber, Args... args) {
  return FormatWString(GetMsgText(nNumber).c_str(), args...);
}

}  // namespace

t_PlayTimeLimitRec t_PlayTimeLimitRec::Read(const uint8_t* p) {
  t_PlayTimeLimitRec rec;
  rec.qwLimitDate = qvk::NGetLE64(p);
  rec.byCountA = p[8];
  rec.byCountB = p[9];
  rec.byKind = p[10];
  rec.bySpare = p[11];
  return rec;
}

bool CPlayTimeLimit::Update(const t_PlayTimeLimitRec& rec, uint32_t dwRemaining, bool bForce) {
  // The flag is raised here and lowered by Poll, so a second update with the same values cannot
  // swallow a notice still to be told.
  if (bForce || rec.byKind != m_Rec.byKind || rec.qwLimitDate != m_Rec.qwLimitDate ||
      rec.byCountA != m_Rec.byCountA || rec.byCountB != m_Rec.byCountB || dwRemaining != m_dwRemaining)
    m_bChanged = true;
  m_Rec = rec;
  m_dwRemaining = dwRemaining;
  m_dwUpdateTick = timeGetTime();
  if (rec.byKind == 0) m_dwNextNoticeTick = 0;
  FILETIME now{};
  NGetSystemFileTime(&now);
  m_qwUpdateTime = uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime;
  m_dwLastPollTick = 0;
  return true;
}

void CPlayTimeLimit::Poll() {
  if (m_bChanged) {
    m_bChanged = false;
    ShowNotice();
    m_dwLastPollTick = timeGetTime();
  }
  const uint32_t dwNow = timeGetTime();
  if (dwNow > m_dwLastPollTick + kPollGap) {
    if (m_Rec.byKind != 0 && dwNow > m_dwNextNoticeTick) ShowNotice();
    m_dwLastPollTick = dwNow;
  }
}

int32_t CPlayTimeLimit::Schedule(uint32_t dwNow, uint32_t* pNextSec) const {
  // Counted from the update, so a wrap of the tick counter changes nothing.
  const uint32_t dwElapsed = dwNow - m_dwUpdateTick;
  if (dwElapsed >= m_dwRemaining) {
    *pNextSec = kMinuteSec;
    return kTimeUp;
  }
  const uint32_t s = (m_dwRemaining - dwElapsed) / 1000;
  const uint32_t m = s / kMinuteSec;
  // With 200 minutes left s is 12000, so the next notice comes in 1200 seconds, at 180 minutes.
  // The 0 leaves the minutes out of the text.
  if (m > 180) {
    *pNextSec = s - 180 * kMinuteSec;
    return 0;
  }
  // The hour runs from this notice: told at 100 minutes left, the next comes at 40.
  if (m > 60) {
    *pNextSec = 60 * kMinuteSec;
    return 0;
  }
  if (m > 15) {
    *pNextSec = s - 15 * kMinuteSec;
    return 0;
  }
  const bool bFirst = m_dwNextNoticeTick == 0;
  const uint32_t dwWanted = bFirst ? std::max<uint32_t>(m, 1) : m;
  // m is at most 15 here, so the search finds an entry. With s = 450, m is 7, the entry found is
  // 10 and the next notice is due 150 seconds later, at 5 minutes.
  const auto* pFound = std::find_if(std::begin(kThresholds), std::end(kThresholds),
                                    [dwWanted](uint32_t t) { return t >= dwWanted; });
  const auto i = pFound - std::begin(kThresholds);
  const int32_t nShown = static_cast<int32_t>(bFirst ? dwWanted : *pFound);
  if (i == 0) {
    *pNextSec = kMinuteSec;
    return nShown;
  }
  *pNextSec = s - kThresholds[i - 1] * kMinuteSec;
  // A poll comes a little late, so five seconds are added before rounding down: 599 seconds give
  // 10 minutes, not 9.
  return static_cast<int32_t>((s + 5) / kMinuteSec);
}

std::u16string CPlayTimeLimit::ComposeText(int32_t nShownMinutes) const {
  std::u16string text;
  if (m_Rec.byKind == 1 || m_Rec.byKind == 2) {
    const std::u16string arg = GetMsgText(kMsgOpenArg);
    text += Msg(m_Rec.byKind == 1 ? kMsgOpenKind1 : kMsgOpenKind2, arg.c_str());
  }
  FILETIME utc{static_cast<DWORD>(m_Rec.qwLimitDate), static_cast<DWORD>(m_Rec.qwLimitDate >> 32)};
  FILETIME local{};
  SYSTEMTIME t{};
  if (FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, &t))
    text += Msg(kMsgDate, int(t.wYear), int(t.wMonth), int(t.wDay), int(t.wHour), int(t.wMinute));
  if (m_Rec.byCountA != 0 || m_Rec.byCountB != 0) {
    text += Msg(kMsgCountsHead);
    if (m_Rec.byCountA != 0 && m_Rec.byCountB != 0)
      text += Msg(kMsgBothCounts, int(m_Rec.byCountA), int(m_Rec.byCountB));
    else if (m_Rec.byCountA != 0)
      text += Msg(kMsgCountA, int(m_Rec.byCountA));
    else
      text += Msg(kMsgCountB, int(m_Rec.byCountB));
  }
  // The time-up value -1 is below 2 as well, so it gets the same line as the last minute.
  if (nShownMinutes != 0) text += nShownMinutes < 2 ? Msg(kMsgLastMinute) : Msg(kMsgMinutes, nShownMinutes);
  return text;
}

void CPlayTimeLimit::ShowNotice() {
  if (m_Rec.byKind == 0) return;
  const uint32_t dwNow = timeGetTime();
  uint32_t dwNextSec = 0;
  const int32_t nShown = Schedule(dwNow, &dwNextSec);
  // Added in 64 bits and capped, since a wrapped sum would be a small tick that Poll takes as
  // already due.
  const uint64_t qwNext = uint64_t{dwNow} + uint64_t{dwNextSec} * 1000;
  m_dwNextNoticeTick = qwNext < kNoNextTick ? static_cast<uint32_t>(qwNext) : kNoNextTick;
  const std::u16string text = ComposeText(nShown);
  // Passed as an argument so that a percent sign in the text is not read as a format.
  PutSysMsgF(kChatType, kColorId, u"%s", text.c_str());
}
