/*
 * Works out how far a status parameter may be raised. The cap climbs with the level and reaches
 * exactly 1000 at level 200, where the two rounded growths cancel out.
 */
#include "CalcStatCap.h"

#include "CActorCl.h"
#include "CMyCharaDataCl.h"
#include "GsRecvCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kFirstId = 8, kLastId = 12;
constexpr int32_t kLevelLimit = 200;

double RoundedGrowth(double fGrowth, int32_t nLevels) {
  return std::trunc(nLevels * fGrowth + 0.5);
}

}  // namespace

int32_t StatCapFor(float fGrowth, int32_t nLevel) {
  // Growth 2.5 at level 100: 1000 - 498 + 248 = 750.
  const int32_t nLevels = std::min(nLevel, kLevelLimit) - 1;
  return int32_t(std::trunc(1000.0 - RoundedGrowth(fGrowth, 199) + RoundedGrowth(fGrowth, nLevels)));
}

int32_t CalcStatCap(int32_t nParamId) {
  const CActorCl* pOwn = GsOwnActor();
  const CMyCharaDataCl* pData = GsOwnCharaData();
  if (pOwn == nullptr || pData == nullptr || nParamId < kFirstId || nParamId > kLastId) return -1;
  return StatCapFor(pData->m_afGrowthRate[nParamId - kFirstId], pOwn->GetLevel());
}
