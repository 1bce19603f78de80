#include "CGWTitleAllFrame.h"

#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWViewportScope.h"

#include "../CGameContextCl.h"
#include "../CGameInterfaceCl.h"
#include "../CTtlState.h"
#include "../MsgText.h"
#include "../WholeFile.h"

#include <Gam_CNFileSys.h>
#include <Sys_NFileBytes.h>

namespace {

// The frame parts first: the message boxes share them.
const CGWSkinPartName kInnerWndParts[] = {
    {"GW_IMG_IDX_CAPTION_BAR_LEFT", 2},
    {"GW_IMG_IDX_CAPTION_BAR_CENTER", 3},
    {"GW_IMG_IDX_CAPTION_BAR_RIGHT", 4},
    {"GW_IMG_IDX_CAPTION_BAR_SYSBTN_DOMAIN", 6},
    {"GW_IMG_IDX_BORDER_TL", 7},
    {"GW_IMG_IDX_BORDER_TT", 8},
    {"GW_IMG_IDX_BORDER_TR", 9},
    {"GW_IMG_IDX_BORDER_LL", 10},
    {"GW_IMG_IDX_BORDER_RR", 11},
    {"GW_IMG_IDX_BORDER_BL", 12},
    {"GW_IMG_IDX_BORDER_BB", 13},
    {"GW_IMG_IDX_BORDER_BR", 14},
    {"GW_IMG_IDX_BORDER_BR_NO_RESIZE", 15},
    {"GW_IMG_IDX_BORDER_CENTER", 16},
    {"GW_IMG_IDX_TTL_MARK", 188},
    {"GW_IMG_IDX_TTL_FILTER", 189},
    {"", CGWSkinPartName::kEnd}};

const CGWSkinPartName kListParts[] = {
    {"GW_IMG_IDX_LISTBOX_TL", 191}, {"GW_IMG_IDX_LISTBOX_TT", 192},     {"GW_IMG_IDX_LISTBOX_TR", 193},
    {"GW_IMG_IDX_LISTBOX_LL", 194}, {"GW_IMG_IDX_LISTBOX_RR", 195},     {"GW_IMG_IDX_LISTBOX_BL", 196},
    {"GW_IMG_IDX_LISTBOX_BB", 197}, {"GW_IMG_IDX_LISTBOX_BR", 198},     {"GW_IMG_IDX_LISTBOX_BC", 199},
    {"GW_IMG_IDX_LISTBOX_FILTER", 200}, {"", CGWSkinPartName::kEnd}};

constexpr uint32_t kTtlFilterImage = 189;
constexpr uint32_t kListFilterImage = 200;
constexpr int kCaptionBarHeight = 24;
constexpr const char* kButtonSkin = kTtlButtonSkin;
constexpr char kLargeButtonSkin[] = "ui/btn05.bcv";
constexpr uint32_t kLargeButtonFont = 10;
constexpr uint32_t kInnerWndStyle = kTtlInnerWndStyle;
// Messages of the captions.
constexpr uint32_t kMsgWebPage = 1900;
constexpr uint32_t kMsgStart = 1901;
constexpr uint32_t kMsgQuit = 1902;
constexpr uint32_t kMsgTermsCaption = 1903;
constexpr uint32_t kMsgAgree = 1904;
constexpr uint32_t kMsgDecline = 1905;
constexpr uint32_t kMsgNoTerms = 1921;

bool CreateWebButton(CGWButtonCtrl& button, CGWBase* frame, int w, int h) {
  return CreateTtlButton(button, frame, 100, kMsgWebPage, w - 160, h - 36, 128, 24, kButtonSkin);
}

// The lines of a UTF-16LE text (a byte-order mark skipped), split at CR LF, CR or LF.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = !text.empty() && text[0] == 0xFEFF ? 1 : 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace

const CGWSkinPartName* TtlFramePartNames() { return kInnerWndParts; }

void WriteTitleRequest(int32_t nRequest) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pTtlState != nullptr) pContext->m_pTtlState->SetRequest(nRequest);
}

bool CreateTtlButton(CGWButtonCtrl& button, CGWBase* parent, uint32_t nId, uint32_t nCaption, int x, int y, int w,
                  int h, const char* pszSkin) {
  const std::u16string caption = GetMsgText(nCaption);
  if (!button.Create(parent->GetUISystem(), caption.c_str(), x, y, w, h, GWS_CHILD | GWS_VISIBLE, 0, parent, nullptr, nId,
                     0, 0))
    return false;
  button.SetSkin(pszSkin);
  button.SetTextColors(kTtlButtonUp, kTtlButtonPressed, kTtlButtonHover);
  return true;
}


RECT ClientRectOf(const CGWBase& window) {
  RECT rc;
  window.GetClientRect(&rc);
  return rc;
}

void CGWSkinTtlBaseWnd::LoadFrameSkin(const char* pszBcvFile) { LoadSkinImages(pszBcvFile, kInnerWndParts); }

int CGWSkinTtlBaseWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (IsVisibleRectEmpty()) return 1;
  RECT visible, r;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  CGWViewportScope viewport(ctx, visible);
  const RECT frame{r.left, r.top + kCaptionBarHeight, r.right, r.bottom};
  const CGWNinePartIDs border;
  CGWEditCtrl::DrawNinePart(ctx, &frame, GetImageSrc(), &border, false);
  const RECT bar{r.left, r.top, r.right, r.top + kCaptionBarHeight};
  const CGWThreePartIDs caption;
  CGWEditCtrl::DrawThreePart(ctx, &bar, GetImageSrc(), &caption);
  const RECT filter{r.left + 5, r.top + 20, r.right - 5, r.bottom - 5};
  GetImageSrc()->DrawImage(ctx, kTtlFilterImage, &filter, nullptr);
  return 1;
}

void CGWSkinTtlMsgTextListCtrl::LoadListSkin(const char* pszBcvFile) { LoadSkinImages(pszBcvFile, kListParts); }

int CGWSkinTtlMsgTextListCtrl::DrawSkinBackground(CGWDrawContext* ctx) {
  if (IsVisibleRectEmpty()) return 1;
  RECT visible, r;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  CGWViewportScope viewport(ctx, visible);
  // The drawn bottom-right corner is the grip-less one, which repeats the corner.
  CGWNinePartIDs ids;
  ids.m_nTopLeft = 191;
  ids.m_nTop = 192;
  ids.m_nTopRight = 193;
  ids.m_nLeft = 194;
  ids.m_nRight = 195;
  ids.m_nBottomLeft = 196;
  ids.m_nBottom = 197;
  ids.m_nBottomRight = 198;
  ids.m_nBottomRightNoGrip = 198;
  ids.m_nCenter = 199;
  CGWEditCtrl::DrawNinePart(ctx, &r, GetImageSrc(), &ids, false);
  GetImageSrc()->DrawImage(ctx, kListFilterImage, &r, nullptr);
  return 1;
}

int CGWndTtlTitleStartFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!CreateTtlButton(m_StartButton, this, kStartButton, kMsgStart, (w - 146) / 2, 400, 146, 32, kLargeButtonSkin))
    return GW_RESULT_FAIL;
  m_StartButton.SetFontID(kLargeButtonFont);
  if (!CreateTtlButton(m_QuitButton, this, kQuitButton, kMsgQuit, (w - 100) / 2, 456, 100, 24, kButtonSkin) ||
      !CreateWebButton(m_WebButton, this, w, h))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlTitleStartFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kStartButton || a == kQuitButton)) {
    WriteTitleRequest(a == kStartButton ? kTtlReqStart : kTtlReqQuit);
    return GW_RESULT_HANDLED;
  }
  if (code == 1) return CGWBaseFrame::OnCommand(code, a, b, c, sender);
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWndTtlLicenceFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!CreateWebButton(m_WebButton, this, w, h)) return GW_RESULT_FAIL;
  const std::u16string caption = GetMsgText(kMsgTermsCaption);
  if (!m_LicenceWnd.Create(GetUISystem(), caption.c_str(), (w - 500) / 2, (h - 450) / 2, 500, 450, kInnerWndStyle,
                           0, this, this, kLicenceWnd, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlLicenceWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlInnerBack);
  LoadFrameSkin("ui/ttlfrm3.bcv");
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (!m_TextList.Create(GetUISystem(), nullptr, 2, 21, w - 4, h - 67, 0x100024, 0x4, this, nullptr, kTextList, 0,
                         0))
    return GW_RESULT_FAIL;
  m_TextList.LoadListSkin("ui/ttlfrm4.bcv");
  m_TextList.SetWordWrap(true);
  m_TextList.SetTextColor(kTtlTextColor);
  m_TextList.SetBkColor(kTtlFrameBack);
  LoadText();
  if (!CreateTtlButton(m_AgreeButton, this, kAgreeButton, kMsgAgree, 2, h - 26, 100, 24, kButtonSkin) ||
      !CreateTtlButton(m_DeclineButton, this, kDeclineButton, kMsgDecline, w - 101, h - 26, 100, 24, kButtonSkin))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlLicenceWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kAgreeButton || a == kDeclineButton)) {
    WriteTitleRequest(a == kAgreeButton ? kTtlReqAgree : kTtlReqDecline);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

void CGWndTtlLicenceWnd::LoadText() {
  m_TextList.Clear();
  const std::string path = g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr
                               ? g_pGameInterface->m_pFileSys->GetFullPathString(kTermsFile)
                               : std::string(kTermsFile);
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, bytes)) {
    m_TextList.AddLine(GetMsgText(kMsgNoTerms).c_str());
    return;
  }
  for (const std::u16string& line : SplitLines(qvk::NUtf16FromBytes(bytes, false)))
    m_TextList.AddLine(line.c_str());
  m_TextList.SetTopLine(0);
}
