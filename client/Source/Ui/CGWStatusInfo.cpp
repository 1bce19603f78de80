/*
 * Holds the state and drawing helpers that the status displays build on. ReadOwnActor copies the
 * own character's gauges into the members through the limiting setters, LimitTrailing then caps
 * the displayed values, and the drawing helpers turn the members into text and images. Commands
 * from the lot button and the switch menu end in HandleCommand, which passes them on to the UI
 * manager.
 */
#include "CGWStatusInfo.h"

#include "CActorCl.h"
#include "CGWFonts.h"
#include "CGWImageSrcManager.h"
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CInfoIconList.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr char kSkinFile[] = "ui\\statusinfobox.bcv";
// The kEnd entry closes the table and must stay last; new images go before it.
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_HP_BK", 10001},      {"GW_IMG_TP_BK", 10003},       {"GW_IMG_EXP_BK", 10005},
    {"GW_IMG_HP_FRONT", 10002},   {"GW_IMG_TP_FRONT", 10004},    {"GW_IMG_EXP_FRONT", 10006},
    {"GW_IMG_BAR_DANGER", 10007}, {"GW_IMG_HP_UP", 10008},       {"GW_IMG_TP_UP", 10009},
    {"GW_IMG_DANGER_UP", 10010},  {"GW_IMG_LEADER_MARK", 10011}, {"dummy", CGWSkinPartName::kEnd},
};
constexpr char16_t kLotCaption[] = u"ロ";
constexpr int kLotSize = 16;
constexpr uint32_t kLotStyle = 0x4;
constexpr uint32_t kStripStyle = 0x24;
constexpr uint32_t kMenuItemFlags = 0x400;
constexpr uint32_t kMenuTrackFlags = 0x10000005;

// Null while there is no game context, so callers check the result before using it.
CGWUIManager* UIManager() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIManager : nullptr;
}

// The upper bound is raised to at least 0 because std::clamp needs low <= high. Value 150 of 100
// is stored as 100; value 5 of -1 is stored as 0, with the maximum kept as -1.
void Limit(int32_t value, int32_t max, int32_t* stored, int32_t* storedMax) {
  *storedMax = max;
  *stored = std::clamp(value, 0, std::max(max, 0));
}

}  // namespace

// The request is sent just when the own character is not the target yet, which spares repeated
// requests on further clicks. The base class gets the click in either case.
int CGWStatusInfo::OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  const CActorCl* own = GsOwnActor();
  if (buttons == 1 && own != nullptr && own->m_qwTargetUid != own->m_qwUid)
    NetSendTarget(0, own->m_qwUid, u"");
  return CGWBase::OnNcButtonDown(buttons, keys, x, y);
}

void CGWStatusInfo::SetHp(int32_t value, int32_t max) {
  Limit(value, max, &m_nHp, &m_nHpMax);
}

void CGWStatusInfo::SetTp(int32_t value, int32_t max) {
  Limit(value, max, &m_nTp, &m_nTpMax);
}

void CGWStatusInfo::SetExp(int32_t value, int32_t max) {
  Limit(value, max, &m_nExp, &m_nExpMax);
}

int CGWStatusInfo::CreateParts(int lotX, int lotY, const RECT& strip) {
  if (!m_LotButton.Create(GetUISystem(), kLotCaption, lotX, lotY, kLotSize, kLotSize, kLotStyle, 0, this,
                          nullptr, kLotButtonId, 0, 0))
    return GW_RESULT_FAIL;
  // A missing skin leaves the images undrawn; the display still works.
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  if (!m_InfoIcon.Create(GetUISystem(), u"info", strip.left, strip.top, strip.right - strip.left,
                         strip.bottom - strip.top, kStripStyle, 0, this, nullptr, 0, 0, 0))
    return GW_RESULT_FAIL;
  // Updates are switched on last, once the button and the strip both exist.
  m_InfoIcon.EnableUpdate(true);
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

// True means the command is used up, even when there is no manager to act on it; the displays hand
// anything else to the base class. The switchItem must be the id the display gave to
// TrackSwitchMenu.
bool CGWStatusInfo::HandleCommand(uint32_t code, uintptr_t a, uint32_t switchItem, uint32_t switchType) {
  CGWUIManager* manager = UIManager();
  if (code == GWBN_CLICKED && a == kLotButtonId) {
    if (manager != nullptr) manager->ShowLotItemFrm(true, true);
    return true;
  }
  if (code == GWPMN_CHOSEN && a == switchItem) {
    if (manager != nullptr) manager->SetStatusInfoType(switchType);
    return true;
  }
  return false;
}

int CGWStatusInfo::TrackSwitchMenu(uint32_t item, const char16_t* text, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  CGWMenu menu;
  if (ui == nullptr || !menu.Create(ui)) return GW_RESULT_HANDLED;
  menu.AppendItem(kMenuItemFlags, item, text, 0, 0, nullptr);
  ui->TrackPopupMenu(ui->CreateContextPopup(), &menu, kMenuTrackFlags, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

int CGWStatusInfo::HeightForNotices(int shortHeight, int tallHeight) const {
  const CGWUIManager* manager = UIManager();
  const CInfoIconList* notices = manager != nullptr ? manager->GetInfoIconMan() : nullptr;
  // A missing manager or list counts as no notices and gives the short height.
  return notices != nullptr && !notices->IsEmpty() ? tallHeight : shortHeight;
}

const CActorCl* CGWStatusInfo::ReadOwnActor(std::u16string* name, size_t maxChars) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return nullptr;
  *name = own->GetNameString().substr(0, maxChars);
  const CCharaStatus& status = own->GetStatus();
  SetHp(status.m_nGaugeA, status.m_nGaugeAMax);
  SetTp(status.m_nGaugeB, status.m_nGaugeBMax);
  // The trailing values are copied as they stand, unlike HP and TP, so LimitTrailing has to run
  // before they are drawn.
  m_nDispHp = own->m_nShownGaugeA;
  m_nDispTp = own->m_nShownGaugeB;
  // The party records are not kept by this client: no one leads.
  m_bLeader = 0;
  return own;
}

// Needed after a maximum drops: a displayed 300 with a new maximum of 250 becomes 250, which keeps
// the trailing stretch inside the gauge.
void CGWStatusInfo::LimitTrailing() {
  m_nDispHp = std::min(m_nDispHp, m_nHpMax);
  m_nDispTp = std::min(m_nDispTp, m_nTpMax);
}

int CGWStatusInfo::ExpShare(int scale) const {
  if (m_nExpMax <= 0) return 0;
  // Dividing as doubles avoids integer overflow in the product. 333 of 1000 at scale 128 gives
  // 42.6 and so 42.
  return static_cast<int>(std::trunc(static_cast<double>(m_nExp) / m_nExpMax * scale));
}

void CGWStatusInfo::DrawTextAt(CGWDrawContext* ctx, uint32_t font, int x, int y, const char16_t* text,
                               uint32_t argb) {
  if (qvk::CNFont* f = GWFontOf(font)) f->DrawTextW(ctx->m_pd3dDevice, x, y, nullptr, text, -1, argb);
}

// The width may come from another font than the one drawn, so the text's real right end can differ
// from right. Without the measuring font the width stays 0 and the text starts at right.
void CGWStatusInfo::DrawTextRight(CGWDrawContext* ctx, uint32_t font, uint32_t measureFont, int right, int y,
                                  const char16_t* text, uint32_t argb) {
  int width = 0;
  if (qvk::CNFont* m = GWFontOf(measureFont)) m->GetTextExtentW(text, -1, 0, &width, nullptr);
  DrawTextAt(ctx, font, right - width, y, text, argb);
}

void CGWStatusInfo::DrawSkinImage(CGWDrawContext* ctx, uint32_t id, int l, int t, int r, int b,
                                  uint32_t argb) {
  CGWImageSrcManager* images = GetImageSrc();
  const RECT rc{l, t, r, b};
  // The colour is set before each draw because it stays with the image; a faint stretch would
  // otherwise carry over to the next draw of the same id.
  images->SetImageColor(id, argb);
  images->DrawImage(ctx, id, &rc, nullptr);
}

void CGWStatusInfo::Format(char16_t (&out)[32], const char* format, ...) {
  char narrow[32];
  va_list args;
  va_start(args, format);
  // Cuts the result to 31 characters plus the terminator, so the copy below fits out. Widening
  // character by character is right for ASCII text, so formats and arguments should stay within
  // it.
  std::vsnprintf(narrow, sizeof narrow, format, args);
  va_end(args);
  size_t i = 0;
  for (; narrow[i] != '\0'; ++i) out[i] = static_cast<char16_t>(narrow[i]);
  out[i] = u'\0';
}
