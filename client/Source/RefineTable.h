// The refining window's tables: success rate and fee by the total material
// count (1 to 32), and the outcome class of two counts.
#pragma once

// 102 - 2n percent for 1 <= n <= 32; 0 otherwise.
int GetRefineRate(int n);
// 5000n + 5000 for 1 <= n <= 32; 0 otherwise.
int GetRefineFee(int n);
// 2 for (1, 2) and (2, 1), 3 for (2, 2), 1 otherwise.
int GetRefineResultKind(int a, int b);
