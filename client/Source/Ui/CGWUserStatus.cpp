/*
 * Draws the player's own status page: nine labelled rows, the portrait in its frame, and two child
 * windows for the signboard. OnCreate loads the skin images and makes the children. OnDraw reads
 * the own actor afresh each time and asks RowValue for the text and colour of each row. The
 * portrait and the signboard text are kept between frames instead, and change only when UpdateFace
 * and RefreshSignboard are called.
 */
#include "CGWUserStatus.h"

#include "CGWImageSrcManager.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "StatusPageText.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <cmath>

namespace {

using statuspage::Format;
using statuspage::kTextColor;

constexpr uint32_t kPageBack = 0x7FFF7F40;
// The position in this array is the row number that RowValue switches on, so labels and cases must
// be reordered together.
constexpr uint32_t kRowLabels[CGWUserStatus::kRows] = {9300, 9301, 9302, 9303, 9305, 9306, 9308, 9310, 9311};
constexpr uint32_t kNoneText = 9309, kMoneyFormat = 9307, kRankMark = 9312;
constexpr int kMaxLevel = 250;
constexpr int kNameChars = 32;
constexpr int kTitleWidth = 120, kPartyWidth = 80;
constexpr uint32_t kSpecialTitleColor = 0xFF007896;
// Each limit exceeded adds one mark, and passing the last one also changes the colour. A value of
// 35 gives two marks, 36 gives three, and 91 gives five in the top colour.
constexpr int kRankLimits[] = {0, 10, 35, 65, 90};
constexpr uint32_t kRankColor = 0xFF0000FF, kTopRankColor = 0xFFFFFF00;
constexpr int kRankParam = 23;
constexpr int kValueRight = 166, kLabelX = 8;
constexpr uint32_t kSeparatorImage = 94, kFaceFrameImage = 140;
constexpr RECT kFaceFrame{177, 6, 273, 102};
constexpr int kBoxX = 176, kBoxY = 110, kBoxW = 98, kBoxH = 58;
constexpr int kListY = 112, kListW = 94, kListH = 54;
constexpr uint32_t kBoxStyle = 0x10000024;

std::u16string Ellipsized(const CGWBase& page, const std::u16string& text, int width) {
  std::u16string out;
  page.EllipsizeText(&out, text.c_str(), width, nullptr);
  return out;
}

std::u16string PartyName(const CActorCl& own, const CGWBase& page) {
  const CGameContextCl* context = GetGameContext();
  // No context, no party manager, a party id of 0 or an unknown party all end in the same "none"
  // text.
  const CPartyDataCl* party = context != nullptr && context->m_pParty != nullptr && own.m_dwPartyId != 0
                                  ? context->m_pParty->FindParty(own.m_dwPartyId)
                                  : nullptr;
  return party != nullptr ? Ellipsized(page, party->m_Name, kPartyWidth) : GetMsgText(kNoneText);
}

std::u16string RankMarks(const CCharaStatus& status, uint32_t* color) {
  // The fraction is cut before comparing, so 10.9 counts as 10 and does not pass the limit of 10.
  const int n = int(std::trunc(status.GetStatusParamById(kRankParam)));
  const std::u16string mark = GetMsgText(kRankMark);
  std::u16string marks;
  for (int limit : kRankLimits)
    if (n > limit) marks += mark;
  *color = n > kRankLimits[4] ? kTopRankColor : kRankColor;
  return marks.substr(0, statuspage::kBufferChars);
}

}  // namespace

int CGWUserStatus::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  SetBkColor(kPageBack);
  LoadSkinImages(statuspage::kSkinFile, statuspage::kSkinParts, &m_Skin);
  // Both boxes are children of this page. The comment box spans y 112 to 166, inside the
  // signboard's 110 to 168. If either cannot be made, the page's creation fails.
  if (!m_Signboard.Create(GetUISystem(), u"カンバンっ", kBoxX, kBoxY, kBoxW, kBoxH, kBoxStyle, 0, this, this, 0, 0, 0) ||
      !m_Comment.Create(GetUISystem(), u"こめんつ", kBoxX, kListY, kListW, kListH, kBoxStyle, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Signboard.m_nLook = 1;
  m_Comment.SetBkColor(0);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

void CGWUserStatus::UpdateFace() {
  const CActorCl* own = GsOwnActor();
  const CGameContextCl* context = GetGameContext();
  // Without an actor or face data the portrait built earlier stays as it is.
  if (own == nullptr || context == nullptr || context->m_pFaceData == nullptr) return;
  // The face object is made once, on the first call that has face data, and reused afterwards; its
  // old content is released before each rebuild.
  if (m_pFace == nullptr) m_pFace = std::make_unique<CCharaFace>(context->m_pFaceData);
  m_pFace->Release();
  // The portrait builder chooses the game master's face by status bit 24 itself.
  m_pFace->BuildFromActor(own);
}

void CGWUserStatus::RefreshSignboard() {
  // Cleared before the actor is looked up, so repeated calls do not pile up lines and a missing
  // actor leaves the box empty.
  m_Comment.Clear();
  if (const CActorCl* own = GsOwnActor()) m_Comment.AddColorLine(own->GetLabel(0).c_str(), kTextColor);
}

// Gives the text of one row and always sets the colour, which only the title and rank rows change
// from the default. An empty result means that OnDraw shows the label alone.
std::u16string CGWUserStatus::RowValue(const CActorCl& own, int row, uint32_t* color, const CGWBase& page) {
  const CCharaStatus& status = own.GetStatus();
  *color = kTextColor;
  switch (row) {
    case 0:
      return Format(u"%d", own.GetLevel());
    case 1:
      return own.GetNameString().substr(0, kNameChars);
    case 2: {
      std::u16string job;
      // Without the static game data the job name stays empty.
      if (g_pGameInterface != nullptr && g_pGameInterface->m_pStaticData != nullptr)
        g_pGameInterface->m_pStaticData->GetJobName(job, int(own.m_adwCharaKind[5]));
      return job;
    }
    case 3:
      if (own.m_dwTitleNameValue == 1) *color = kSpecialTitleColor;
      return own.m_TitleName.empty() ? std::u16string() : Ellipsized(page, own.m_TitleName, kTitleWidth);
    case 4:
      return PartyName(own, page);
    case 5:
      // A missing money record is shown as 0.
      return Format(GetMsgText(kMoneyFormat).c_str(), own.m_pMoney != nullptr ? own.m_pMoney->m_dwAmount : 0u);
    case 6:
      // The experience record is not kept by this client: its numbers show as 0.
      return own.GetLevel() == kMaxLevel ? GetMsgText(kNoneText) : Format(u"%6d/%6d", 0, 0);
    case 7:
      return Format(u"%8d", int32_t(status.GetWord(1)));
    // Reached by the last row, 8, which shows the rank marks.
    default:
      return RankMarks(status, color);
  }
}

int CGWUserStatus::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  // The scope has to live until the last draw call of this method, so it is a named local and not
  // a temporary.
  CGWViewportScope scope(ctx, VisibleClientRect());
  const RECT& c = ClientRectScreen();
  const int l = c.left, t = c.top;
  // When this answers true, the rest of the page is skipped.
  if (statuspage::DrawNoPlayData(ctx, *this, l, t)) return GW_RESULT_HANDLED;
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return GW_RESULT_HANDLED;
  // Row pitch. With a font height of 12 it is 17: the first row's text is at t + 5, its separator
  // at t + 19 to t + 20, and the second row's text at t + 22.
  const int h = GetFontHeight() + 5;
  CGWImageSrcManager* images = GetUISystem()->GetImageSrc();
  for (int i = 0; i < kRows; ++i) {
    const RECT separator{l + 2, t + 2 + (i + 1) * h, l + 170, t + 3 + (i + 1) * h};
    images->DrawImage(ctx, kSeparatorImage, &separator, nullptr);
    const int y = t + 5 + i * h;
    statuspage::DrawText(ctx, *this, l + kLabelX, y, GetMsgText(kRowLabels[i]), kTextColor);
    uint32_t color = kTextColor;
    const std::u16string value = RowValue(*own, i, &color, *this);
    if (!value.empty()) statuspage::DrawTextRight(ctx, *this, l + kValueRight, y, value, color);
  }
  const RECT frame{l + kFaceFrame.left, t + kFaceFrame.top, l + kFaceFrame.right, t + kFaceFrame.bottom};
  images->DrawImage(ctx, kFaceFrameImage, &frame, nullptr);
  // Drawn after the frame image and from the same corner, so the portrait lies over it. It is
  // absent until UpdateFace has made it.
  if (m_pFace != nullptr) m_pFace->Draw(ctx->m_pd3dDevice, frame.left, frame.top, 0xFFFFFFFF);
  return GW_RESULT_HANDLED;
}
