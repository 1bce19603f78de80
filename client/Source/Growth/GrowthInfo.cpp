/*
 * Asks the game server for a growth item's information, unpacks the answer and prepares it for
 * display. ReadGrowthInfo fills a t_GrowthInfo, which GrowthTableValues combines with the item's
 * own flags. The points stay a float until they are truncated to a level or a whole number, and
 * the cell fill works on whole points.
 */
#include "GrowthInfo.h"

#include "CItemRecordCl.h"
#include "CNetRequest.h"
#include "FormatWString.h"
#include "Growth/GrowthItem.h"
#include "RecordFields.h"

#include <Net_LeBytes.h>

#include <cmath>
#include <cstring>

namespace {

constexpr size_t kInfoSize = 136;
constexpr size_t kPromiseAt = 34;
// The text runs up to the copy limit at 92: 58 bytes, or 29 UTF-16 units.
constexpr size_t kPromiseUnits = (92 - kPromiseAt) / 2;

const char16_t* StateText(uint32_t dwState) {
  switch (dwState) {
    case 0:
      return u"正常";
    case 1:
      return u"損傷";
    case 3:
      return u"待機";
    default:
      return u"unknown";
  }
}

}  // namespace

bool SendGrowthInfoRequest(const t_ItemKey& key, uint64_t qwReference) {
  t_NetSender sender;
  if (key.IsZero() || !sender.Ready()) return false;
  uint8_t buffer[52];
  CNetRequest request(buffer, 409, sizeof buffer);
  request.U32(12, sender.m_Own.m_dwFloorId).U64(16, sender.m_Own.m_qwId).U64(24, qwReference).U32(32, 3);
  // The four key words take bytes 36 to 51 and so fill the 52-byte buffer exactly.
  for (size_t i = 0; i < 4; ++i) request.U32(36 + 4 * i, key.m_adwWords[i]);
  sender.SendPlain(request);
  return true;
}

bool ReadGrowthInfo(const uint8_t* pMsg, size_t uSize, t_GrowthInfo& info) {
  if (pMsg == nullptr || uSize < kInfoSize) return false;
  info.m_Promise = recfield::TextN(pMsg, uSize, kPromiseAt, kPromiseUnits);
  info.m_dwCopyLimit = qvk::NGetLE32(pMsg + 92);
  info.m_dwCopies = qvk::NGetLE32(pMsg + 96);
  info.m_dwPeople = qvk::NGetLE32(pMsg + 108);
  info.m_fPoints = recfield::F32(pMsg, 112);
  info.m_dwState = qvk::NGetLE32(pMsg + 132);
  return true;
}

namespace {

// Out-of-range values give 0.
int Truncated(double value) {
  // Converting a double outside the range of int is undefined, so NaN, infinities and magnitudes
  // from 2e9 up are caught before the cast.
  const double whole = std::trunc(value);
  return std::isfinite(whole) && std::fabs(whole) < 2e9 ? int(whole) : 0;
}

}  // namespace

int GrowthLevel(float fPoints) {
  // 250 points give 2.5 and so level 2.
  return Truncated(double(fPoints) * 0.01);
}

int GrowthPointsWhole(float fPoints) {
  return Truncated(double(fPoints));
}

std::array<std::u16string, 6> GrowthTableValues(const t_GrowthInfo& info, const CItemRecordCl& item) {
  const bool master = (item.Base().m_dwFlags & t_GrowthItem::kFlagMaster) != 0;
  const char16_t* state = StateText(info.m_dwState);
  // The later test wins: m_bFlagB overrides m_bBroken, and both override the state the server
  // sent.
  if (item.m_bBroken) state = u"損傷";
  if (item.m_bFlagB) state = u"破壊";
  return {master ? u"マスターアイテム" : u"コピーアイテム",
          FormatWString(u"%d 人", int(info.m_dwPeople)),
          FormatWString(u"%d 個", int(info.m_dwCopies)),
          FormatWString(u"%d 個", int(info.m_dwCopyLimit)),
          state,
          FormatWString(u"%d %%", GrowthPointsWhole(info.m_fPoints))};
}

int GrowthCellFill(int nCell, int nPoints) {
  const int low = 100 * nCell, high = low + 100;
  if (nPoints >= high) return kGrowthCellWidth;
  if (nPoints <= low) return 0;
  // Multiplies first, as dividing first would round to 0. With 150 points, cell 1 gets 50 * 60 /
  // 100 = 30, while cell 0 is full and cell 2 empty.
  return (nPoints - low) * kGrowthCellWidth / (high - low);
}
