// The status windows name the values of the status block by parameter ids;
// each id range reads a run of words, as integers or as floats.
#include "CCharaStatus.h"

namespace {

struct t_ParamRun {
  int32_t nFirstId;
  int32_t nLastId;
  size_t uFirstWord;
  bool bFloat;
};

constexpr t_ParamRun kRuns[] = {
    {6, 7, 34, false},    {8, 13, 36, true},    {14, 15, 42, false},  {16, 26, 44, true},
    {27, 54, 56, true},   {56, 56, 6, false},   {59, 77, 84, true},   {78, 80, 7, false},
    {81, 86, 10, true},   {87, 95, 16, false},  {96, 104, 25, true},  {105, 108, 103, true},
};

}  // namespace

float CCharaStatus::GetStatusParamById(int32_t nId) const {
  for (const t_ParamRun& run : kRuns) {
    if (nId < run.nFirstId || nId > run.nLastId) continue;
    const size_t uWord = run.uFirstWord + size_t(nId - run.nFirstId);
    return run.bFloat ? GetFloatWord(uWord) : float(int32_t(GetWord(uWord)));
  }
  return 0.0f;
}
