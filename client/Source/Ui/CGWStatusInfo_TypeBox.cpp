/*
 * Shows the own character in a framed box, with the name as window text, the level in a child
 * label and the gauges and numbers drawn directly. Each OnDraw reads the actor through ReadOwn,
 * limits the trailing values and paints from the members, while OnUpdate handles the box size and
 * the caption colours. HP and TP go through CGWStatusBarGauge; the experience strip uses the skin
 * images.
 */
#include "CGWStatusInfo_TypeBox.h"

#include "CActorCl.h"
#include "CGWSideSizingHit.h"
#include "CGWStatusBarGauge.h"
#include "CGWUIManager.h"
#include "CGWUIObject.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"

namespace {

constexpr int kNameChars = 32;
constexpr uint32_t kLabelFont = 24;
constexpr uint32_t kNumberFont = 25;
constexpr uint32_t kHpFont = 26;
constexpr uint32_t kTpFont = 27;
constexpr uint32_t kExpFont = 29;
constexpr uint32_t kLabelColor = 0xFF50463C;
constexpr uint32_t kValueColor = 0xFFE1E1E1;
constexpr uint32_t kLevelTextStyle = 0x10000024;
constexpr int kLevelTextY = 76;
constexpr int kLotX = 120;
constexpr int kLotY = 104;
constexpr int kWidth = 150;
constexpr int kHeight = 128;
constexpr int kTallHeight = 144;
constexpr int kStripY = 88;
constexpr int kStripHeight = 32;
constexpr int kGaugeWidth = 133;
constexpr int kValueRight = 132;
constexpr int kExpScale = 128;
constexpr int kLeaderInset = 7;
constexpr int kLeaderSize = 10;
constexpr int kLeaderShift = 17;

}  // namespace

// Without the leader flag or a UI object the base class draws the caption unchanged. Otherwise the
// mark is placed in the caption part and the base class draws the text in a shifted frame.
void CGWStatusInfo_TypeBox::DrawCaptionText(CGWDrawContext* ctx, const RECT* frame) {
  if (m_bLeader == 0 || GetUIObject() == nullptr) {
    CGWBase::DrawCaptionText(ctx, frame);
    return;
  }
  const RECT& on = frame != nullptr ? *frame : WindowRect();
  RECT caption;
  GetUIObject()->GetPartRect(GW_PART_CAPTION, &caption, &on);
  DrawSkinImage(ctx, kImgLeader, caption.left + kLeaderInset, caption.top + kLeaderInset,
                caption.left + kLeaderInset + kLeaderSize, caption.top + kLeaderInset + kLeaderSize);
  RECT moved = on;
  // The shift of 17 is the mark's inset of 7 plus its size of 10. As the right edge moves out by
  // 7, the frame loses 10 pixels of width, not 17.
  moved.left += kLeaderShift;
  moved.right += kLeaderInset;
  CGWBase::DrawCaptionText(ctx, &moved);
}

int CGWStatusInfo_TypeBox::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  // Created after the base class so that the client width is known. The text given here stands
  // until SetLevel meets a level that differs from the stored one.
  if (!m_LevelText.Create(GetUISystem(), u"れべる", 0, kLevelTextY, client.right - client.left,
                          GetFontHeight(), kLevelTextStyle, 0, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_LevelText.SetTextColor(kLabelColor);
  m_LevelText.SetFontID(kLabelFont);
  return CreateParts(kLotX, kLotY, RECT{0, kStripY, client.right - client.left, kStripY + kStripHeight});
}

int CGWStatusInfo_TypeBox::OnResize(int w, int h) {
  // Any answer of the base class other than handled is turned into a failure.
  return CGWBase::OnResize(w, h) == GW_RESULT_HANDLED ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

int CGWStatusInfo_TypeBox::OnMoveTo(int x, int y) {
  return CGWBase::OnMoveTo(x, y) == GW_RESULT_HANDLED ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

int CGWStatusInfo_TypeBox::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // The 1 is the type passed to SetStatusInfoType when the menu item is chosen; the bar display
  // passes 0 to come back here.
  if (HandleCommand(code, a, kMenuBar, 1)) return GW_RESULT_HANDLED;
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWStatusInfo_TypeBox::HitTest(POINT screen) {
  const int hit = HitTestPoint(&screen);
  return hit == GW_HT_NONE ? GW_HT_NONE : SideSizingHit(hit);
}

int CGWStatusInfo_TypeBox::OnNcContextMenu(uint32_t, int x, int y) {
  return TrackSwitchMenu(kMenuBar, u"Bar", x, y);
}

int CGWStatusInfo_TypeBox::OnUpdate() {
  SetSize(kWidth, HeightForNotices(kHeight, kTallHeight));
  // HP is refreshed in OnDraw, so a change reaches the caption colours at the next update after
  // it.
  if (m_nHp == 0)
    SetCaptionColors(0xFFFF0000, 0xFFC40000);
  else
    SetCaptionColors(0xFFFFFFFF, 0xFFC4C4C4);
  return GW_RESULT_HANDLED;
}

void CGWStatusInfo_TypeBox::SetLevel(int32_t level) {
  // ReadOwn calls in on each draw, so an unchanged level returns before the text is formatted and
  // set again.
  if (level == m_nLevel) return;
  m_nLevel = level;
  char16_t text[32];
  Format(text, "Lv.%d", level);
  m_LevelText.SetText(text);
}

bool CGWStatusInfo_TypeBox::ReadOwn() {
  std::u16string name;
  const CActorCl* own = ReadOwnActor(&name, kNameChars);
  if (own == nullptr) return false;
  SetText(name.c_str());
  SetLevel(own->GetLevel());
  return true;
}

void CGWStatusInfo_TypeBox::RefreshFromOwnChara() {
  if (!ReadOwn()) return;
  // ReadOwn has just filled the trailing values from the actor, so they are overwritten after it.
  // Equal values make the gauges draw neither a lost nor a gained stretch.
  m_nDispHp = m_nHp;
  m_nDispTp = m_nTp;
}

int CGWStatusInfo_TypeBox::OnDraw(CGWDrawContext* ctx, uint32_t) {
  // The result is not needed: without an own actor the last values are drawn again.
  ReadOwn();
  LimitTrailing();
  const RECT& c = ClientRectScreen();
  const int l = c.left, t = c.top;
  // May be null; the gauge's Draw then returns without drawing.
  CGWImageSrcManager* uiImages = GetUISystem() != nullptr ? GetUISystem()->GetImageSrc() : nullptr;
  CGWStatusBarGauge gauge;
  // The 133 x 11 rectangle leaves 129 pixels for the fill and, with frame kind 0, a bar 6 high. HP
  // at 100 of 400 fills 32 pixels.
  gauge.SetParams(0, 0, true, 20, m_nHp, m_nHpMax, m_nDispHp);
  gauge.Draw(ctx, uiImages, l, t + 10, l + kGaugeWidth, t + 21);
  gauge.SetParams(0, 1, true, 20, m_nTp, m_nTpMax, m_nDispTp);
  gauge.Draw(ctx, uiImages, l, t + 36, l + kGaugeWidth, t + 47);
  DrawSkinImage(ctx, kImgExpBack, l, t + 62, l + kGaugeWidth, t + 70);
  // A full strip runs from 2 to 130, inside the 133-pixel background. At 0 the width is 0 and the
  // draw is skipped.
  if (const int w = ExpShare(kExpScale)) DrawSkinImage(ctx, kImgExpFront, l + 2, t + 64, l + 2 + w, t + 67);
  DrawTextAt(ctx, kLabelFont, l, t - 2, u"HP", kLabelColor);
  DrawTextAt(ctx, kLabelFont, l, t + 24, u"TP", kLabelColor);
  DrawTextAt(ctx, kLabelFont, l, t + 50, u"EXP", kLabelColor);
  char16_t text[32];
  Format(text, "%d", m_nHp);
  // The numbers are drawn in their own fonts but placed by their width in kNumberFont. They come
  // after the gauges because the rows overlap: the TP number starts at t + 20, the HP gauge ends
  // at t + 21.
  DrawTextRight(ctx, kHpFont, kNumberFont, l + kValueRight, t - 6, text, kValueColor);
  Format(text, "%d", m_nTp);
  DrawTextRight(ctx, kTpFont, kNumberFont, l + kValueRight, t + 20, text, kValueColor);
  Format(text, "%d%%", ExpShare(100));
  DrawTextRight(ctx, kExpFont, kNumberFont, l + kValueRight, t + 46, text, kValueColor);
  return GW_RESULT_HANDLED;
}
