#include "CMyCharaManagerSetCl.h"

#include "CCookingListCl.h"
#include "CFriendListCl.h"
#include "CGameInterfaceCl.h"
#include "CMacroDataCl.h"
#include "CNoticeBoard.h"
#include "CScutDataCl.h"
#include "RecordFields.h"
#include "t_ChunkDataHead.h"

#include <algorithm>
#include <bit>
#include <new>

namespace {

constexpr size_t kRateRecordSize = 24;
constexpr int32_t kStatusCap = 200;

// Truncated toward zero; rates from the server may be anything, so values
// outside the i32 range are cut to it and NaN counts as 0.
int64_t Trunc(double fValue) {
  if (!(fValue == fValue)) return 0;
  return static_cast<int64_t>(std::clamp(fValue, -2147483648.0, 2147483647.0));
}

}  // namespace

CMyCharaManagerSetCl::CMyCharaManagerSetCl()
    : m_pShortcuts(new (std::nothrow) CScutDataCl),
      m_pSkillDeck(new (std::nothrow) CScutDataCl),
      m_pMacros(new (std::nothrow) CMacroDataCl),
      m_pFriends(new (std::nothrow) CFriendListCl),
      m_pRecipes(new (std::nothrow) CCookingListCl),
      m_pNotices(new (std::nothrow) CNoticeBoard) {
  InitNotices();
}

// The notice board's banner comes through the game's file services; a board
// that cannot be set up is not kept.
void CMyCharaManagerSetCl::InitNotices() {
  if (m_pNotices == nullptr) return;
  const CGameInterfaceCl* gi = g_pGameInterface;
  try {
    m_pNotices->Init(gi != nullptr ? gi->m_pFileSys : nullptr, gi != nullptr ? gi->m_pPkdFileMap : nullptr,
                     gi != nullptr ? gi->m_pImageBankMap : nullptr);
  } catch (int) {
    m_pNotices.reset();
  }
}

// The members go in reverse order, the shortcut map last.
CMyCharaManagerSetCl::~CMyCharaManagerSetCl() = default;

void CMyCharaManagerSetCl::SetValues(uint32_t dwValue1, uint32_t dwValue2) {
  m_dwValue1 = dwValue1;
  m_dwValue2 = dwValue2;
}

bool CMyCharaManagerSetCl::SetRates(const uint8_t* pRecord, size_t uSize) {
  if (t_ChunkDataHead::GetId(pRecord) != kRateRecord || uSize < kRateRecordSize) return false;
  uint32_t adwWords[kLastRate - kFirstRate + 1];
  for (int i = 0; i <= kLastRate - kFirstRate; ++i) adwWords[i] = recfield::U32(pRecord, 4 + 4 * i);
  SetRateWords(adwWords);
  return true;
}

void CMyCharaManagerSetCl::SetRateWords(const uint32_t (&adwWords)[5]) {
  for (int i = 0; i <= kLastRate - kFirstRate; ++i) m_afRates[i] = std::bit_cast<float>(adwWords[i]);
}

int32_t CMyCharaManagerSetCl::GetRateScore(int nIndex, const int32_t* pnStatusValue) const {
  if (pnStatusValue == nullptr || nIndex < kFirstRate || nIndex > kLastRate) return -1;
  const double r = m_afRates[nIndex - kFirstRate];
  const int32_t nStatus = std::min(*pnStatusValue, kStatusCap);
  const int64_t a = Trunc(199 * r + 0.5);
  const int64_t b = Trunc((static_cast<double>(nStatus) - 1) * r + 0.5);
  return static_cast<int32_t>(Trunc(static_cast<double>(1000 - a + b)));
}
