// The inventory's panel of eight status values of the own character: a
// label and a right-aligned value a row, with a line under each row.
#pragma once

#include <cstdint>
#include <string>

class CActorCl;
class CGWBase;
#include "CGWDrawContext.h"

namespace invstatus {

constexpr int kRowCount = 8;

// The label message of a row by the own job.
uint32_t RowLabel(int row, int32_t job);
// The value text of a row from the own status.
std::u16string RowValue(int row, const CActorCl& own);
// The rows in the window's client area.
void DrawRows(CGWDrawContext* ctx, const CGWBase& wnd, const CActorCl& own);
// The y of the line under row i (h the window's font height).
inline int SeparatorY(int i, int h) { return h - 5 + (i + 1) * (h + 6); }

}  // namespace invstatus
