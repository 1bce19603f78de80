/*
 * Draws what floats over the characters of the draw list: gauges, icons, charge dial, plates,
 * signs and the target marker. DrawFieldSceneHud gathers what all actors share into one
 * t_HudFrame, then hands it with each actor to DrawActorHud, which places everything from the
 * actor's screen point. Display flags on the actor choose many of the parts, so the list and the
 * flags must be ready for the frame beforehand. A screen shot leaves only the charge dial and the
 * battle mark.
 */
#include "DrawFieldSceneHud.h"

#include "Chat/CChatRoomManagerCl.h"

#include "CActorCl.h"
#include "CActorPlateDrawCl.h"
#include "CActorListCl.h"
#include "CBlinkCounter.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "DrawFieldSceneActors.h"
#include "Ui/CGWGaugeCircle.h"
#include "Ui/CGWImageSrcManager.h"
#include "Ui/CGWStatusBarGauge.h"
#include "Ui/CGWUISystem.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <string>

namespace {

constexpr int kLabelFont = 2;
constexpr uint32_t kPartyImage = 0x82;
constexpr int kHpBar = 0, kTpBar = 1;
constexpr float kBaseLift = 16.0f;
constexpr int kGaugeStep = 10;  // the second gauge, and the icon's drop per gauge
constexpr int kIconSize = 16;
// With icons 16 wide, this leaves two free pixels before the name, while the level icon's gap of
// 16 puts its right edge right at the name.
constexpr int kIconGap = 18;  // from the icon's left edge to the name's
constexpr int kLevelIconGap = 16;
// Level icons of a hostile monster by its level against the own one: far
// above, above, about even, below, far below.
constexpr uint32_t kLevelFarAbove = 0x83, kLevelAbove = 0x84, kLevelEven = 0x85, kLevelBelow = 0x86,
                   kLevelFarBelow = 0x87;
constexpr uint32_t kMonsterHostile = 0x3;
// The mark over the head of a monster with either of these flags.
constexpr uint32_t kBattleMarkImage = 0x88, kBattleMarkFlags = 0x28000;
constexpr float kBattleMarkSide = 32.0f;
// The charge dial: 32 x 32, 2 right of the feet and 94 above them.
constexpr int kDialSide = 32, kDialX = 2, kDialY = -94;

// What is drawn over the characters this frame.
struct t_HudFrame {
  CGWDrawContext* ctx = nullptr;
  CGWImageSrcManager* pImages = nullptr;
  qvk::CNFontManager* pFonts = nullptr;
  const t_FieldView* pView = nullptr;
  int nLineHeight = 0;
  // Stays 0 without an own actor, and then a hostile monster of level 5 or more gets the far above
  // icon.
  int32_t nOwnLevel = 0;
  const CActorCl* pTarget = nullptr;
  CBlinkCounter* pMarker = nullptr;
  bool bShot = false;
};

qvk::CNFontManager* Fonts() {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  return game != nullptr ? game->m_pFontMan : nullptr;
}

int LineHeight(qvk::CNFontManager* pFonts) {
  const qvk::CNFont* pFont = pFonts != nullptr ? pFonts->GetFont(kLabelFont) : nullptr;
  return pFont != nullptr ? pFont->GetPixelHeight() : 0;
}

// Gives 0 without a font manager or for an empty name, which puts the icons just left of the
// actor's own x.
int NameWidth(qvk::CNFontManager* pFonts, const CActorCl& actor) {
  const std::u16string name = actor.GetNameString();
  int width = 0, height = 0;
  if (pFonts != nullptr && !name.empty())
    pFonts->GetTextExtent(kLabelFont, name.c_str(), static_cast<int>(name.size()), 0, &width, &height);
  return width;
}

// The bands are not symmetric. For an own level of 50, up to 39 is far below, 40 to 44 below, 45
// to 50 even, 51 to 54 above, and 55 or more far above. The tests run upwards, so their order
// matters; the 64-bit difference cannot overflow.
uint32_t LevelIcon(int32_t nLevel, int32_t nOwnLevel) {
  const int64_t d = int64_t{nLevel} - nOwnLevel;
  return d < -10  ? kLevelFarBelow
         : d < -5 ? kLevelBelow
         : d < 1  ? kLevelEven
         : d < 5  ? kLevelAbove
                  : kLevelFarAbove;
}

void DrawImage(const t_HudFrame& hud, uint32_t dwImage, int left, int top, int size) {
  const RECT rc{left, top, left + size, top + size};
  hud.pImages->DrawImage(hud.ctx, dwImage, &rc, nullptr);
}

// The gauges of the own character and its party, the level icon of a
// hostile monster and the party icon, left of the name.
void DrawLabelHud(const t_HudFrame& hud, const CActorCl& actor, float px, int base) {
  const uint32_t dwFlags = actor.m_dwDispFlags;
  CGWDrawContext* ctx = hud.ctx;
  CGWImageSrcManager* pImages = hud.pImages;
  const CCharaStatus& status = actor.GetStatus();
  int nGauges = 0;
  if (dwFlags & kDrawGauge1) {
    DrawCharaGauge(ctx, pImages, kHpBar, status.m_nGaugeA, status.m_nGaugeAMax, actor.m_nShownGaugeA, px, base);
    ++nGauges;
  }
  // The second gauge keeps its place 10 pixels down even when the first is not drawn; only the
  // party icon's drop goes by the count.
  if (dwFlags & kDrawGauge2) {
    DrawCharaGauge(ctx, pImages, kTpBar, status.m_nGaugeB, status.m_nGaugeBMax, actor.m_nShownGaugeB, px,
              base + kGaugeStep);
    ++nGauges;
  }
  // Either of the two flag bits is enough, and monster flags are read only for the NPC kind.
  const bool bHostile =
      actor.m_dwKind == CActorCl::KIND_NPC && (actor.GetMonsterFlags() & kMonsterHostile) != 0;
  // Without an icon to place, the name need not be measured.
  if (!bHostile && actor.m_dwPartyId == 0) return;
  // Taken as the distance from px to the name's left edge. A name 61 wide gives 30, so at px 200
  // the level icon starts at 154 and the party icon at 152.
  const int nHalfName = NameWidth(hud.pFonts, actor) / 2;
  const int top = base + (kIconSize - hud.nLineHeight) / 2;
  if (bHostile)
    DrawImage(hud, LevelIcon(actor.GetLevel(), hud.nOwnLevel),
              static_cast<int>(px - static_cast<float>(nHalfName + kLevelIconGap)), top, kIconSize);
  // Each gauge drawn moves this icon 10 pixels down, so two gauges put it 20 below the level
  // icon's row.
  if (actor.m_dwPartyId != 0)
    DrawImage(hud, kPartyImage, static_cast<int>(px - static_cast<float>(nHalfName + kIconGap)),
              top + kGaugeStep * nGauges, kIconSize);
}

// The dial of a charge under way: how much of its whole time has passed.
void DrawChargeDial(const t_HudFrame& hud, const CActorCl& actor, float px, float py) {
  if (actor.GetChargeLeft() <= 0.0f) return;
  const float fTotal = actor.GetChargeTotal();
  CGWGaugeCircle dial;
  // The dial gets the time passed, not the time left: a total of 40 with 10 left shows 30 of 40.
  dial.SetValue(static_cast<int>(fTotal - actor.GetChargeLeft()), static_cast<int>(fTotal));
  // These offsets are plain pixels, so the dial keeps its size and distance at any zoom.
  const int left = static_cast<int>(px) + kDialX, top = static_cast<int>(py) + kDialY;
  dial.Draw(hud.ctx, hud.pImages, left, top, left + kDialSide, top + kDialSide);
}

void DrawActorHud(const t_HudFrame& hud, const CActorCl& actor) {
  const t_FieldView& view = *hud.pView;
  const float px = view.ScreenX(actor.m_fWorldX);
  const float py = view.ScreenY(actor.m_fWorldY);
  // Zoom scales the label height and draw offset but not the lift of 16. With py 300, a height of
  // -90, an offset of 10 and zoom 1.5, the base is 300 - 120 - 16 = 164.
  const int base = static_cast<int>(
      py + (actor.m_fLabelHeight + static_cast<float>(actor.m_nDrawOffsetY)) * view.m_fZoom - kBaseLift);
  if (!hud.bShot && (actor.m_dwDispFlags & (kDrawHasLabel | kDrawName))) DrawLabelHud(hud, actor, px, base);
  DrawChargeDial(hud, actor, px, py);
  CActorPlateDrawCl plates;
  if (!hud.bShot && (actor.m_dwDispFlags & kDrawNamePlate)) plates.DrawNamePlate(hud.ctx, px, py, actor.GetNameString());
  if (actor.m_dwKind == CActorCl::KIND_NPC && (actor.GetMonsterFlags() & kBattleMarkFlags) != 0) {
    const qvk::CNVec2 head = FieldHeadPoint(actor, view);
    // Unlike the 16 pixel icons, the mark grows with the zoom: at 1.5 it is 48 wide and starts 24
    // left of and above the head point, which centres it there.
    const int side = static_cast<int>(kBattleMarkSide * view.m_fZoom);
    DrawImage(hud, kBattleMarkImage, static_cast<int>(head.x) - side / 2, static_cast<int>(head.y) - side / 2,
              side);
  }
  // A chat room's sign takes the place of the signboard.
  const CChatRoomManagerCl* pRooms = GetChatRoomManager();
  // Without a manager the default room must fail the test below, since the title is then fetched
  // through pRooms with no further null check.
  const CChatRoomManagerCl::t_ActorRoom room =
      pRooms != nullptr ? pRooms->GetActorRoom(actor.m_qwUid) : CChatRoomManagerCl::t_ActorRoom{};
  if (!hud.bShot && room.m_dwId != 0 && room.m_byKind != 0)
    plates.DrawChatRoomSign(hud.ctx, px, py, pRooms->GetRoomTitle(room.m_dwId));
  else if (!hud.bShot && (actor.m_dwDispFlags & kDrawInfoPlate))
    plates.DrawSignBoard(hud.ctx, px, py, actor);
  // The marker bobs on the target's feet, by the target's scale.
  if (!hud.bShot && &actor == hud.pTarget && hud.pMarker != nullptr) {
    const float point[2] = {px, py};
    hud.pMarker->Draw(hud.ctx->m_pd3dDevice, point, actor.m_fScale * view.m_fZoom);
  }
}

}  // namespace

void DrawFieldSceneHud(CGWDrawContext* ctx, const CFloorCl& floor, const t_FieldSceneActors& actors,
                       bool bShot) {
  const CGameContextCl* pContext = GetGameContext();
  if (ctx == nullptr || pContext == nullptr || pContext->m_pUISystem == nullptr) return;
  t_HudFrame hud;
  hud.ctx = ctx;
  hud.pImages = pContext->m_pUISystem->GetImageSrc();
  hud.pFonts = Fonts();
  hud.pView = &floor.m_DrawCtx.m_FieldView;
  hud.nLineHeight = LineHeight(hud.pFonts);
  hud.bShot = bShot;
  // The own actor may be missing; the level and target then keep their defaults and the other
  // overlays are still drawn.
  if (const CActorCl* pOwn = floor.m_pActorList != nullptr ? floor.m_pActorList->GetOwnActor() : nullptr) {
    hud.nOwnLevel = pOwn->GetLevel();
    hud.pTarget = pOwn->GetTargetActor();
  }
  hud.pMarker = pContext->m_pMyCharaData != nullptr ? pContext->m_pMyCharaData->m_pTargetMarker : nullptr;
  // One actor's parts are all issued before the next actor's, in list order.
  for (const CActorCl* pActor : actors.drawn) DrawActorHud(hud, *pActor);
}
