/*
 * Shows one character as a panel, with name, job and numbers beside a moving sprite. OnCreate has
 * to make the texts before SetChara fills them; SetChara then builds the sprite and marks it
 * ready, and updating, drawing and selecting touch the sprite only under that mark. Clicks are
 * posted to the owner with the panel's id. The panel never selects itself: its look changes only
 * through SetSelected.
 */
#include "CGWndTtlCharaOneWnd.h"

#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWSkinPartName.h"
#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "TtlCharaSprite.h"

#include "../CCharaDrawCl.h"
#include "../CCharaSelSlot.h"
#include "../CGameInterfaceCl.h"
#include "../CStaticGameDataCl.h"
#include "../FormatWString.h"
#include "../MsgText.h"

#include <cmath>

namespace {

const CGWSkinPartName kSlotParts[] = {{"GW_IMG_IDX_CS_BORDER_L", 170},    {"GW_IMG_IDX_CS_BORDER_C", 171},
                                      {"GW_IMG_IDX_CS_BORDER_R", 172},    {"GW_IMG_IDX_CS_CAPTION1_L", 173},
                                      {"GW_IMG_IDX_CS_CAPTION1_C", 174},  {"GW_IMG_IDX_CS_CAPTION1_R", 175},
                                      {"GW_IMG_IDX_CS_CAPTION2_L", 176},  {"GW_IMG_IDX_CS_CAPTION2_C", 177},
                                      {"GW_IMG_IDX_CS_CAPTION2_R", 178},  {"GW_IMG_IDX_CS_MARK1", 179},
                                      {"GW_IMG_IDX_CS_MARK2", 180},       {"GW_IMG_IDX_CS_STATUS_L", 181},
                                      {"GW_IMG_IDX_CS_STATUS_C", 182},    {"GW_IMG_IDX_CS_STATUS_R", 183},
                                      {"GW_IMG_IDX_CS_FILTER", 184},      {"GW_IMG_IDX_CS_FILTER_NS_L", 185},
                                      {"GW_IMG_IDX_CS_FILTER_NS_C", 186}, {"GW_IMG_IDX_CS_FILTER_NS_R", 187},
                                      {"", CGWSkinPartName::kEnd}};

struct t_Caption {
  uint32_t id, msg;
};
// Both caption tables have one entry per row. The first two on the right, with ids 154 and 155,
// are the ones SetChara rewords by job.
constexpr t_Caption kLeftCaptions[] = {{0, 1950}, {0, 1953}, {0, 1954}, {0, 1955}, {0, 1956}, {0, 1957}};
constexpr t_Caption kRightCaptions[] = {{154, 1958}, {155, 1959}, {0, 1960}, {0, 1961}, {0, 1963}, {0, 1964}};
constexpr uint32_t kStyle = GWS_CHILD | GWS_VISIBLE;
// The slot's standing dress, and the slots whose parts the equipment replaces.
constexpr uint32_t kDressPart = 200;
constexpr uint32_t kBareSlots[] = {2, 3, 4};
constexpr int kSpriteX = 80, kSpriteY = 120;

// The name stays empty when the static data is not there.
std::u16string JobName(uint32_t dwJob) {
  std::u16string name;
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pStaticData != nullptr)
    g_pGameInterface->m_pStaticData->GetJobName(name, static_cast<int>(dwJob));
  return name;
}

CGWThreePartIDs Bar(uint32_t l, uint32_t c, uint32_t r) {
  CGWThreePartIDs ids;
  ids.m_nLeft = l;
  ids.m_nCenter = c;
  ids.m_nRight = r;
  return ids;
}

}  // namespace

CGWndTtlCharaOneWnd::CGWndTtlCharaOneWnd() = default;
CGWndTtlCharaOneWnd::~CGWndTtlCharaOneWnd() = default;

int CGWndTtlCharaOneWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* pUI = GetUISystem();
  // m_aTexts holds four blocks of kRows: left captions, right captions, left values, right values.
  // Row 2 lies at y = 80 and uses texts 2, 8, 14 and 20.
  for (int r = 0; r < kRows; ++r) {
    const int y = 44 + 18 * r;
    // The first value on the left is the character's name, so it starts further left and is 128
    // wide instead of 80.
    struct {
      CGWStaticText& text;
      uint32_t id, msg;
      int x, w;
      uint32_t ex;
    } parts[] = {{m_aTexts[r], kLeftCaptions[r].id, kLeftCaptions[r].msg, 168, 72, 0x100},
                 {m_aTexts[kRows + r], kRightCaptions[r].id, kRightCaptions[r].msg, 340, 48, 0x100},
                 {m_aTexts[2 * kRows + r], 0, 0, r == 0 ? 192 : 240, r == 0 ? 128 : 80, 0x200},
                 {m_aTexts[3 * kRows + r], 0, 0, 388, 56, 0x200}};
    for (auto& p : parts) {
      // Message 0 marks a value, which stays empty until SetChara fills it.
      const std::u16string caption = p.msg != 0 ? GetMsgText(p.msg) : u"";
      if (!p.text.Create(pUI, caption.c_str(), p.x, y, p.w, 18, kStyle, p.ex, this, nullptr, p.id, 0, 0))
        return GW_RESULT_FAIL;
      p.text.SetTextColor(kTtlTextColor);
    }
  }
  LoadSkinImages("ui/ttlfrm2.bcv", kSlotParts);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

// Clears the panel first and then fills it, so a null slot leaves empty values, the ordinary
// captions and no sprite on show.
void CGWndTtlCharaOneWnd::SetChara(const CCharaSelSlot* pSlot, const char16_t* pszText) {
  for (int i = 2 * kRows; i < 4 * kRows; ++i)
    if (m_aTexts[i].IsCreated()) m_aTexts[i].SetText(u"");
  // Puts back the ordinary captions, because the character shown before may have had a job with
  // its own.
  m_aTexts[kRows].SetText(GetMsgText(1958).c_str());
  m_aTexts[kRows + 1].SetText(GetMsgText(1959).c_str());
  // The mark is cleared before anything can return; only a BuildSprite that runs to its end sets
  // it again. A character without a resource thus shows its texts but no sprite.
  m_byCharaReady = 0;
  if (pSlot == nullptr) return;
  // The first six values fill the left column and the other six the right, so values[8], the sum
  // of two of the slot's values, goes to text 20, the third row on the right. The format without
  // decimals rounds, so 12.6 shows as 13.
  const std::u16string values[2 * kRows] = {
      pSlot->GetName(),
      JobName(pSlot->GetJob()),
      FormatWString(u"%d", pSlot->GetNumber(0)),
      FormatWString(u"%d", pSlot->GetNumber(1)),
      FormatWString(u"%d", pSlot->GetNumber(2)),
      FormatWString(u"%d", pSlot->GetNumber(3)),
      FormatWString(u"%.0f", double(pSlot->GetValue(0))),
      FormatWString(u"%.0f", double(pSlot->GetValue(1))),
      FormatWString(u"%.0f", double(pSlot->GetValue(7) + pSlot->GetValue(2))),
      FormatWString(u"%.0f", double(pSlot->GetValue(3))),
      FormatWString(u"%.0f", double(pSlot->GetValue(5))),
      FormatWString(u"%.0f", double(pSlot->GetValue(6)))};
  for (int i = 0; i < 2 * kRows; ++i) m_aTexts[2 * kRows + i].SetText(values[i].c_str());
  m_strSecond = pszText != nullptr ? pszText : u"";
  const uint32_t job = pSlot->GetJob();
  // Job 5 uses captions 1965 and 1966, jobs 3 and 4 use 1967 and 1968; the others keep the pair
  // set above.
  if (job == 3 || job == 4 || job == 5) {
    m_aTexts[kRows].SetText(GetMsgText(job == 5 ? 1965 : 1967).c_str());
    m_aTexts[kRows + 1].SetText(GetMsgText(job == 5 ? 1966 : 1968).c_str());
  }
  BuildSprite(*pSlot);
}

// Dresses the sprite in layers: the standing dress, then empty slots, then the equipment, which
// may replace either. The images are loaded after the last part is set.
void CGWndTtlCharaOneWnd::BuildSprite(const CCharaSelSlot& slot) {
  const int resId = GetCharaResIdByJob(static_cast<int>(slot.GetJob()), static_cast<int>(slot.GetSex()), 0);
  if (resId == 0) return;
  CCharaDrawCl* pSprite = SetupTtlCharaSprite(m_pSprite, static_cast<uint32_t>(resId), slot.GetLookA(),
                                              static_cast<int32_t>(slot.GetKind()) - 1, slot.GetLookB(),
                                              slot.GetLookE());
  if (pSprite == nullptr) return;
  pSprite->SetPart(1, kDressPart, 0, 1);
  // Empties these slots so that equipment of the character shown before does not stay on the
  // sprite.
  for (uint32_t nSlot : kBareSlots) pSprite->SetPart(nSlot, 0, 0, 1);
  for (int i = 0; i < CCharaSelSlot::kEquipCount; ++i) {
    const t_CharaSelEquip equip = slot.GetEquip(i);
    // An entry lacking a slot or a part is passed over, so it cannot wipe out what was set above.
    if (equip.m_dwSlot != 0 && equip.m_dwPartId != 0)
      pSprite->SetPart(equip.m_dwSlot, equip.m_dwPartId, equip.m_dwVariant, 1);
  }
  pSprite->LoadImages();
  pSprite->SetMotion(kMotionNormal, true);
  // The sprite starts in the normal motion even if the panel is selected, as m_bySelected is not
  // read here; SetSelected has to follow SetChara for the selected motion to show.
  m_nMotion = kMotionNormal;
  m_nDir = 0;
  m_byCharaReady = 1;
}

// The flag and the colour change even without a character, and only the sprite's part waits for
// the ready mark. Either way the sprite faces direction 0 again.
void CGWndTtlCharaOneWnd::SetSelected(bool bSelected) {
  m_bySelected = bSelected ? 1 : 0;
  SetBackColor(bSelected ? 0xFFFF8080 : 0xFFFFFFFF);
  if (m_byCharaReady == 0 || m_pSprite == nullptr) return;
  m_nMotion = bSelected ? kMotionSelected : kMotionNormal;
  m_nDir = 0;
  m_pSprite->SetMotionDir(m_nMotion, m_nDir, true);
}

int CGWndTtlCharaOneWnd::OnUpdate() {
  if (m_byCharaReady != 0 && m_pSprite != nullptr) m_pSprite->StepMotion(true);
  return GW_RESULT_HANDLED;
}

int CGWndTtlCharaOneWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  // A panel already selected posts no press, so the owner hears only of a possible change. The id
  // tells it which panel was meant.
  if (buttons == 1 && m_bySelected == 0) PostNotify(GetOwner(), GWCS_NOTIFY_PRESS, GetCtrlID(), 0, 0, this);
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWndTtlCharaOneWnd::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  // Posted whether the panel is selected or not, unlike the press.
  if (buttons == 1) PostNotify(GetOwner(), GWCS_NOTIFY_DBLCLK, GetCtrlID(), 0, 0, this);
  return CGWBase::OnButtonDblClk(buttons, keys, x, y);
}

// Paints from back to front, in screen coordinates: the skin, the second text, the selection bar
// and the sprite on top.
int CGWndTtlCharaOneWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (IsVisibleRectEmpty()) return GW_RESULT_HANDLED;
  RECT visible, r, c;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  GetClientRect(&c);
  ClientToScreenRect(&c);
  CGWViewportScope viewport(ctx, visible);
  CGWImageSrcManager* images = GetImageSrc();
  const RECT border{r.left, r.top + 2, r.right, r.top + 186};
  const CGWThreePartIDs borderIds = Bar(170, 171, 172);
  CGWEditCtrl::DrawThreePart(ctx, &border, images, &borderIds);
  const RECT caption{r.left, r.top - 6, r.right, r.top + 30};
  // The caption bar has two sets of parts, and the selection flag picks between them.
  const CGWThreePartIDs captionIds = m_bySelected ? Bar(173, 174, 175) : Bar(176, 177, 178);
  CGWEditCtrl::DrawThreePart(ctx, &caption, images, &captionIds);
  const RECT mark1{r.left + 5, r.top + 28, r.left + 141, r.top + 172};
  const RECT mark2{r.right - 141, r.top + 28, r.right - 5, r.top + 172};
  images->DrawImage(ctx, 179, &mark1, nullptr);
  images->DrawImage(ctx, 180, &mark2, nullptr);
  const RECT status{r.left + 165, r.top + 42, r.left + 465, r.top + 162};
  const CGWThreePartIDs statusIds = Bar(181, 182, 183);
  CGWEditCtrl::DrawThreePart(ctx, &status, images, &statusIds);
  const RECT filter{r.left + 5, r.top + 16, r.right - 5, r.bottom - 5};
  images->DrawImage(ctx, 184, &filter, nullptr);
  if (!m_strSecond.empty())
    GetUISystem()->GetRenderSet()->DrawText(ctx, c.left + 60, c.top + 7, GetFontID(), m_strSecond.c_str(),
                                            0xFFE1E1E1);
  // Drawn before the sprite so that the bar lies behind the character.
  if (m_bySelected) {
    const RECT sel{r.left + 11, r.top + 30, r.right - 9, r.bottom - 5};
    const CGWThreePartIDs selIds = Bar(185, 186, 187);
    CGWEditCtrl::DrawThreePart(ctx, &sel, images, &selIds);
  }
  // The ready mark is needed as well as the pointer: after SetChara with a null slot the old
  // sprite object still exists but must not be shown.
  if (m_byCharaReady != 0 && m_pSprite != nullptr) DrawTtlCharaSprite(ctx, *m_pSprite, c.left + kSpriteX, c.top + kSpriteY);
  return GW_RESULT_HANDLED;
}
