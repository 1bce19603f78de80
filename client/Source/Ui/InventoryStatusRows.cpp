/*
 * Draws the eight status rows from two parallel tables, one of label messages and one of status
 * parameters, both indexed by row. DrawRows joins RowLabel and RowValue for each row; neither
 * checks its row, which must be 0 to 7.
 */
#include "InventoryStatusRows.h"

#include "CGWBase.h"
#include "StatusPageText.h"

#include "CActorCl.h"
#include "Item/ItemNames.h"
#include "MsgText.h"

namespace invstatus {

namespace {

// The zeros in rows 2 and 3 are not used, as RowLabel derives those two labels from the job.
constexpr uint32_t kLabels[kRowCount] = {9317, 9318, 0, 0, 9320, 9321, 9322, 9323};
constexpr int kParams[kRowCount] = {14, 15, 17, 18, 19, 20, 21, 22};
constexpr int kExtraParam = 25;  // added to row 4
constexpr int kLeft = 20, kRight = 120, kTop = 10;

}  // namespace

uint32_t RowLabel(int row, int32_t job) {
  if (row == 2 || row == 3) return GetAttackLabelMessage(job) + static_cast<uint32_t>(row - 2);
  return kLabels[row];
}

std::u16string RowValue(int row, const CActorCl& own) {
  const CCharaStatus& status = own.GetStatus();
  double value = status.GetStatusParamById(kParams[row]);
  if (row == 4) value += status.GetStatusParamById(kExtraParam);
  // Rows 0 and 1 drop the fraction while the others round: 12.7 shows as 12 in row 1 and as 13 in
  // row 5.
  if (row < 2) return statuspage::Format(u"%d", static_cast<int>(value));
  return statuspage::Format(u"%.0f", value);
}

void DrawRows(CGWDrawContext* ctx, const CGWBase& wnd, const CActorCl& own) {
  const RECT& c = wnd.ClientRectScreen();
  const int h = wnd.GetFontHeight();
  const auto job = static_cast<int32_t>(own.m_adwCharaKind[5]);
  for (int row = 0; row < kRowCount; ++row) {
    // The step of h + 6 must match SeparatorY, or the lines drift away from the rows.
    const int y = c.top + kTop + row * (h + 6);
    statuspage::DrawText(ctx, wnd, c.left + kLeft, y, GetMsgText(RowLabel(row, job)), statuspage::kTextColor);
    statuspage::DrawTextRight(ctx, wnd, c.left + kRight, y, RowValue(row, own), statuspage::kTextColor);
  }
}

}  // namespace invstatus
