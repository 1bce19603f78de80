/*
 * Shows the map around the player's own character in a frame that is minimised (mode 0), small (1)
 * or large (2), with coordinates and, on floors with a time limit, the remaining time. The mode
 * and the marker switches live in the character data, the anchor corner in the window. SetMode
 * changes the mode, then resizes the frame from its anchor and cuts the caption to fit.
 * CurrentFloor also refreshes m_byTimeLimit, which sizing and drawing read, so it has to run
 * before them. OnDraw paints the map, then the markers, then the panel.
 */
#include "CGWMiniMap.h"

#include "CGWFonts.h"
#include "CGWImageSrcManager.h"
#include "CGWMenu.h"
#include "CGWMetrics.h"
#include "CGWPopupMenu.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "CTimeLimit.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kSkinFile[] = "ui\\minimap.bcv";
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_IDX_POS_CAPTION", 200003},       {"GW_IMG_IDX_POS_RED_CAPTION_C", 200004},
    {"GW_IMG_IDX_POS_RED_CAPTION_L", 200005}, {"GW_IMG_IDX_POS_RED_CAPTION_R", 200006},
    {"GW_IMG_IDX_POS_RED_CAPTION_MC", 200007}, {"GW_IMG_IDX_POS_RED_CAPTION_ML", 200008},
    {"GW_IMG_IDX_POS_RED_CAPTION_MR", 200009}, {"dummy", CGWSkinPartName::kEnd},
};
// These ids have to match the ones paired with the image names in kSkinParts.
constexpr uint32_t kRedLeft = 200005, kRedCentre = 200004, kRedRight = 200006;
constexpr uint32_t kRedLeftMin = 200008, kRedCentreMin = 200007, kRedRightMin = 200009;
constexpr int kRedEdge = 8;
constexpr uint32_t kBackColour = 0x00FF7F40;
constexpr uint32_t kFont = 7;
// Text colour and the colour of its shadow one pixel right and down.
struct t_TextColours {
  uint32_t dwText, dwShadow;
};
constexpr t_TextColours kPanelText{0xFFFFFFFF, 0xFFE1E1E1};
constexpr t_TextColours kTimeText{0xFFFFFFFF, 0xFF50463C};
constexpr int kSmallWidth = 160, kLargeWidth = 288;
constexpr int kSmallSquare = 128, kLargeSquare = 256;
constexpr int kMapExtra = 44;  // the height beside the square: panel and margins
constexpr int kTimeStrip = 16;
constexpr int kPanelW = 112, kPanelH = 20, kPanelLift = 22;
constexpr int kCoordInset = 20, kCoordTop = 3;
constexpr int kTimeLeft = 12, kTimeLift = 14;
constexpr int kCaptionMargin = 32;
constexpr uint32_t kFloorHasMap = 0x1;
// Either of the two bits is enough to mark a floor as time-limited.
constexpr uint32_t kFloorTimeLimit = 0xC0000000u;
constexpr uint32_t kMenuFlags = 0x10000005;
constexpr uint32_t kNormaliseCode = 3;

// Null without a game context, so a caller that gets data here knows that the context exists as
// well.
CMyCharaDataCl* OwnData() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pMyCharaData : nullptr;
}

const CActorCl* OwnActor() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pActorManager != nullptr ? context->m_pActorManager->GetOwnActor()
                                                                   : nullptr;
}

// Without a font the width is 0, and CutCaption then shortens a text only by its character count.
int TextWidth(const std::u16string& text) {
  int width = 0;
  if (qvk::CNFont* font = GWFontOf(kFont)) font->GetTextExtentW(text.c_str(), -1, 0, &width, nullptr);
  return width;
}

// The shadow first, then the text over it; nothing outside clip (when given).
void DrawText7(CGWDrawContext* ctx, int x, int y, const std::u16string& text, const t_TextColours& colours,
               const RECT* clip) {
  qvk::CNFont* font = GWFontOf(kFont);
  if (font == nullptr) return;
  font->DrawTextW(ctx->GetD3DDevice(), x + 1, y + 1, clip, text.c_str(), -1, colours.dwShadow);
  font->DrawTextW(ctx->GetD3DDevice(), x, y, clip, text.c_str(), -1, colours.dwText);
}

// Where coordinates of that pixel width start in the panel: 20 in, or further
// left when a wider font would carry them (and their one-pixel shadow) past
// the panel's right edge.
int CoordLeft(int nTextWidth) { return std::max(0, std::min(kCoordInset, kPanelW - nTextWidth - 1)); }

// Meant for ASCII, such as the number formats below: each byte becomes one character without any
// code page conversion.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) out += char16_t(*p);
  return out;
}

}  // namespace

// The window is destroyed while the object is still a CGWMiniMap; from a base class destructor,
// virtual calls would no longer reach the overrides here.
CGWMiniMap::~CGWMiniMap() {
  if (IsCreated()) DestroyWindow();
}

int CGWMiniMap::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kBackColour);
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  return GW_RESULT_HANDLED;
}

// With a caption of 23, the small frame with a map is 160 by 23 + 128 + 44 = 195, and the large
// one with a time limit is 288 by 23 + 256 + 44 + 16 = 339. A floor without a map drops the square
// but keeps the width.
SIZE CGWMiniMap::FrameSize(int nMode, bool bHasMap, bool bTimeLimit, int nCaptionHeight) {
  const bool bLarge = nMode == 2;
  const int width = bLarge ? kLargeWidth : kSmallWidth;
  const int square = bHasMap ? (bLarge ? kLargeSquare : kSmallSquare) : 0;
  return SIZE{width, nCaptionHeight + square + kMapExtra + (bTimeLimit ? kTimeStrip : 0)};
}

std::u16string CGWMiniMap::CoordText(bool bHasMap, int nX, int nY) {
  if (!bHasMap) return u"X:----  Y:----";
  char text[32];
  std::snprintf(text, sizeof text, "X:%04d  Y:%04d", nX, nY);
  return Widen(text);
}

std::u16string CGWMiniMap::TimeText(bool bRunning, uint32_t dwRemainingSec) {
  if (!bRunning) return u"制限時間:--:--:--";
  // A count that is negative when read as signed shows as zero. 3725 seconds give 01:02:05.
  const int32_t s = static_cast<int32_t>(dwRemainingSec) < 0 ? 0 : static_cast<int32_t>(dwRemainingSec);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
  return u"制限時間:" + Widen(text);
}

// Takes at most 63 characters, then drops characters from the end until the text and its dots fit.
// The width handed back is that of the final text, dots included.
std::u16string CGWMiniMap::CutCaption(const std::u16string& text, int nMaxWidth, int* pWidth) {
  std::u16string shown = text.substr(0, 63);
  if (TextWidth(shown) > nMaxWidth) {
    // The dots take their share first: with 128 pixels allowed and dots 9 wide, the text itself
    // must fit in 119.
    const int room = nMaxWidth - TextWidth(u"...");
    while (!shown.empty() && TextWidth(shown) > room) shown.pop_back();
    shown += u"...";
  }
  if (pWidth != nullptr) *pWidth = TextWidth(shown);
  return shown;
}

// Finds the floor of the current session and, as a side effect, sets m_byTimeLimit for it. Without
// a floor the flag is cleared, so no time strip remains from an earlier one.
const CFloorCl* CGWMiniMap::CurrentFloor() {
  const CGameContextCl* context = GetGameContext();
  const CFloorCl* floor = context != nullptr && context->m_pFloorManager != nullptr &&
                                  context->m_pPlaySession != nullptr
                              ? context->m_pFloorManager->FindFloor(context->m_pPlaySession->m_dwFloorId)
                              : nullptr;
  m_byTimeLimit = floor != nullptr && (floor->m_dwFlags & kFloorTimeLimit) != 0 ? 1 : 0;
  return floor;
}

SIZE CGWMiniMap::CurrentSize() {
  const CMyCharaDataCl* own = OwnData();
  // This call has to come before m_byTimeLimit is read below.
  const CFloorCl* floor = CurrentFloor();
  // A minimised window is measured as small whatever its stored mode.
  const bool bSmall = own == nullptr || own->m_dwMiniMapMode == 1 || (GetStyle() & GWS_MINIMIZED) != 0;
  const bool bHasMap = floor != nullptr && (floor->m_dwFlags & kFloorHasMap) != 0;
  return FrameSize(bSmall ? 1 : 2, bHasMap, m_byTimeLimit != 0, Metric(GWM_CAPTION_H));
}

// Resizes the window while the edges at its anchor corner stay put. With a right anchor and the
// right edge at 1000, going from large to small moves the left edge from 712 to 840.
void CGWMiniMap::Reanchor() {
  if (OwnData() == nullptr) return;
  const SIZE size = CurrentSize();
  const RECT& rc = WindowRect();
  const bool bRight = m_nAnchor == kTopRight || m_nAnchor == kBottomRight;
  const bool bBottom = m_nAnchor == kBottomRight || m_nAnchor == kBottomLeft;
  const int x = bRight ? rc.right - size.cx : rc.left;
  const int y = bBottom ? rc.bottom - size.cy : rc.top;
  SetWindowPos(x, y, size.cx, size.cy, GW_SWP_NOKEEPONSCREEN);
}

// Returns 0 without character data or when the window ends up minimised, 1 when it was hidden or
// stepped up from minimised, and 2 otherwise. A mode of 0 asks for the next step of the cycle 2,
// 1, 0, 2; other values are stored as they are.
int CGWMiniMap::SetMode(int nMode) {
  CMyCharaDataCl* own = OwnData();
  if (own == nullptr) return 0;
  int result = 2;
  // A hidden window ignores nMode: it comes back in its stored mode, or large if that was 0.
  if ((GetStyle() & GWS_VISIBLE) == 0) {
    if (own->m_dwMiniMapMode == 0) own->m_dwMiniMapMode = 2;
    result = 1;
  } else if (nMode == 0) {
    if (own->m_dwMiniMapMode == 0) result = 1;
    own->m_dwMiniMapMode = own->m_dwMiniMapMode == 0 ? 2 : own->m_dwMiniMapMode - 1;
  } else {
    own->m_dwMiniMapMode = static_cast<uint32_t>(nMode);
  }
  if (own->m_dwMiniMapMode == 0) {
    ShowWindow(GW_SW_MINIMIZE);
    return 0;
  }
  // The order matters: CurrentSize takes the small size while the minimised style is set, and the
  // caption is cut to the client width that Reanchor leaves.
  ShowWindow(GW_SW_NORMAL);
  Reanchor();
  UpdateCaption();
  return result;
}

void CGWMiniMap::UpdateCaption() {
  const CFloorCl* floor = CurrentFloor();
  RECT client;
  GetClientRect(&client);
  m_Caption = CutCaption(floor != nullptr ? floor->m_strName : std::u16string(),
                         client.right - client.left - kCaptionMargin, &m_nCaptionWidth);
  SetText(m_Caption.c_str());
}

// Everything but the caption and its buttons counts as client area, the frame's borders included.
int CGWMiniMap::HitTest(POINT screen) {
  const int hit = HitTestPoint(&screen);
  switch (hit) {
    case GW_HT_CAPTION:
    case GW_HT_CLOSE:
    case GW_HT_MINIMIZE:
    case GW_HT_NORMALIZE:
      return hit;
    default:
      return GW_HT_CLIENT;
  }
}

// The two ends keep a width of 8 and the centre takes the rest: a window 160 wide gives 8, 144 and
// 8.
void CGWMiniMap::DrawRedCaption(CGWDrawContext* ctx) {
  const bool bMin = (GetStyle() & GWS_MINIMIZED) != 0;
  const RECT& w = WindowRect();
  const int top = w.top + 1, bottom = top + Metric(GWM_CAPTION_H);
  CGWImageSrcManager* images = GetImageSrc();
  const RECT left{w.left, top, w.left + kRedEdge, bottom};
  const RECT centre{w.left + kRedEdge, top, w.right - kRedEdge, bottom};
  const RECT right{w.right - kRedEdge, top, w.right, bottom};
  images->DrawImage(ctx, bMin ? kRedLeftMin : kRedLeft, &left, nullptr);
  images->DrawImage(ctx, bMin ? kRedCentreMin : kRedCentre, &centre, nullptr);
  images->DrawImage(ctx, bMin ? kRedRightMin : kRedRight, &right, nullptr);
}

int CGWMiniMap::DrawFrame(CGWDrawContext* ctx) {
  // Called only to refresh m_byTimeLimit for the test below.
  CurrentFloor();
  if (m_byTimeLimit == 0) return CGWLayoutFrame::DrawFrame(ctx);
  DrawRedCaption(ctx);
  DrawCaptionText(ctx, &WindowRect());
  const uint32_t style = GetStyle();
  // The caption is already painted, so its style bit is hidden from the base class for this one
  // call. The saved style must be put back before returning, or the window would lose its caption.
  SetStyleWord(style & ~GWS_CAPTION);
  const int result = CGWLayoutFrame::DrawFrame(ctx);
  SetStyleWord(style);
  return result;
}

// Adds pulses for gates and party members, each behind its own switch in the character data. Cell
// positions go through the field map to world coordinates, so nothing is drawn without that map.
void CGWMiniMap::DrawMarkers(CGWDrawContext* ctx, const CFloorCl& floor, int nSquare) {
  const CMyCharaDataCl* own = OwnData();
  const CActorCl* actor = OwnActor();
  const CFieldMapData* map = actor != nullptr ? actor->GetFieldMap() : nullptr;
  if (own == nullptr || map == nullptr || nSquare == 0) return;
  CFieldMiniMap& mini = const_cast<CFloorCl&>(floor).m_DrawCtx.m_MiniMap;
  IDirect3DDevice9* device = ctx->GetD3DDevice();
  if (own->m_byMiniMapGates != 0 && actor->GetList() != nullptr) {
    qvk::NDxSetBlendMode(device, 1);
    for (const auto& entry : actor->GetList()->GetActors()) {
      if (entry.second == nullptr || !entry.second->IsGate()) continue;
      const qvk::CNVec2 pos = map->LatticeToWorld(entry.second->GetCellPos());
      const float at[2] = {pos.x, pos.y};
      mini.DrawPulse(ctx, at, kGateColour);
    }
    qvk::NDxSetBlendMode(device, 0);
  }
  const CGameContextCl* context = GetGameContext();
  // The context needs no null test here, because OwnData has already returned data from it.
  const CPartyDataCl* party = own->m_byMiniMapParty != 0 && actor->m_dwPartyId != 0 && context->m_pParty != nullptr
                                  ? context->m_pParty->FindParty(actor->m_dwPartyId)
                                  : nullptr;
  if (party == nullptr || context->m_pActorManager == nullptr) return;
  for (const CPartyMemberCl& member : party->m_Members) {
    // The player's own entry and members on another floor get no marker.
    if (member.m_qwId == actor->m_qwUid || member.m_dwAreaWord != actor->m_dwFloorId) continue;
    const CActorCl* other = context->m_pActorManager->Find(member.m_qwId);
    if (other == nullptr) continue;
    const qvk::CNVec2 pos = map->LatticeToWorld(other->GetCellPos());
    const float at[2] = {pos.x, pos.y};
    mini.DrawPulse(ctx, at, kPartyColour);
  }
}

void CGWMiniMap::DrawPanel(CGWDrawContext* ctx, bool bHasMap) {
  const RECT& c = ClientRectScreen();
  const int x = (c.left + c.right - kPanelW) / 2;
  // With the client bottom at 300 the panel starts at 278; a time limit lifts it to 262, which
  // leaves room for the time text at 286.
  const int y = c.bottom - (m_byTimeLimit != 0 ? kPanelLift + kTimeStrip : kPanelLift);
  const RECT panel{x, y, x + kPanelW, y + kPanelH};
  GetImageSrc()->DrawImage(ctx, kImgPanel, &panel, nullptr);
  const CActorCl* actor = OwnActor();
  const POINT cell = actor != nullptr ? actor->GetCellPos() : POINT{};
  const std::u16string coords = CoordText(bHasMap, cell.x, cell.y);
  qvk::CNRect clip;
  // The coordinates are left out when no part of the panel is visible. A text 100 wide starts at
  // min(20, 112 - 100 - 1) = 11 inside the panel, and one 80 wide at 20.
  if (clip.IntersectRect(&panel, &VisibleClientRect()))
    DrawText7(ctx, x + CoordLeft(TextWidth(coords)), y + kCoordTop, coords, kPanelText, &clip);
  if (m_byTimeLimit == 0) return;
  const CGameContextCl* context = GetGameContext();
  const CTimeLimit* limit = context != nullptr ? context->m_pTimeLimit : nullptr;
  const bool bRunning = limit != nullptr && limit->m_bActive;
  // The remaining time is asked for only while a limit is active; otherwise TimeText shows dashes.
  DrawText7(ctx, x + kTimeLeft, c.bottom - kTimeLift, TimeText(bRunning, bRunning ? limit->GetRemainingSec() : 0),
            kTimeText, nullptr);
}

int CGWMiniMap::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if ((GetStyle() & GWS_MINIMIZED) != 0 || !ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope viewport(ctx, VisibleClientRect());
  const CMyCharaDataCl* own = OwnData();
  const CFloorCl* floor = CurrentFloor();
  const CActorCl* actor = OwnActor();
  if (own == nullptr || floor == nullptr || actor == nullptr) return GW_RESULT_HANDLED;
  const bool bHasMap = (floor->m_dwFlags & kFloorHasMap) != 0;
  // These sizes have to agree with the square that FrameSize reserves for the same mode.
  const int square = own->m_dwMiniMapMode == 2 ? kLargeSquare : own->m_dwMiniMapMode == 1 ? kSmallSquare : 0;
  const RECT& c = ClientRectScreen();
  if (square != 0 && bHasMap && actor->GetFieldMap() != nullptr) {
    const qvk::CNVec2 centre = actor->GetWorldPos();
    const float at[2] = {centre.x, centre.y};
    const_cast<CFloorCl*>(floor)->m_DrawCtx.m_MiniMap.Draw(ctx, GetUISystem()->GetImageSrc(), at,
                                                           float(c.left + 8), float(c.top), float(square),
                                                           float(square));
    // Drawn after the map so that the pulses lie on top of it.
    DrawMarkers(ctx, *floor, square);
  }
  DrawPanel(ctx, bHasMap);
  return GW_RESULT_HANDLED;
}

int CGWMiniMap::OnNcContextMenu(uint32_t, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  const CMyCharaDataCl* own = OwnData();
  CGWMenu menu, corners;
  if (ui == nullptr || !menu.Create(ui) || !corners.Create(ui)) return GW_RESULT_HANDLED;
  // The submenu shares the list of corners, so the entries appended to it below still show up.
  // Both local menus drop their references on return.
  menu.AppendItem(GWMF_SUBMENU, 0, u"配置", 0, 0, corners.GetItemList());
  // The order of the names has to follow both the anchor values and the command ids, since one
  // index serves all three.
  const char16_t* names[] = {u"右上基準", u"左上基準", u"右下基準", u"左下基準"};
  for (int i = 0; i < 4; ++i)
    corners.AppendItem(m_nAnchor == i ? GWMF_CHECKED : 0, kCmdTopRight + uint32_t(i), names[i], 0, 0, nullptr);
  const bool bGates = own != nullptr && own->m_byMiniMapGates != 0;
  const bool bParty = own != nullptr && own->m_byMiniMapParty != 0;
  menu.AppendItem(bGates ? GWMF_CHECKED : 0, kCmdGates, u"ゲート表示", 0, 0, nullptr);
  menu.AppendItem(bParty ? GWMF_CHECKED : 0, kCmdParty, u"パーティ表示", 0, 0, nullptr);
  ui->TrackPopupMenu(ui->CreateContextPopup(), &menu, kMenuFlags, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

int CGWMiniMap::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CMyCharaDataCl* own = OwnData();
  // The range test relies on the corner, gate and party commands having consecutive ids in that
  // order. A new corner only changes the anchor; the window uses it at the next Reanchor.
  if (code == GWPMN_CHOSEN && a >= kCmdTopRight && a <= kCmdParty) {
    if (a <= kCmdBottomLeft)
      m_nAnchor = static_cast<int>(a - kCmdTopRight);
    else if (own != nullptr && a == kCmdGates)
      own->m_byMiniMapGates ^= 1;
    else if (own != nullptr)
      own->m_byMiniMapParty ^= 1;
    return GW_RESULT_HANDLED;
  }
  if (code == kNormaliseCode) {
    // Steps the mode cycle, so a minimised map comes back large and a large one turns small.
    SetMode(0);
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
