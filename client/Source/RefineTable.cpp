/*
 * Computes refining rate, fee and outcome class from material counts without stored tables; a
 * count of 32 gives rate 38 and fee 165000.
 */
#include "RefineTable.h"

namespace {
constexpr int kMaxMaterials = 32;

bool InTable(int n) {
  return n >= 1 && n <= kMaxMaterials;
}
}  // namespace

int GetRefineRate(int n) {
  return InTable(n) ? 102 - 2 * n : 0;
}

int GetRefineFee(int n) {
  return InTable(n) ? 5000 * n + 5000 : 0;
}

int GetRefineResultKind(int a, int b) {
  if (a == 2 && b == 2) return 3;
  if ((a == 1 && b == 2) || (a == 2 && b == 1)) return 2;
  return 1;
}
