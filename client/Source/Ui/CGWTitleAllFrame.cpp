/*
 * Builds, skins and draws the windows of the title screens. Each OnCreate makes its child controls
 * and fails as a whole when one cannot be made; a click then reaches OnCommand with the control id
 * in its second argument and ends as a request in the title state or as an opened web page. Skin
 * files are loaded through tables that pair part names with image ids, and the drawing code asks
 * for the same ids, so tables and drawing must change together. Message boxes are created first
 * and skinned afterwards.
 */
#include "CGWTitleAllFrame.h"

#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWStaticText.h"
#include "CGWUISystem.h"
#include "CGWUiSkinManager.h"
#include "CGWViewportScope.h"

#include "../CGameContextCl.h"
#include "../CGameInterfaceCl.h"
#include "../CTtlState.h"
#include "../MsgText.h"
#include "../WebPage.h"
#include "../WholeFile.h"

#include <Gam_CNFileSys.h>
#include <Sys_CNInfinityLoopException.h>
#include <Sys_NFileBytes.h>
#include <ZivA_CNFont.h>

#include <new>

namespace {

// These rows are joined to the shared frame rows, so their ids must not collide with the ids used
// there.
constexpr CGWSkinPartName kInnerWndRows[] = {{"GW_IMG_IDX_TTL_MARK", 188}, {"GW_IMG_IDX_TTL_FILTER", 189}};
constexpr CGWSkinPartName kMsgBoxRows[] = {{"GW_IMG_IDX_MB_FILTER", 190}};
constexpr auto kInnerWndParts = JoinSkinParts(kTtlFrameRows, kInnerWndRows);
constexpr auto kMsgBoxParts = JoinSkinParts(kTtlFrameRows, kMsgBoxRows);

constexpr auto kMsgBoxButtonParts = JoinSkinParts(CGWButtonCtrl::kFaceParts);

// The table is handed over as a bare pointer without a length, so the kEnd row has to stay last.
const CGWSkinPartName kListParts[] = {
    {"GW_IMG_IDX_LISTBOX_TL", 191},     {"GW_IMG_IDX_LISTBOX_TT", 192}, {"GW_IMG_IDX_LISTBOX_TR", 193},
    {"GW_IMG_IDX_LISTBOX_LL", 194},     {"GW_IMG_IDX_LISTBOX_RR", 195}, {"GW_IMG_IDX_LISTBOX_BL", 196},
    {"GW_IMG_IDX_LISTBOX_BB", 197},     {"GW_IMG_IDX_LISTBOX_BR", 198}, {"GW_IMG_IDX_LISTBOX_BC", 199},
    {"GW_IMG_IDX_LISTBOX_FILTER", 200}, {"", CGWSkinPartName::kEnd}};

// The filter ids repeat the numbers of the FILTER rows above; a change to one needs the other.
constexpr uint32_t kTtlFilterImage = 189;
constexpr uint32_t kMsgBoxFilterImage = 190;
constexpr uint32_t kMsgBoxFlags = 0x3210;
constexpr int kMsgBoxTextMargin = 24;
constexpr uint32_t kListFilterImage = 200;
constexpr int kCaptionBarHeight = 24;
constexpr char kLargeButtonSkin[] = "ui/btn05.bcv";
constexpr uint32_t kLargeButtonFont = 10;
constexpr uint32_t kButtonStyle = GWS_CHILD | GWS_VISIBLE;
// Messages of the captions.
constexpr uint32_t kMsgWebPage = 1900;
constexpr uint32_t kMsgStart = 1901;
constexpr uint32_t kMsgQuit = 1902;
constexpr uint32_t kMsgTermsCaption = 1903;
constexpr uint32_t kMsgAgree = 1904;
constexpr uint32_t kMsgDecline = 1905;
constexpr uint32_t kMsgNoTerms = 1921;

bool CreateWebButton(CGWButtonCtrl& button, CGWBase* frame, int w, int h) {
  // Placed from the bottom right corner: an 800 by 600 client area puts it at (640, 564), which
  // leaves 32 pixels to its right and 12 below.
  return CreateTtlButton(button, frame, kTtlWebButton, kMsgWebPage, w - 160, h - 36, 128, 24, kTtlButtonSkin);
}

// The skinned frame of a title window: border, caption bar and filter image.
void DrawTtlSkinFrame(CGWBase& window, CGWDrawContext* ctx, uint32_t nFilterImage) {
  DrawTtlFrameBorder(window, ctx);
  RECT r;
  window.GetWindowRect(&r);
  // The filter starts 20 pixels down while the caption bar is 24 high, so it covers the bar's
  // lowest 4 rows. It is drawn after the border and lies over it.
  const RECT filter{r.left + 5, r.top + 20, r.right - 5, r.bottom - 5};
  window.GetImageSrc()->DrawImage(ctx, nFilterImage, &filter, nullptr);
}

// The lines of a UTF-16LE text (a byte-order mark skipped), split at CR LF, CR or LF.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = !text.empty() && text[0] == 0xFEFF ? 1 : 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps over the second half of a CR LF so the pair counts as one break. "a", CR LF, CR LF,
    // "b" gives "a", an empty line and "b"; a break at the very end adds no empty line.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

enum : uint32_t { kDescStatic = 0, kDescEdit = 1, kDescButton = 2, kDescCheckBox = 3, kDescEnd = 4 };
constexpr int32_t kMaxTableRecords = 1000000;

bool HasSkin(const TtlCtrlDesc& desc) {
  return desc.m_pszSkin != nullptr && desc.m_pszSkin[0] != '\0';
}

// A control that deletes itself once it is destroyed.
template <class T>
class TSelfDeleting : public T {
 public:
  // CreateControlsFromTable keeps no pointer to a finished control, so the control has to free
  // itself. The member lives in a base that depends on T, hence the explicit this.
  TSelfDeleting() { this->m_bAutoDelete = 1; }
};

// A control of the kind, or null for a kind the table skips.
CGWBase* NewControl(uint32_t nKind) {
  switch (nKind) {
    case kDescStatic:
      return new TSelfDeleting<CGWStaticText>;
    case kDescEdit:
      return new TSelfDeleting<CGWEditCtrl>;
    case kDescButton:
      return new TSelfDeleting<CGWButtonCtrl>;
    case kDescCheckBox:
      return new TSelfDeleting<CGWCheckBoxCtrl>;
    default:
      return nullptr;
  }
}

// What each kind takes after its creation: font, text colour, skin.
void DressControl(CGWBase* control, const TtlCtrlDesc& desc) {
  const bool bFont = desc.m_nFont > 0;
  const auto nFont = static_cast<uint32_t>(desc.m_nFont);
  // The casts below rely on the control having been made by NewControl from this same record's
  // kind.
  switch (desc.m_nKind) {
    case kDescStatic:
      if (bFont) control->SetFontID(nFont);
      static_cast<CGWStaticText*>(control)->SetTextColor(kTtlTextColor);
      break;
    case kDescEdit:
      if (bFont) static_cast<CGWEditCtrl*>(control)->SetEditFont(nFont);
      break;
    case kDescButton:
      if (HasSkin(desc)) control->SetSkin(desc.m_pszSkin);
      if (bFont) control->SetFontID(nFont);
      break;
    // Only check boxes get here, because NewControl returns null for unknown kinds and the caller
    // skips those before dressing.
    default:
      static_cast<CGWCheckBoxCtrl*>(control)->SetTextColor(kTtlTextColor);
      if (HasSkin(desc)) control->SetSkin(desc.m_pszSkin);
      if (bFont) control->SetFontID(nFont);
      break;
  }
}

}  // namespace

void WriteTitleRequest(int32_t nRequest) {
  CGameContextCl* pContext = GetGameContext();
  // Without a game context or a title state the request is dropped silently.
  if (pContext != nullptr && pContext->m_pTtlState != nullptr) pContext->m_pTtlState->SetRequest(nRequest);
}

bool CreateTtlButton(CGWButtonCtrl& button, CGWBase* parent, uint32_t nId, uint32_t nCaption, int x, int y, int w,
                     int h, const char* pszSkin) {
  const std::u16string caption = GetMsgText(nCaption);
  if (!button.Create(parent->GetUISystem(), caption.c_str(), x, y, w, h, kButtonStyle, 0, parent, nullptr,
                     nId, 0, 0))
    return false;
  button.SetSkin(pszSkin);
  button.SetTextColors(kTtlButtonUp, kTtlButtonPressed, kTtlButtonHover);
  return true;
}

bool OpenTtlWebPage(uint32_t code, uintptr_t a, int32_t nPage) {
  // For a click, a holds the id of the pressed control. False lets the caller go on to its own
  // buttons.
  if (code != GWBN_CLICKED || a != kTtlWebButton) return false;
  OpenWebPage(nPage);
  return true;
}

RECT ClientRectOf(const CGWBase& window) {
  RECT rc;
  window.GetClientRect(&rc);
  return rc;
}

bool CreateControlsFromTable(CGWBase* parent, const TtlCtrlDesc* table) {
  if (parent == nullptr || table == nullptr) return false;
  int32_t nCount = 0;
  for (const TtlCtrlDesc* desc = table; desc->m_nKind != kDescEnd; ++desc) {
    CheckInfinityLoop(nCount, kMaxTableRecords, __FILE__, 95);
    // The string must outlive the Create call, which gets a pointer into it. Caption number 0
    // passes a null pointer, not an empty text.
    const std::u16string caption = desc->m_nCaption != 0 ? GetMsgText(desc->m_nCaption) : std::u16string();
    CGWBase* control = nullptr;
    try {
      // Running out of memory throws and ends the whole table, while a null result only means a
      // kind to skip.
      control = NewControl(desc->m_nKind);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (control == nullptr) continue;
    if (!control->Create(parent->GetUISystem(), desc->m_nCaption != 0 ? caption.c_str() : nullptr, desc->m_nX,
                         desc->m_nY, desc->m_nW, desc->m_nH, desc->m_dwStyle, desc->m_dwExStyle, parent,
                         nullptr, desc->m_nCtrlId, 0, 0)) {
      // Until Create succeeds the control still belongs to this function, which has to delete it.
      delete control;
      return false;
    }
    DressControl(control, *desc);
  }
  return true;
}

void DrawTtlFrameBorder(CGWBase& window, CGWDrawContext* ctx) {
  RECT r;
  window.GetWindowRect(&r);
  // The border begins where the caption bar ends: a window from 100 to 400 has its bar at 100 to
  // 124 and its border at 124 to 400.
  const RECT frame{r.left, r.top + kCaptionBarHeight, r.right, r.bottom};
  const CGWNinePartIDs border;
  CGWEditCtrl::DrawNinePart(ctx, &frame, window.GetImageSrc(), &border, false);
  const RECT bar{r.left, r.top, r.right, r.top + kCaptionBarHeight};
  // The default ids 2, 3 and 4 are those of the caption bar rows in kTtlFrameRows.
  const CGWThreePartIDs caption;
  CGWEditCtrl::DrawThreePart(ctx, &bar, window.GetImageSrc(), &caption);
}

void CGWSkinTtlBaseWnd::LoadFrameSkin(const char* pszBcvFile) {
  LoadSkinImages(pszBcvFile, kInnerWndParts.data());
}

int CGWSkinTtlBaseWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (IsVisibleRectEmpty()) return 1;
  RECT visible;
  GetVisibleRect(&visible);
  // A named local, so it lasts until the drawing below is done.
  CGWViewportScope viewport(ctx, visible);
  DrawTtlSkinFrame(*this, ctx, kTtlFilterImage);
  return 1;
}

bool CGWSkinModelessMsgBox::LoadSkins(const char* pszFrameBcv, const char* pszButtonBcv) {
  if (LoadSkinImages(pszFrameBcv, kMsgBoxParts.data()) == GW_RESULT_FAIL) return false;
  CGWUiSkinManager skin;
  if (!skin.Load(pszButtonBcv, kMsgBoxButtonParts.data())) return false;
  for (int i = 0; i < kButtons; ++i) {
    CGWBase* button = GetButton(i);
    // Buttons that were not created are passed over, so this has to run after the box's Create to
    // reach them.
    if (!button->IsCreated()) continue;
    // Every button has its own image source, so the parts are added to each one, though the file
    // is loaded just once.
    for (int part = 0; part < skin.GetPartCount(); ++part) skin.AddPartImage(button->GetImageSrc(), part);
  }
  return true;
}

int CGWSkinModelessMsgBox::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (IsVisibleRectEmpty()) return 1;
  RECT visible;
  GetVisibleRect(&visible);
  CGWViewportScope viewport(ctx, visible);
  DrawTtlSkinFrame(*this, ctx, kMsgBoxFilterImage);
  // The base draws after the skin, which puts its own output on top of the frame and filter.
  return CGWModelessMsgBox::OnDraw(ctx, value);
}

int CGWSkinModelessMsgBox::DrawFrame(CGWDrawContext* ctx) {
  if (IsVisibleRectEmpty()) return 1;
  RECT visible, r;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  const CGWBase* active = GetUISystem() != nullptr ? GetUISystem()->GetActiveWindow() : nullptr;
  // Decides the caption colour. The walk from the active window up through its parents lets an
  // active child light the caption of a popup box.
  bool bActive = active == this;
  // Style bit 0x8: a popup whose children count as the box.
  for (const CGWBase* w = active; !bActive && (GetStyle() & GWS_POPUP) && w != nullptr; w = w->GetParent())
    bActive = w == this;
  qvk::CNFont* font = GetWindowFont();
  if (font != nullptr)
    font->DrawTextW(ctx->m_pd3dDevice, r.left + 8, r.top + 9, &visible, Text().c_str(), -1,
                    bActive ? m_dwCaptionColor : m_dwCaptionColorInactive);
  return 1;
}

bool ShowTtlMsgBox(CGWBase* owner, const char16_t* text, const char16_t* caption, uint32_t flags) {
  if (owner == nullptr) return false;
  CGWSkinModelessMsgBox* box = nullptr;
  try {
    box = new CGWSkinModelessMsgBox;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The margins go in before Create, the rest of the dressing after it.
  box->SetTextMargins(kMsgBoxTextMargin, kMsgBoxTextMargin);
  if (!box->Create(owner->GetUISystem(), 0, caption, text, flags | kMsgBoxFlags, owner, nullptr, 0)) {
    // A box that could not be made is deleted here; after success this function gives up its
    // pointer.
    delete box;
    return false;
  }
  // Has to follow Create, since LoadSkins skips buttons that do not exist yet.
  DressTtlMsgBox(*box);
  // Without a UI system only the sound is left out; the result is still true.
  if (CGWUISystem* ui = owner->GetUISystem()) ui->PlayUISound5();
  return true;
}

bool ShowTtlErrorBox(CGWBase* owner, const char16_t* text) {
  // The 1 is combined with the common flags in ShowTtlMsgBox, so the box is created with 0x3211.
  return ShowTtlMsgBox(owner, text, u"Error", 1);
}

void DressTtlMsgBox(CGWSkinModelessMsgBox& box) {
  box.LoadSkins("ui/ttlfrm0.bcv", kTtlButtonSkin);
  // The colours are set whether or not the skins load.
  box.SetTextColor(kTtlTextColor);
  box.SetButtonTextColors(kTtlButtonUp, kTtlButtonPressed, kTtlButtonHover);
}

void CGWSkinTtlMsgTextListCtrl::LoadListSkin(const char* pszBcvFile) {
  LoadSkinImages(pszBcvFile, kListParts);
}

int CGWSkinTtlMsgTextListCtrl::DrawSkinBackground(CGWDrawContext* ctx) {
  if (IsVisibleRectEmpty()) return 1;
  RECT visible, r;
  GetVisibleRect(&visible);
  GetWindowRect(&r);
  CGWViewportScope viewport(ctx, visible);
  // The drawn bottom-right corner is the grip-less one, which repeats the corner.
  CGWNinePartIDs ids;
  // The ids are those of kListParts, which LoadListSkin must have loaded into this window's
  // images.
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
  // Drawn last and over the full window, so the filter also covers the border.
  GetImageSrc()->DrawImage(ctx, kListFilterImage, &r, nullptr);
  return 1;
}

int CGWndTtlTitleStartFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlFrameBack);
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // Centred across the client area, so a width of 800 puts the 146-wide button at x 327; the
  // height on the screen is fixed.
  if (!CreateTtlButton(m_StartButton, this, kStartButton, kMsgStart, (w - 146) / 2, 400, 146, 32,
                    kLargeButtonSkin))
    return GW_RESULT_FAIL;
  m_StartButton.SetFontID(kLargeButtonFont);
  // The quit button starts 24 pixels below the end of the start button (400 + 32 + 24 = 456). The
  // chain stops at the first button that fails.
  if (!CreateTtlButton(m_QuitButton, this, kQuitButton, kMsgQuit, (w - 100) / 2, 456, 100, 24, kTtlButtonSkin) ||
      !CreateWebButton(m_WebButton, this, w, h))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlTitleStartFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c,
                                       CGWBase* sender) {
  if (OpenTtlWebPage(code, a, kWebPage)) return GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && (a == kStartButton || a == kQuitButton)) {
    WriteTitleRequest(a == kStartButton ? kTtlReqStart : kTtlReqQuit);
    return GW_RESULT_HANDLED;
  }
  // Code 1 goes straight to CGWBaseFrame and so bypasses CGWLayoutFrame's handler, which gets
  // everything else.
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
  // In an 800 by 600 client area the window lands at (150, 75).
  if (!m_LicenceWnd.Create(GetUISystem(), caption.c_str(), (w - 500) / 2, (h - 450) / 2, 500, 450,
                           kTtlInnerWndStyle, 0, this, this, kLicenceWnd, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlLicenceFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (OpenTtlWebPage(code, a, kWebPage)) return GW_RESULT_HANDLED;
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWndTtlLicenceWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlInnerBack);
  LoadFrameSkin("ui/ttlfrm3.bcv");
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // The height leaves room for the button row: with a client height of 450 the list covers 21 to
  // 404 and the buttons start at 424.
  if (!m_TextList.Create(GetUISystem(), nullptr, 2, 21, w - 4, h - 67, 0x100024, 0x4, this, nullptr,
                         kTextList, 0, 0))
    return GW_RESULT_FAIL;
  m_TextList.LoadListSkin("ui/ttlfrm4.bcv");
  m_TextList.SetWordWrap(true);
  m_TextList.SetTextColor(kTtlTextColor);
  m_TextList.SetBkColor(kTtlFrameBack);
  // Needs the created list, and runs once wrapping and colours are set.
  LoadText();
  // The buttons sit at the two sides: agree starts 2 pixels from the left, decline ends 1 pixel
  // before the right edge (w - 101 + 100).
  if (!CreateTtlButton(m_AgreeButton, this, kAgreeButton, kMsgAgree, 2, h - 26, 100, 24, kTtlButtonSkin) ||
      !CreateTtlButton(m_DeclineButton, this, kDeclineButton, kMsgDecline, w - 101, h - 26, 100, 24,
                    kTtlButtonSkin))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWndTtlLicenceWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kAgreeButton || a == kDeclineButton)) {
    // The window neither closes nor changes screen here; it only leaves the answer in the title
    // state.
    WriteTitleRequest(a == kAgreeButton ? kTtlReqAgree : kTtlReqDecline);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

void CGWndTtlLicenceWnd::LoadText() {
  // Emptied first, so a repeated call replaces the text instead of adding to it.
  m_TextList.Clear();
  // Without a file system object the relative name is used as it stands.
  const std::string path = g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr
                               ? g_pGameInterface->m_pFileSys->GetFullPathString(kTermsFile)
                               : std::string(kTermsFile);
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, bytes)) {
    m_TextList.AddLine(GetMsgText(kMsgNoTerms).c_str());
    return;
  }
  // The split lines are copies, so the converted text may vanish while the loop runs.
  for (const std::u16string& line : SplitLines(qvk::NUtf16FromBytes(bytes, false)))
    m_TextList.AddLine(line.c_str());
  // Puts the first line at the top of the view after all the rows have been added.
  m_TextList.SetTopLine(0);
}
