/*
 * Lets the player spread unspent points over seven stats and sends the spread once it is
 * confirmed. Arrow clicks reach OnCommand and go on to AdjustStat, which moves one point in
 * m_anAlloc and the same step in m_nUsed, so m_nUsed stays the sum of the rows. DrawRows adds
 * these counts to the values of the status block at each draw; the block itself is not written
 * here. The confirm button only opens a question, and the counts are read, sent and cleared when
 * answer 1 comes back through OnCommand.
 */
#include "CGWUserStatus2.h"

#include "CGWModelessMsgBox.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "StatusPageText.h"

#include "CActorCl.h"
#include "CCharaStatus.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CUIRequestCl.h"
#include "CalcStatCap.h"
#include "GsRecvCommon.h"
#include "MsgText.h"

#include <new>

namespace {

using statuspage::DrawText;
using statuspage::DrawTextRight;
using statuspage::Format;
using statuspage::kTextColor;

constexpr int kButtonHeightMetric = 47;
constexpr int kArrowSize = 16, kDownX = 85, kUpX = 169;
constexpr int kConfirmX = 80, kClearX = 141, kConfirmWidth = 48;
constexpr uint32_t kArrowStyle = 0x24, kArrowExStyle = 0x2000, kDisabledButtonStyle = 0x64;
constexpr uint32_t kPendingColor = 0xFFFF0000;
constexpr uint32_t kBoxType = 0x210;
constexpr uint32_t kBoxCaption = 5400, kBoxText = 5401, kBoxYes = 5402, kBoxNo = 5403;
constexpr uint32_t kHeaderLabels[] = {9313, 9314, 9315, 9316};
constexpr int kHeaderX[] = {52, 98, 194, 234};
constexpr uint32_t kPerPointFormat = 9324, kPointsLabel = 9325;
// Columns, from the page's text left x0: the right ends of the base, the
// total and the derived value, the bonus, and the left of the per-point text.
constexpr int kBaseRight = 80, kTotalRight = 137, kPerPointLeft = 141, kDerivedRight = 223, kBonusRight = 262;
constexpr int kSubLabelX = 20;
constexpr int kLineLeft = 2, kLineRight = 272;

// Row k of the table: its label, per-point gain and the status words and
// parameters it shows (rows 0 and 1 read integer words, the others floats).
struct t_StatRow {
  uint32_t dwLabel;
  int nPerPoint;
  size_t uBaseWord;      // rows 0, 1
  int nBaseParam;        // rows 2 to 6
  size_t uTotalWord;
  size_t uDerivedWord;   // rows 0, 1
  int nDerivedParam;     // rows 2 to 6
  int anBonus[2];        // summed; 0 none
};
// Zeros fill the columns a row does not use. Row 0 reads words 8, 16 and 34 and bonus parameter
// 94; row 3 reads parameter 82, word 19, parameter 9 and the sum of 104 and 99. Row 2 lists only
// its upper bonus, 97, since DrawRows takes the lower one from kSplitLowerBonus.
constexpr t_StatRow kStatRows[CGWUserStatus2::kRows] = {
    {9317, 10, 8, 0, 16, 34, 0, {94, 0}},  {9318, 3, 9, 0, 17, 35, 0, {95, 0}},
    {9319, 1, 0, 81, 18, 0, 8, {97, 0}},   {9320, 1, 0, 82, 19, 0, 9, {104, 99}},
    {9321, 1, 0, 83, 20, 0, 10, {100, 0}}, {9322, 1, 0, 84, 21, 0, 11, {101, 0}},
    {9323, 1, 0, 85, 22, 0, 12, {102, 0}},
};
constexpr int kSplitRow = 2;        // the row of two lines with two bonuses
constexpr int kSplitLowerBonus = 98;
// Also the border between the integer and the float rows in DrawRows, so moving it changes which
// status fields a row reads.
constexpr int kFirstCappedRow = 2;

// The sub-labels of the split row by job.
void SubLabels(int job, uint32_t (&out)[2]) {
  if (job == 3 || job == 4) {
    out[0] = 1967, out[1] = 1968;
  } else if (job == 5) {
    out[0] = 1965, out[1] = 1966;
  } else {
    out[0] = 1958, out[1] = 1959;
  }
}

const CCharaStatus* OwnStatus() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr ? &own->GetStatus() : nullptr;
}

int32_t Points(const CCharaStatus& status) {
  return int32_t(status.GetWord(6));
}

// Id 0 means no parameter in anBonus and gives 0 without a lookup, so a row with one bonus is
// summed like a row with two.
float Param(const CCharaStatus& status, int id) {
  return id == 0 ? 0.0f : status.GetStatusParamById(id);
}

}  // namespace

// The arrows follow the line grid of DrawRows, 2 pixels higher than the text. With a font height
// of 12, h is 17 and rows 0 and 1 sit 20 and 37 below the top; the split row takes two lines, so
// its arrows go half a line down to 62 and row 3 starts at 88. A change of h or of the split must
// be made in DrawRows and DrawLines too.
int CGWUserStatus2::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  RECT c;
  GetClientRect(&c);
  const int h = GetFontHeight() + 5, x0 = c.left + 8;
  int y = c.top + 3 + h;
  for (int k = 0; k < kRows; ++k) {
    if (k == kSplitRow) y += h / 2;
    CGWButtonCtrl& down = m_Buttons[2 * k];
    CGWButtonCtrl& up = m_Buttons[2 * k + 1];
    if (!down.Create(GetUISystem(), u"▼", x0 + kDownX, y, kArrowSize, kArrowSize, kArrowStyle, kArrowExStyle, this,
                     this, kFirstArrowId + 2 * uint32_t(k), 0, 0) ||
        !up.Create(GetUISystem(), u"▲", x0 + kUpX, y, kArrowSize, kArrowSize, kArrowStyle, kArrowExStyle, this,
                   this, kFirstArrowId + 2 * uint32_t(k) + 1, 0, 0))
      return GW_RESULT_FAIL;
    down.m_nBtnKind = CGWButtonCtrl::kArrowDown;
    // Nothing is placed yet, so no point can be taken back; the up arrow stays as created and
    // AdjustStat checks its press.
    down.EnableWindow(false);
    up.m_nBtnKind = CGWButtonCtrl::kArrowUp;
    if (k == kSplitRow) y += h - h / 2;
    y += h;
  }
  const int b = GetUISystem() != nullptr ? GetUISystem()->GetMetric(kButtonHeightMetric) : kArrowSize;
  if (!m_Buttons[14].Create(GetUISystem(), u"確定", x0 + kConfirmX, c.bottom - b, kConfirmWidth, b,
                            kDisabledButtonStyle, 0, this, this, kConfirmId, 0, 0) ||
      !m_Buttons[15].Create(GetUISystem(), u"クリア", x0 + kClearX, c.bottom - b, kConfirmWidth, b,
                            kDisabledButtonStyle, 0, this, this, kClearId, 0, 0))
    return GW_RESULT_FAIL;
  LoadSkinImages(statuspage::kSkinFile, statuspage::kSkinParts, &m_Skin);
  return GW_RESULT_HANDLED;
}

// The ids of rows 2 to 6 are 8 to 12, the same as nDerivedParam in the table. With a cap of 100, a
// value of 98 and 1 point pending, 98 + 1 + 1 still fits and one more is allowed; with 2 pending
// it is not.
bool CGWUserStatus2::CanRaise(const CCharaStatus& status, int row) const {
  if (Points(status) - m_nUsed <= 0) return false;
  if (row < kFirstCappedRow) return true;
  const int id = 6 + row;
  return double(CalcStatCap(id)) >= double(status.GetStatusParamById(id)) + m_anAlloc[row] + 1;
}

// All rows are checked again after one moves, because they share the points left: spending the
// last one turns off each up arrow. Without a status the arrows keep their state and only confirm
// and clear follow m_nUsed.
void CGWUserStatus2::UpdateButtons(const CCharaStatus* status) {
  if (status != nullptr)
    for (int k = 0; k < kRows; ++k) {
      m_Buttons[2 * k].EnableWindow(m_anAlloc[k] > 0);
      m_Buttons[2 * k + 1].EnableWindow(CanRaise(*status, k));
    }
  m_Buttons[14].EnableWindow(m_nUsed != 0);
  m_Buttons[15].EnableWindow(m_nUsed != 0);
}

bool CGWUserStatus2::AdjustStat(uint32_t ctrlId) {
  const CCharaStatus* status = OwnStatus();
  bool changed = false;
  if (status != nullptr && ctrlId >= kFirstArrowId && ctrlId < kFirstArrowId + 2 * kRows) {
    // Id 5505 is offset 5, which gives row 2, and it is odd, so it is the up arrow.
    const int row = int(ctrlId - kFirstArrowId) / 2;
    const bool up = (ctrlId - kFirstArrowId) % 2 == 1;
    const int step = up ? 1 : -1;
    changed = up ? CanRaise(*status, row) : m_anAlloc[row] > 0 && m_nUsed > 0;
    if (changed) {
      m_anAlloc[row] += step;
      m_nUsed += step;
      UpdateButtons(status);
    }
  }
  UpdateButtons(nullptr);
  if (CGWUISystem* ui = GetUISystem()) changed ? ui->PlayUISound4() : ui->PlayUISound5();
  return changed;
}

// The up arrows are enabled without a look at points or caps, as after OnCreate; AdjustStat still
// asks CanRaise on each press.
void CGWUserStatus2::ClearAllocation() {
  for (int32_t& a : m_anAlloc) a = 0;
  m_nUsed = 0;
  for (int slot = 0; slot < 2 * kRows; ++slot) m_Buttons[slot].EnableWindow(slot % 2 == 1);
  m_Buttons[14].EnableWindow(false);
  m_Buttons[15].EnableWindow(false);
}

// The box is deleted here only when it could not be created. After a success no pointer is kept,
// and the answer arrives later as a command with kBoxId, 1 for the first button and 2 for the
// second.
bool CGWUserStatus2::OpenConfirmBox() {
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  if (box == nullptr) return false;
  box->SetButton(0, GetMsgText(kBoxYes).c_str(), 1);
  box->SetButton(1, GetMsgText(kBoxNo).c_str(), 2);
  if (box->Create(GetUISystem(), kBoxId, GetMsgText(kBoxCaption).c_str(), GetMsgText(kBoxText).c_str(), kBoxType,
                  this, this, 0))
    return true;
  delete box;
  return false;
}

int CGWUserStatus2::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUISystem* ui = GetUISystem();
  if (code == GWBN_CLICKED && a >= kFirstArrowId && a < kConfirmId) {
    AdjustStat(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kConfirmId) {
    if (m_nUsed == 0) return GW_RESULT_HANDLED;
    if (ui != nullptr) ui->PlayUISound0();
    return OpenConfirmBox() ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
  }
  if (code == GWBN_CLICKED && a == kClearId) {
    if (ui != nullptr) ui->PlayUISound3();
    ClearAllocation();
    return GW_RESULT_HANDLED;
  }
  // The counts are taken at the answer, not when the box opened, and answer 2 leaves them as they
  // are. AdjustStat lowers a row only above 0, so the cast to unsigned keeps each value. The
  // message still goes on to the base class.
  if (code == GWN_MSGBOX_ANSWER && a == kBoxId && b == 1) {
    const CGameContextCl* context = GetGameContext();
    uint32_t values[kRows];
    for (int k = 0; k < kRows; ++k) values[k] = uint32_t(m_anAlloc[k]);
    // Refused or not, the points placed are given up after the answer.
    if (context != nullptr && context->m_pUIRequest != nullptr) context->m_pUIRequest->SendUserStatus(values);
    ClearAllocation();
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWUserStatus2::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  // Lives until the function ends, so each return below puts the old viewport back.
  CGWViewportScope scope(ctx, VisibleClientRect());
  const RECT& c = ClientRectScreen();
  if (statuspage::DrawNoPlayData(ctx, *this, c.left, c.top)) return GW_RESULT_HANDLED;
  const CActorCl* own = GsOwnActor();
  if (own == nullptr || g_pGameInterface == nullptr || g_pGameInterface->m_pStaticData == nullptr)
    return GW_RESULT_HANDLED;
  DrawRows(ctx, own->GetStatus(), int(own->m_adwCharaKind[5]), c.left, c.top);
  DrawLines(ctx, c.left, c.top);
  return GW_RESULT_HANDLED;
}

void CGWUserStatus2::DrawRows(CGWDrawContext* ctx, const CCharaStatus& status, int job, int l, int t) {
  const int h = GetFontHeight() + 5, x0 = l + 8;
  for (size_t i = 0; i < std::size(kHeaderLabels); ++i)
    DrawText(ctx, *this, x0 + kHeaderX[i], t + 5, GetMsgText(kHeaderLabels[i]), kTextColor);
  const std::u16string perPoint = GetMsgText(kPerPointFormat);
  for (int k = 0; k < kRows; ++k) {
    const t_StatRow& row = kStatRows[k];
    const int line = k < kSplitRow ? k + 1 : k == kSplitRow ? 3 : k + 2;
    const int upper = t + 5 + line * h;
    const int y = k == kSplitRow ? upper + h / 2 : upper;
    const int a = m_anAlloc[k];
    const uint32_t pending = a > 0 ? kPendingColor : kTextColor;
    const bool integer = k < kFirstCappedRow;
    DrawText(ctx, *this, x0, y, GetMsgText(row.dwLabel), kTextColor);
    DrawTextRight(ctx, *this, x0 + kBaseRight,
                  y, integer ? Format(u"%6d", int32_t(status.GetWord(row.uBaseWord)))
                             : Format(u"%4.0f", double(Param(status, row.nBaseParam))),
                  kTextColor);
    DrawTextRight(ctx, *this, x0 + kTotalRight, y,
                  Format(k == 1 ? u"%d" : u"%4d", int32_t(status.GetWord(row.uTotalWord)) + a), pending);
    DrawText(ctx, *this, x0 + kPerPointLeft, y, Format(perPoint.c_str(), row.nPerPoint), kTextColor);
    // A preview worked out here: row 0 with 500 and 3 points pending shows 500 + 10 * 3 = 530,
    // while the float rows gain 1 for each point.
    DrawTextRight(ctx, *this, x0 + kDerivedRight, y,
                  integer ? Format(u"%6d", int32_t(status.GetWord(row.uDerivedWord)) + row.nPerPoint * a)
                          : Format(u"%4.0f", double(Param(status, row.nDerivedParam)) + a),
                  pending);
    const double bonus = double(Param(status, row.anBonus[0])) + double(Param(status, row.anBonus[1]));
    DrawTextRight(ctx, *this, x0 + kBonusRight, upper, Format(u"%+3.0f", bonus), kTextColor);
    if (k != kSplitRow) continue;
    uint32_t subs[2];
    SubLabels(job, subs);
    DrawText(ctx, *this, x0 + kSubLabelX, upper, GetMsgText(subs[0]), kTextColor);
    DrawText(ctx, *this, x0 + kSubLabelX, upper + h, GetMsgText(subs[1]), kTextColor);
    DrawTextRight(ctx, *this, x0 + kBonusRight, upper + h,
                  Format(u"%+3.0f", double(Param(status, kSplitLowerBonus))), kTextColor);
  }
  DrawText(ctx, *this, x0, t + 5 + 9 * h, GetMsgText(kPointsLabel), kTextColor);
  DrawTextRight(ctx, *this, x0 + kTotalRight, t + 5 + 9 * h, Format(u"%4d", Points(status) - m_nUsed), kTextColor);
}

void CGWUserStatus2::DrawLines(CGWDrawContext* ctx, int l, int t) {
  const int h = GetFontHeight() + 5, x0 = l + 8;
  // The line under text line i (0 the header, 9 the points).
  auto under = [&](int i) { return t + 2 + (i + 1) * h; };
  for (int i : {0, 1, 2, 4, 5, 6, 7, 8}) statuspage::FillRect(ctx, l + kLineLeft, under(i), l + kLineRight, under(i) + 1, kTextColor);
  statuspage::FillRect(ctx, x0 + 17, under(0), x0 + 18, under(2), kTextColor);
  statuspage::FillRect(ctx, x0 + 18, under(1), x0 + 44, under(1) + 1, kTextColor);
  statuspage::FillRect(ctx, x0 + 225, under(1), x0 + 264, under(1) + 1, kTextColor);
  const int bottom = under(8);
  for (int x : {52, 90, 193, 233}) statuspage::FillRect(ctx, l + x, t + 2, l + x + 1, bottom, kTextColor);
  for (int x : {111, 147}) statuspage::FillRect(ctx, l + x, t + 2 + h, l + x + 1, bottom + h, kTextColor);
  statuspage::FillRect(ctx, l + 175, t + 2 + h, l + 176, bottom, kTextColor);
}
