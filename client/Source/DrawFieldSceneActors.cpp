/*
 * Sorts the actors in view into lists by what each needs, then draws reflections, shadows,
 * characters, labels, silhouettes and overheads from those lists. CollectFieldSceneActors must run
 * first in a frame: it sets the display flags and draw colours on the actors themselves, and the
 * drawing functions read them from there. The flags are rebuilt in steps, general rules first,
 * then the pointer and the target, and just after that are the actors sorted into lists. The
 * drawing functions change shared device states and put back those that the following steps rely
 * on.
 */
#include "DrawFieldSceneActors.h"

#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CCharaDrawCl.h"
#include "CCharaShadow.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleStateCl.h"
#include "CEmotionIcon.h"
#include "CEmotionIconManager.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CMsgBalloonManager.h"
#include "CMyCharaDataCl.h"
#include "CSpeechBalloonManager.h"
#include "ModeHelpers.h"
#include "MsgText.h"

#include <DX9_NDxStateCache.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Added on each side of the view, so that an actor standing a little outside it, but reaching in,
// is still collected.
constexpr float kCollectMargin = 128.0f;
constexpr uint32_t kKindPc = CActorCl::KIND_PC;
constexpr uint32_t kStatus2InfoPlate = 0x4;
// Serves twice: any of these bits shows the restriction line to the own player, and the same bits
// choose the actions named in it.
constexpr uint32_t kStatus2Restricted = 0x7070000;
constexpr uint32_t kStatus2ShowsTitle = 0x80;
constexpr uint32_t kStatusGm = 0x1000000;
constexpr uint32_t kStatusRescue = 0x400;
constexpr uint32_t kStatusFaded = 0x2000000;
constexpr uint32_t kShaded = 0xFF808080;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kNameColour = 0xFFE1E1E1;
// Monster names by their flags: hostile (bits 0-1), bit 0x100, none.
constexpr uint32_t kHostileName = 0xFFE164C8, kFlag100Name = 0xFFE1C800, kPlainMonsterName = 0xFF00E100;
constexpr uint32_t kMonsterHostile = 0x3, kMonsterFlag100 = 0x100;
// An actor standing on water (cell attribute bit 8) shows its reflection,
// unless it lies down (motions 5 and 7) or is down.
constexpr uint32_t kCellReflects = 0x100;
constexpr int32_t kMotionLying5 = 5, kMotionLying7 = 7;
constexpr uint32_t kReflectionColour = 0xFFA0A0A0;
// The own actor's option word: it sees faded actors at half alpha.
constexpr uint32_t kOptionSeesFaded = 0x4;
constexpr uint32_t kPersonalTitleColour = 0xFF00C0FF;
constexpr uint32_t kLabelFont = 2;
constexpr uint32_t kRestrictionMessage = 7902;
constexpr int32_t kShadowKind = 1;
constexpr int32_t kMotionNoShadow = 38;
constexpr float kGaugeRoom = 10.0f;
constexpr float kBalloonLift = 10.0f;
// The silhouette's depth pass lies this far behind the character, so that
// its colour pass meets only the character's own pixels.
constexpr float kSilhouetteDepth = 0.1f;

// Without the own character's data the names count as switched off.
bool IsNamesOn(const CMyCharaDataCl* pOwnData) {
  return pOwnData != nullptr && pOwnData->m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_SHOW_NAMES] != 0;
}

// The name bit, and the info plate of a player character that shows one.
uint32_t NameBits(const CActorCl& actor) {
  const bool bPlate = actor.m_dwKind == kKindPc && (actor.GetStatus().m_dwFlags2 & kStatus2InfoPlate) != 0;
  return kDrawName | (bPlate ? kDrawInfoPlate : 0u);
}

// Rebuilds an actor's display flags for this frame. Just the bits in kDrawFrameKept survive from
// before, so a name or gauge that no longer applies goes away by itself. The clearing comes before
// the early return: an actor exempt from this pass loses its old bits too, but gains no new ones.
void FlagPass(CActorCl& actor, const CActorCl* pOwn, bool bNamesOn, bool bShot) {
  actor.m_dwDispFlags &= kDrawFrameKept;
  if (actor.m_dwDispFlags & kDrawNoFlagPass) return;
  const bool bOwn = &actor == pOwn;
  if (bNamesOn) actor.m_dwDispFlags |= NameBits(actor);
  // Party 0 means no party. Without the test for it, an own actor in no party would count every
  // other actor without a party as a member and show their gauges.
  const uint32_t dwParty = pOwn != nullptr ? pOwn->m_dwPartyId : 0;
  if (actor.m_byOwn != 0 || (dwParty != 0 && actor.m_dwPartyId == dwParty))
    actor.m_dwDispFlags |= kDrawGauge1 | kDrawGauge2;
  if (bOwn && !bShot && (actor.GetStatus().m_dwFlags2 & kStatus2Restricted) != 0)
    actor.m_dwDispFlags |= kDrawRestriction;
  // A faded actor is always marked half alpha, but marked as shown just for itself and for a
  // viewer whose option allows it. Classify drops an actor that has the first mark without the
  // second, so for other viewers it vanishes along with its labels.
  const bool bSeesFaded = bOwn || (pOwn != nullptr && (pOwn->GetOptionWord() & kOptionSeesFaded) != 0);
  if (actor.GetStatus().m_dwFlags & kStatusFaded)
    actor.m_dwDispFlags |= bSeesFaded ? kDrawHalfAlpha | kDrawHalfShown : kDrawHalfAlpha;
}

// Under the pointer: named and highlighted.
void MarkUnderPointer(CActorListCl& list, const CFloorCl& floor, const CMyCharaDataCl* pOwnData) {
  // Runs after FlagPass, whose clearing could otherwise remove these marks, and before Classify,
  // which turns the pointer mark into the highlight colour. The name is added even when names are
  // switched off.
  if (pOwnData == nullptr) return;
  std::vector<CActorCl*> picked;
  list.PickAt(picked, CActorAccessorCl_InputOwnPC::GetMouseWorldPos(*pOwnData), floor.m_DrawCtx.m_FieldView,
              true, false, false);
  for (CActorCl* pActor : picked)
    if (!(pActor->m_dwDispFlags & kDrawNoFlagPass)) pActor->m_dwDispFlags |= kDrawPointer | NameBits(*pActor);
}

// The colour of a character this frame: its look's, darkened in shade,
// faded by its alpha factor, halved when half alpha.
uint32_t DrawColour(const CActorCl& actor, const CCharaDrawCl& look, const CFieldMapData& map, bool bHalf) {
  // In shade the fixed grey takes the place of the look's own colour rather than mixing with it.
  // The fade and the half alpha then multiply: a fade of 0.5 on a half-alpha actor leaves about a
  // quarter of the alpha.
  uint32_t dwColour = map.IsShadedAt(actor.GetWorldPos()) ? kShaded : look.m_dwColour;
  if (actor.m_fFade != 1.0f) dwColour = ScaleColorAlpha(dwColour, actor.m_fFade);
  if (bHalf) dwColour = ScaleColorAlpha(dwColour, 0.5f);
  return dwColour;
}

// The own actor, its party and its carry partner are seen through what
// hides them.
bool IsSilhouetted(const CActorCl& actor, const CActorCl* pOwn) {
  if (pOwn == nullptr) return false;
  // The test against party 0 keeps an own actor without a party from matching all others without
  // one.
  if (&actor == pOwn || (pOwn->m_dwPartyId != 0 && actor.m_dwPartyId == pOwn->m_dwPartyId)) return true;
  // The carrier and carried ids are looked at just while a carry role is set; with role 0 their
  // contents do not matter.
  return pOwn->GetCarryRole() != 0 &&
         (actor.m_qwUid == pOwn->m_qwCarrier || actor.m_qwUid == pOwn->m_qwCarried);
}

// The flag and motion tests come first, so the map is asked about the cell just for actors that
// could have a reflection at all.
bool IsReflected(const CActorCl& actor, const CFieldMapData& map) {
  if (!(actor.m_dwDispFlags & kDrawWantsReflection) || actor.m_nMotion == kMotionLying5 ||
      actor.m_nMotion == kMotionLying7 || actor.IsDown())
    return false;
  const POINT cell = map.WorldToCell(actor.GetWorldPos());
  return (map.GetCellAttr(cell.x, cell.y) & kCellReflects) != 0;
}

// The lists nest: the drawn actors are a part of the shown ones, and shadows, reflections and
// silhouettes are parts of the drawn ones. Each early return therefore decides how far an actor
// gets. One that is listed only, or has a fade of exactly 0, still gets its labels but no picture.
void Classify(CActorCl& actor, const CActorCl* pOwn, const CFieldMapData& map, t_FieldSceneActors& out) {
  const uint32_t dwFlags = actor.m_dwDispFlags;
  if (dwFlags & kDrawHidden) return;
  const bool bHalf = (dwFlags & kDrawHalfAlpha) != 0;
  if (bHalf && !(dwFlags & kDrawHalfShown)) return;
  out.shown.push_back(&actor);
  if ((dwFlags & kDrawListedOnly) || actor.m_fFade == 0.0f) return;
  out.drawn.push_back(&actor);
  const CCharaDrawCl* pLook = actor.GetLook();
  // An actor without a look stays in the drawn list with its colours unset. That is why the
  // character loop tests the look again, while the reflection loop, whose list is filled below
  // this line, need not.
  if (pLook == nullptr) return;
  actor.m_adwDrawColours[0] = DrawColour(actor, *pLook, map, bHalf);
  // The second colour carries the pointer's pulse; without the pointer mark it is the look's own.
  actor.m_adwDrawColours[1] = (dwFlags & kDrawPointer) ? out.dwHighlight : pLook->m_dwColour2;
  // A half-alpha actor casts no shadow, even when its viewer can see it.
  if ((dwFlags & kDrawWantsShadow) && !bHalf) out.shadows.push_back(&actor);
  if (IsReflected(actor, map)) out.reflections.push_back(&actor);
  if (out.bSilhouettes && IsSilhouetted(actor, pOwn)) out.silhouettes.push_back(&actor);
}

const t_FieldView& ViewOf(const CFloorCl& floor) {
  return floor.m_DrawCtx.m_FieldView;
}

// Gives 0 when the font is not there; the lines of one actor then all fall at the same height.
uint32_t LabelLineHeight() {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  qvk::CNFont* pFont =
      game != nullptr && game->m_pFontMan != nullptr ? game->m_pFontMan->GetFont(kLabelFont) : nullptr;
  return pFont != nullptr ? static_cast<uint32_t>(pFont->GetPixelHeight()) : 0;
}

// A line from a message table format and its arguments.
std::u16string FormatLine(const char16_t* pszFormat, ...) {
  // The format comes from the message table, so the arguments have to match the placeholders of
  // that text in number and type.
  char16_t line[kSysLineUnits];
  va_list args;
  va_start(args, pszFormat);
  FormatWText2048(line, pszFormat, args);
  va_end(args);
  return line;
}

// The title line an actor shows under its name when its status says so:
// its own title's text in its colour, or the worn title's name once its
// definition is here (asked for when missing).
struct t_TitleLine {
  // An empty text means no title line; the caller then adds nothing and the next line moves up.
  std::u16string text;
  uint32_t dwColour = kOpaqueWhite;
};

t_TitleLine TitleLineOf(const CActorCl& actor, CCharaTitleDataCl* pDefinitions) {
  const CCharaTitleStateCl* pTitles = actor.GetTitleData();
  const uint32_t dwId = pTitles != nullptr ? pTitles->Selected() : 0;
  if (dwId == 0 || !(actor.GetStatus().m_dwFlags2 & kStatus2ShowsTitle)) return {};
  // The personal title brings its own text, so it is handled before the definitions are needed. If
  // its data is missing, the text is empty and no line appears.
  if (dwId == CCharaTitleStateCl::kPersonalTitle) {
    const t_PersonalTitle* pPersonal = pTitles->GetPersonal();
    return {pPersonal != nullptr ? pPersonal->m_TextA : u"", kPersonalTitleColour};
  }
  if (pDefinitions == nullptr) return {};
  if (const t_CharaTitle* pTitle = pDefinitions->Find(dwId)) return {pTitle->m_Name, kOpaqueWhite};
  // The title is left out this time and asked for; as the labels are built anew each frame, the
  // line appears once Find has the definition, and until then the request is repeated.
  pDefinitions->Require(dwId);
  return {};
}

// The order of the tests is the priority: flags 0x101 give the hostile colour, 0x100 alone its own
// colour and 0 the plain monster colour. Any other bits, such as 0x10, fall through to the general
// name colour, which is also that of actors of another kind.
uint32_t NameColour(const CActorCl& actor) {
  if (actor.m_dwKind != CActorCl::KIND_NPC) return kNameColour;
  const uint32_t dwFlags = actor.GetMonsterFlags();
  return (dwFlags & kMonsterHostile)   ? kHostileName
         : (dwFlags & kMonsterFlag100) ? kFlag100Name
         : dwFlags == 0                ? kPlainMonsterName
                                       : kNameColour;
}

// One actor's lines, top down from its label height.
void QueueActorLabels(CTextEntryList& labels, const t_FieldView& view, const CActorCl& actor, bool bShot,
                      uint32_t dwLineHeight, CCharaTitleDataCl* pTitles) {
  const uint32_t dwFlags = actor.m_dwDispFlags;
  float pos[2] = {actor.m_fWorldX, actor.m_fWorldY};
  // Each gauge shown moves the label's anchor by 10, so both together move it by 20.
  if (dwFlags & kDrawGauge1) pos[1] += kGaugeRoom;
  if (dwFlags & kDrawGauge2) pos[1] += kGaugeRoom;
  int32_t nLine = static_cast<int32_t>(actor.m_fLabelHeight) + actor.m_nDrawOffsetY;
  const auto add = [&](const std::u16string& text, uint32_t dwColour, bool bInFront) {
    labels.AddFieldLabel(view, pos, nLine, text.c_str(), dwColour, bInFront, kLabelFont, true);
    nLine += static_cast<int32_t>(dwLineHeight);
  };
  const uint32_t dwStatus = actor.GetStatus().m_dwFlags;
  // The <GM> mark and the title belong to the name: what hides the name hides them as well, be it
  // a screenshot, the no-name flag or the name plate.
  if (!bShot && (dwFlags & (kDrawHasLabel | kDrawName)) && !(dwFlags & (kDrawNoName | kDrawNamePlate))) {
    const std::u16string name = actor.GetNameString();
    const uint32_t dwNameColour = NameColour(actor);
    if (!name.empty()) add(name, dwNameColour, true);
    if (dwStatus & kStatusGm) add(u"<GM>", dwNameColour, true);
    const t_TitleLine title = TitleLineOf(actor, pTitles);
    if (!title.text.empty()) add(title.text, title.dwColour, true);
  }
  // Stands outside the name's condition, so the rescue line appears in screenshots too and when
  // names are off.
  if (dwStatus & kStatusRescue) add(u"救援要請中", kOpaqueWhite, false);
  // FlagPass sets this flag on the own actor alone, and not during a screenshot, so no further
  // test is needed here.
  if (dwFlags & kDrawRestriction) {
    const std::u16string actions = BuildRestrictionText(actor.GetStatus().m_dwFlags2 & kStatus2Restricted);
    add(FormatLine(GetMsgText(kRestrictionMessage).c_str(), actions.c_str()), kOpaqueWhite, true);
  }
}

// The character at its place with the frame's colours, its alternate draw
// state mirrored.
void DrawCharacter(IDirect3DDevice9* pDevice, const t_FieldView& view, const CActorCl& actor,
                   float fDepthBias, uint32_t dwColour, uint32_t dwFlags) {
  // The actor must have a look, as it is used unchecked; both callers skip actors without one.
  const POINT offset{actor.m_nDrawOffsetX, actor.m_nDrawOffsetY};
  if (actor.m_dwDispFlags & kDrawAltState) dwFlags |= SPRANIM_MIRROR_H;
  actor.GetLook()->DrawField(pDevice, view, actor.GetWorldPos(), offset, fDepthBias, dwColour,
                             actor.m_adwDrawColours[1], actor.m_fScale, false, dwFlags);
}

// Drawing one character pushes the next one's fields out of the caches: the
// draw loops ask for them one actor ahead.
void FetchNext(const std::vector<CActorCl*>& actors, size_t i) {
  if (i + 1 < actors.size()) actors[i + 1]->FetchDrawFields();
}

// Draws every holder of the manager whose character is an actor of the floor.
template <class TManager>
void DrawBalloonsOf(IDirect3DDevice9* pDevice, const TManager* pManager, const CFloorCl& floor) {
  if (pManager == nullptr || floor.m_pActorList == nullptr) return;
  for (auto* pHolder : pManager->GetDrawOrder()) {
    // A holder with id 0, or one whose actor is not on this floor, is passed over. The search
    // covers the floor's whole actor list, so a balloon does not depend on its actor being in the
    // drawn list.
    const CActorCl* pActor = pHolder->GetId() != 0 ? floor.m_pActorList->Find(pHolder->GetId()) : nullptr;
    if (pActor == nullptr) continue;
    const qvk::CNVec2 head = FieldHeadPoint(*pActor, ViewOf(floor));
    // The lift is taken off in screen pixels after the zoom, so the gap above the head stays 10 at
    // any zoom.
    pHolder->Draw(pDevice, head.x, head.y - kBalloonLift, nullptr);
  }
}

}  // namespace

// Adds to the lists without emptying them, so they must arrive empty, with bSilhouettes already
// set. A floor without actors or map data leaves them as they are. The three steps over the actors
// must keep their order: FlagPass clears and sets, the pointer and target marks add to that, and
// Classify reads the result.
void CollectFieldSceneActors(CFloorCl& floor, const CMyCharaDataCl* pOwnData, bool bShot,
                             t_FieldSceneActors& out) {
  CActorListCl* pList = floor.m_pActorList.get();
  const CFieldMapData* pMap = floor.m_FieldMap ? floor.m_FieldMap->GetMapData() : nullptr;
  if (pList == nullptr || pMap == nullptr) return;
  const CFloorDrawCtx& draw = floor.m_DrawCtx;
  const qvk::CNVec2 centre = draw.m_ViewCentre;
  // Half the view plus the margin: a view 800 wide gives 400 + 128 = 528 to either side of the
  // centre.
  const float fHalfW = static_cast<float>(draw.m_rcView.right - draw.m_rcView.left) / 2.0f + kCollectMargin;
  const float fHalfH = static_cast<float>(draw.m_rcView.bottom - draw.m_rcView.top) / 2.0f + kCollectMargin;
  qvk::CNVec2 rcMin;
  qvk::CNVec2 rcMax;
  pMap->GetClampedRect(&rcMin, &rcMax, centre, fHalfW, fHalfH);
  pList->CollectDrawList(out.inView, centre, rcMin, rcMax);
  const CActorCl* pOwn = pList->GetOwnActor();
  const bool bNamesOn = IsNamesOn(pOwnData);
  for (CActorCl* pActor : out.inView) FlagPass(*pActor, pOwn, bNamesOn, bShot);
  MarkUnderPointer(*pList, floor, pOwnData);
  // Taken once per frame, so that all actors under the pointer pulse in step.
  out.dwHighlight = PointerHighlight(timeGetTime());
  // The own actor's target shows its name even when names are off, but is not highlighted unless
  // the pointer is on it too.
  CActorCl* pTarget = pOwn != nullptr ? pOwn->GetTargetActor() : nullptr;
  if (pTarget != nullptr && !(pTarget->m_dwDispFlags & kDrawNoFlagPass))
    pTarget->m_dwDispFlags |= NameBits(*pTarget);
  for (CActorCl* pActor : out.inView) Classify(*pActor, pOwn, *pMap, out);
}

// Upside down about the anchor below the feet, each cell at its own depth;
// a character without depth writes, or at half alpha, keeps its paler
// pixels as it does when drawn upright.
void DrawFieldReflections(IDirect3DDevice9* pDevice, const CFloorCl& floor,
                          const t_FieldSceneActors& actors) {
  for (const CActorCl* pActor : actors.reflections) {
    const bool bNoDepth = (pActor->m_dwDispFlags & kDrawNoDepthWrite) != 0;
    const bool bSoft = bNoDepth || (pActor->m_dwDispFlags & kDrawHalfAlpha) != 0;
    // The states are changed just for the actors that need it and put back below, so the next one
    // starts again from those of the solid layer: alpha reference 0x80 and depth writes on.
    if (bSoft) qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 8);
    if (bNoDepth) qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
    // The draw offset counts in screen direction, downwards, and the world's y runs the other way,
    // so it is subtracted here, while FieldHeadPoint adds it after the change to screen
    // coordinates.
    const qvk::CNVec2 anchor{pActor->m_fWorldX + static_cast<float>(pActor->m_nDrawOffsetX),
                             pActor->m_fWorldY - static_cast<float>(pActor->m_nDrawOffsetY) +
                                 static_cast<float>(pActor->GetReflectionOffset())};
    const t_FieldView& view = ViewOf(floor);
    // The reflection has one fixed colour; the actor's colours for this frame, and with them its
    // shade, fade and highlight, are not used.
    pActor->GetLook()->DrawFieldMirrored(pDevice, view, anchor, view.DepthAt(view.ScreenY(anchor.y), 0.0f),
                                         kReflectionColour, 0, pActor->m_fScale, true);
    if (bSoft) qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
    if (bNoDepth) qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  }
}

// Without a shadow drawer the whole step is left out. The actor's fade is handed on with each
// shadow, so that the two can fade together.
void DrawFieldShadows(IDirect3DDevice9* pDevice, const CFloorCl& floor, CCharaShadow* pShadow,
                      const t_FieldSceneActors& actors) {
  if (pShadow == nullptr) return;
  for (size_t i = 0; i < actors.shadows.size(); ++i) {
    FetchNext(actors.shadows, i);
    const CActorCl* pActor = actors.shadows[i];
    // Tested here and not in Classify, so an actor in this motion is in the shadow list but gets
    // no shadow.
    if (pActor->m_nMotion == kMotionNoShadow) continue;
    const float pos[2] = {pActor->m_fWorldX, pActor->m_fWorldY};
    pShadow->Draw(pDevice, ViewOf(floor), pos, pActor->m_fFade, kShadowKind);
  }
}

void DrawFieldCharacters(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors) {
  for (size_t i = 0; i < actors.drawn.size(); ++i) {
    FetchNext(actors.drawn, i);
    const CActorCl* pActor = actors.drawn[i];
    if (pActor->GetLook() == nullptr) continue;
    // Set again for each character, so that none depends on the states the drawing of the one
    // before it left behind.
    qvk::NDxSetBlendMode(pDevice, 0);
    qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
    const bool bNoDepth = (pActor->m_dwDispFlags & kDrawNoDepthWrite) != 0;
    qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, bNoDepth ? FALSE : TRUE);
    DrawCharacter(pDevice, ViewOf(floor), *pActor, 0.0f, pActor->m_adwDrawColours[0], 0);
  }
  // The last character may have switched depth writes off; the effects and name lines that follow
  // on this layer would otherwise inherit that.
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
}

// Goes through the shown actors, not just the drawn ones, so an actor without a picture can still
// have labels. Nothing is drawn here: the lines wait in the floor's text entries until the tint
// has been laid. The font height is looked up once for all actors.
void QueueFieldLabels(CFloorCl& floor, const t_FieldSceneActors& actors, bool bShot) {
  const uint32_t dwLineHeight = LabelLineHeight();
  const CGameContextCl* pContext = GetGameContext();
  CCharaTitleDataCl* pTitles = pContext != nullptr ? pContext->m_pCharaTitles : nullptr;
  for (const CActorCl* pActor : actors.shown)
    QueueActorLabels(floor.m_DrawCtx.m_TextEntries, ViewOf(floor), *pActor, bShot, dwLineHeight, pTitles);
}

// First the character's shape into the depth alone, behind it; then its
// colours where that shape is, whatever was in front, at half alpha.
void DrawFieldSilhouettes(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors,
                          bool bColourMask) {
  // The last layer starts without depth writes, but the method below needs them: the first pass
  // works by what it writes into the depth.
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 8);
  qvk::NDxSetBlendMode(pDevice, 0);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  constexpr DWORD kAllChannels = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                 D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;
  for (const CActorCl* pActor : actors.silhouettes) {
    if (pActor->GetLook() == nullptr) continue;
    // With ALWAYS the shape replaces the depth of whatever stands in front of the character, which
    // is what lets the second pass show through it.
    qvk::NDxSetRenderState(pDevice, D3DRS_ZFUNC, D3DCMP_ALWAYS);
    // On a device that cannot mask the colours this is skipped, and the first pass then paints its
    // colours as well.
    if (bColourMask) qvk::NDxSetRenderState(pDevice, D3DRS_COLORWRITEENABLE, 0);
    DrawCharacter(pDevice, ViewOf(floor), *pActor, kSilhouetteDepth, pActor->m_adwDrawColours[0], 0);
    qvk::NDxSetRenderState(pDevice, D3DRS_COLORWRITEENABLE, kAllChannels);
    // The colour pass has no depth bias, so it lies nearer than the shape just written and passes
    // LESS there. As it writes depth too, a second part at the same depth is refused, and the
    // half-alpha colour is not laid twice on that pixel.
    qvk::NDxSetRenderState(pDevice, D3DRS_ZFUNC, D3DCMP_LESS);
    DrawCharacter(pDevice, ViewOf(floor), *pActor, 0.0f, ScaleColorAlpha(pActor->m_adwDrawColours[0], 0.5f),
                  SPRANIM_PARTS_BACKWARDS);
  }
  // Leaves the states the rest of the last layer is drawn with. Resetting the depth comparison
  // matters most: neither SetFieldBaseStates nor SetFieldLayerStates sets it, so LESS would carry
  // over into the next frame's floor.
  qvk::NDxSetBlendMode(pDevice, 0);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 8);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}

// The foot position is changed to screen coordinates first; the draw offset and the anchor are
// pixels of the unzoomed picture and are scaled on their own. At zoom 2, offsets that add up to
// -40 put the point 80 pixels above the foot.
qvk::CNVec2 FieldHeadPoint(const CActorCl& actor, const t_FieldView& view) {
  const POINT head = actor.GetBalloonAnchor();
  return {view.ScreenX(actor.m_fWorldX) + static_cast<float>(actor.m_nDrawOffsetX + head.x) * view.m_fZoom,
          view.ScreenY(actor.m_fWorldY) + static_cast<float>(actor.m_nDrawOffsetY + head.y) * view.m_fZoom};
}

// A grey pulse that repeats every 768 ms: dark for 256 ms, rising for 256, falling for 256. At t =
// 384 the value is (384 - 256) / 2 = 64, giving 0x00404040; it peaks with 128 at t = 512 and is
// back at 0 by 767. The alpha byte stays 0.
uint32_t PointerHighlight(uint32_t dwNow) {
  const uint32_t t = dwNow % 768;
  const uint32_t v = t < 256 ? 0 : t < 512 ? (t - 256) / 2 : (768 - t) / 2;
  return v << 16 | v << 8 | v;
}

// Icons hang on the drawn actors and appear in screenshots too; the balloons are left out of
// those. Speech balloons come first, so message balloons lie over them where they meet.
void DrawFieldOverheads(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors,
                        bool bShot) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr) return;
  if (const CEmotionIconManager* pIcons = pContext->m_pEmotionIcons) {
    for (const CActorCl* pActor : actors.drawn) {
      CEmotionIcon* pIcon = pIcons->Find(pActor->m_qwUid);
      if (pIcon == nullptr) continue;
      const qvk::CNVec2 head = FieldHeadPoint(*pActor, ViewOf(floor));
      const float pos[2] = {head.x, head.y};
      pIcon->Draw(pDevice, pos, ViewOf(floor).m_fZoom);
    }
  }
  if (bShot) return;
  DrawBalloonsOf(pDevice, pContext->m_pSpeechBalloons, floor);
  DrawBalloonsOf(pDevice, pContext->m_pMsgBalloons, floor);
}
