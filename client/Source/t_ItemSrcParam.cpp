/*
 * Unpacks one byte record into a definition: fixed fields first, then parameter pairs and,
 * straight behind them, kind pairs, each pair 4 bytes. The maps, kind bits and sum are added to,
 * not reset, so it needs a fresh object.
 */
#include "t_ItemSrcParam.h"

#include "RecordFields.h"

#include <algorithm>

using namespace recfield;

namespace {

constexpr int kSharedKinds = 5;
constexpr int kKindBitsLast = 7;

}  // namespace

void t_ItemSrcParam::FillFrom62(const uint8_t* r, size_t uSize) {
  m_dwSrcId = U32(r, 4);
  for (int i = 0; i < 5; ++i) m_aushValues[i] = U16(r, 8 + 2 * i);
  m_byValue = U8(r, 18);
  m_nSignedValue = static_cast<int8_t>(U8(r, 20));
  m_dwValueK = U32(r, 24);
  m_dwValueL = U32(r, 28);
  m_dwValueM = U32(r, 32);
  // The subtraction is unsigned, so uSize must not be under 36; 50 bytes leave 14 / 4 = 3 whole
  // pairs.
  const size_t uPairsFit = (uSize - kRecordSize) / 4;
  const size_t uParams = std::min<size_t>(std::max<int>(static_cast<int8_t>(U8(r, 19)), 0), uPairsFit);
  for (size_t i = 0; i < uParams; ++i) {
    const size_t uAt = kRecordSize + 4 * i;
    m_Params.try_emplace(static_cast<uint32_t>(static_cast<int32_t>(S16(r, uAt))), S16(r, uAt + 2));
  }
  // Kinds get only the room the parameters left: with 3 pairs fitting and 2 parameters, at most 1
  // kind is read.
  const size_t uKinds = std::min<size_t>(
      {static_cast<size_t>(std::max<int>(static_cast<int8_t>(U8(r, 21)), 0)), uPairsFit - uParams, kSharedKinds});
  int nExpected = 1;
  int16_t shFirst = 0;
  bool bSame = true;
  for (size_t i = 0; i < uKinds; ++i) {
    const size_t uAt = kRecordSize + 4 * (uParams + i);
    const int16_t shKind = S16(r, uAt);
    const int16_t shValue = S16(r, uAt + 2);
    if (shKind != nExpected || (shFirst != 0 && shValue != shFirst)) bSame = false;
    if (shKind >= 1 && shKind <= kKindBitsLast) m_dwKindBits |= 1u << (shKind - 1);
    m_nValueSum += shValue;
    m_Kinds.try_emplace(shKind, shValue);
    if (shFirst == 0) shFirst = shValue;
    if (++nExpected > kSharedKinds && bSame) m_dwCommonValue = static_cast<uint32_t>(static_cast<int32_t>(shFirst));
  }
}
