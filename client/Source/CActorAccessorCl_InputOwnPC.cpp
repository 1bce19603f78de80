/*
 * Turns one frame of mouse and play-key state into what the own character does: zoom, cursor,
 * clicks, walking, targets, motions and view offset. Update builds a short-lived COwnInputFrame
 * and runs it once. ReadMouse has to come first, because the later steps use the wheel, actor
 * list, field view and world point it stores. Whatever must last beyond the frame, such as the
 * zoom, the mouse point and the walk flags, lives in CMyCharaDataCl. Locked input stops clicks,
 * walking, target and motion keys, while zoom, cursor, names and view keys go on working.
 */
#include "CActorAccessorCl_InputOwnPC.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CFieldMapData.h"
#include "CGameContextCl.h"
#include "Event/CEventSkitManagerCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "CUIRequestCl.h"
#include "KeyMapperDefs.h"
#include "Social/CPartyManagerCl.h"
#include "NetRequestSenders.h"
#include "PlayKeyState.h"
#include "Ui/CGWUIManager.h"

#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <win32.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Play-key actions of key mapper 2.
enum : uint16_t {
  kKeyWalk = 0,  // also checks the character clicked
  kKeyCheck = 1,
  kKeyCtrl = 3,
  kKeyShift = 4,
  kKeyZoomReset = 10,
  kKeyZoomIn = 11,
  kKeyZoomOut = 12,
  kKeyShowNames = 14,
  kKeyTurn = 15,
  kKeyTargetNone = 16,
  kKeyTargetNext = 17,
  kKeyTargetPrev = 18,
  kKeyTargetSelf = 19,
  // TargetKeys adds 0 to 2 to this id, so the three member keys must stay consecutive.
  kKeyTargetMember1 = 20,  // 21 and 22 the second and third member
  kKeySit = 47,
  kKeySleep = 48,
  kKeyHideCharas = 49,
  kKeyViewLeft = 73,
  kKeyViewRight = 74,
  kKeyViewUp = 75,
  kKeyViewDown = 76,
};
// Cursor ids.
enum : int32_t { kCursorTalk = 9, kCursorShop = 8, kCursorGate = 11 };
// Player options.
enum : uint32_t { kOptHideCharas = 14, kOptNameOn = 15 };

// IsInputLocked applies this mask to the own actor's server flags and also to the state word of an
// actor it carries.
constexpr uint32_t kLockedServerFlags = 0x1u | 0x2u | 0x8u;
constexpr uint32_t kLockedStatusFlags2 = 1u << 17 | 1u << 25;

// The accessor words are plain 32-bit integers; floats are kept in them by bit pattern, so a word
// written by SetWordF must be read back through this function.
float WordF(const CMyCharaDataCl& data, size_t nWord) {
  return std::bit_cast<float>(data.m_adwAccessor[nWord]);
}
void SetWordF(CMyCharaDataCl& data, size_t nWord, float f) {
  data.m_adwAccessor[nWord] = std::bit_cast<uint32_t>(f);
}

// One frame's input and what it acts on.
class COwnInputFrame {
 public:
  COwnInputFrame(CActorCl& own, CGameContextCl& context, CMyCharaDataCl& data, const qvk::CNKeyMapper& keys)
      : m_Own(own), m_Context(context), m_Data(data), m_Keys(keys) {}

  void Run();

 private:
  bool Pressed(uint16_t wKey) const { return KeyPressed(m_Keys, wKey); }
  bool Held(uint16_t wKey) const { return KeyHeld(m_Keys, wKey); }

  void ReadMouse();
  void Zoom();
  void SetCursor();
  void Click();
  void ClickToCheck();
  void ClickToWalk();
  void Turn();
  void WalkWhileHeld();
  // A walk to the mouse point when one is due.
  void WalkToMouse();
  bool IsWalkBlocked() const;
  bool SkipSkitText();
  void TargetKeys();
  void MotionKeys();
  void ViewKeys();
  // The characters under the mouse (never the own one).
  bool Pick(bool bNoTargetCheck, bool bPlayersOnly, bool bExcludeOwn);
  void SendCheck(const CActorCl& checked, uint8_t byF1, uint8_t byF2);
  // The actor choice menu of the characters picked.
  void OpenPickMenu();

  CActorCl& m_Own;
  CGameContextCl& m_Context;
  CMyCharaDataCl& m_Data;
  const qvk::CNKeyMapper& m_Keys;
  // Stays null when ReadMouse finds no usable key map state, so users have to test it.
  CActorListCl* m_pList = nullptr;
  const t_FieldView* m_pView = nullptr;
  // Holds a real point only when m_pView is set; otherwise it keeps its default.
  qvk::CNVec2 m_Mouse;  // world point
  int32_t m_nWheel = 0;
  bool m_bInView = false;
  bool m_bInClient = false;
  // Every Pick empties and refills this, so the result of one pick does not outlive the next.
  std::vector<CActorCl*> m_Picked;
};

bool COwnInputFrame::SkipSkitText() {
  return m_Context.m_pSkitManager != nullptr && m_Context.m_pSkitManager->SkipTextOnInput();
}

void COwnInputFrame::Run() {
  ReadMouse();
  // The click test that follows does not look at the lock, so a pending question or a skit can be
  // answered while input is locked.
  const bool bLocked = CActorAccessorCl_InputOwnPC::IsInputLocked(m_Own, m_Data);
  // The click answers the server's pending question (213) or closes the
  // skit's balloons, and nothing else.
  if (Pressed(kKeyWalk) && (AnswerPendingSelect() || SkipSkitText())) return;
  Zoom();
  SetCursor();
  if (!bLocked) {
    // Click goes before WalkWhileHeld because it sets the walk flags that WalkToMouse reads, which
    // lets a walk start in the frame of the press.
    Click();
    WalkWhileHeld();
    TargetKeys();
    MotionKeys();
  }
  const auto* pOptions = m_Context.m_pPlayerOption;
  const bool bNames = Pressed(kKeyShowNames) || (pOptions != nullptr && pOptions->GetInt(kOptNameOn) == 1);
  m_Data.m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_SHOW_NAMES] = bNames ? 1 : 0;
  ViewKeys();
}

void COwnInputFrame::ReadMouse() {
  const qvk::CNKeyMapManager* pInput = m_Keys.GetKeyMapManager();
  // On this exit the wheel stays 0 and the list and view stay null, so the frame goes on with key
  // input but picks nobody.
  if (pInput == nullptr || pInput->GetKeyMapStateID() < 0) return;
  const qvk::NMouseState& mouse = pInput->GetCurrentState().m_MouseState;
  // Read before the field view is looked up, so the wheel zooms even when there is no view.
  m_nWheel = mouse.wheel;
  m_pList = m_Own.GetList();
  const CFloorCl* pFloor =
      m_Context.m_pFloorManager != nullptr ? m_Context.m_pFloorManager->FindFloor(m_Own.m_dwFloorId) : nullptr;
  // A zoom that is not positive counts as no view, because the conversion below divides by it.
  m_pView = pFloor != nullptr && pFloor->m_DrawCtx.m_FieldView.m_fZoom > 0.0f ? &pFloor->m_DrawCtx.m_FieldView
                                                                              : nullptr;
  // Without a field view the mouse points at nothing on the field.
  if (m_pView == nullptr) return;
  m_bInClient = pInput->IsMouseInClient(true);
  m_bInView = m_bInClient && mouse.x >= m_Data.m_nViewX && mouse.x < m_Data.m_nViewX + m_Data.m_nViewWidth &&
              mouse.y >= m_Data.m_nViewY && mouse.y < m_Data.m_nViewY + m_Data.m_nViewHeight;
  // Undoes the view transform: take off the screen origin, divide by the zoom, add the scroll.
  // Mouse x 500 with origin 400, zoom 2 and scroll 1000 gives world x 1050.
  m_Mouse = {(static_cast<float>(mouse.x) - m_pView->m_nOriginX) / m_pView->m_fZoom + m_pView->m_fScrollX,
             (static_cast<float>(mouse.y) - m_pView->m_nOriginY) / m_pView->m_fZoom + m_pView->m_fScrollY};
  SetWordF(m_Data, CActorAccessorCl_InputOwnPC::WORD_MOUSE_X, m_Mouse.x);
  SetWordF(m_Data, CActorAccessorCl_InputOwnPC::WORD_MOUSE_Y, m_Mouse.y);
}

void COwnInputFrame::Zoom() {
  using Input = CActorAccessorCl_InputOwnPC;
  float fZoom = Input::GetZoom(m_Data);
  // The wheel goes before the zoom keys, and a frame moves the zoom by one step at most, however
  // far the wheel turned.
  if (m_nWheel >= WHEEL_DELTA)
    fZoom -= Input::kZoomStep;
  else if (m_nWheel <= -WHEEL_DELTA)
    fZoom += Input::kZoomStep;
  else if (Pressed(kKeyZoomIn))
    fZoom += Input::kZoomStep;
  else if (Pressed(kKeyZoomOut))
    fZoom -= Input::kZoomStep;
  // The reset key overrides a step made in the same frame, and the clamp brings any stored value
  // back into range.
  if (Pressed(kKeyZoomReset)) fZoom = Input::kZoomMin;
  SetWordF(m_Data, Input::WORD_ZOOM, std::clamp(fZoom, Input::kZoomMin, Input::kZoomMax));
}

// PickAt takes its last two flags in the opposite order to this method, with bExcludeOwn before
// bPlayersOnly. Without a list or a view nothing is picked.
bool COwnInputFrame::Pick(bool bNoTargetCheck, bool bPlayersOnly, bool bExcludeOwn) {
  m_Picked.clear();
  return m_pList != nullptr && m_pView != nullptr &&
         m_pList->PickAt(m_Picked, m_Mouse, *m_pView, bNoTargetCheck, bExcludeOwn, bPlayersOnly);
}

void COwnInputFrame::SetCursor() {
  // The cursor is set back each time, so it returns to normal as soon as the mouse leaves a
  // character.
  m_Context.m_nCursorId = CGameContextCl::kCursorNormal;
  if (!m_bInClient || !Pick(true, false, true)) return;
  // Taking the front element relies on a true result from PickAt meaning at least one actor.
  const CActorCl& actor = *m_Picked.front();
  if (actor.m_dwKind != CActorCl::KIND_NPC) return;
  // The order sets the priority: an actor with several of these flags shows talk before shop and
  // shop before gate.
  if ((actor.m_dwFlagB & 1u << 6) != 0)
    m_Context.m_nCursorId = kCursorTalk;
  else if ((actor.m_dwFlagB & 1u << 1) != 0)
    m_Context.m_nCursorId = kCursorShop;
  else if ((actor.m_dwFlagB & 1u << 8) != 0)
    m_Context.m_nCursorId = kCursorGate;
}

void COwnInputFrame::SendCheck(const CActorCl& checked, uint8_t byF1, uint8_t byF2) {
  // While the request slot is in use, further checks are dropped, not queued.
  if (m_Data.m_ActorCheckReq.GetPtr() != nullptr) return;
  const uint32_t adwCell[2] = {static_cast<uint32_t>(checked.m_nCellX), static_cast<uint32_t>(checked.m_nCellY)};
  NetSendActorCheckReq(checked.m_qwUid, adwCell, &m_Data.m_ActorCheckReq, 0, byF1, byF2);
}

void COwnInputFrame::Click() {
  // At most one click action runs per frame. If the turn key is held but the actor is moving or
  // being carried, the press falls through to the branches below and can become a walk.
  if (Held(kKeyTurn) && Pressed(kKeyWalk) && m_bInView && !m_Own.IsMoving() && m_Own.GetCarryRole() != 2)
    Turn();
  else if (Pressed(kKeyCheck) && m_bInClient)
    ClickToCheck();
  else if (Pressed(kKeyWalk) && m_bInClient)
    ClickToWalk();
}

void COwnInputFrame::Turn() {
  // The same direction is set locally and sent to the server, so the actor turns without waiting
  // for a reply.
  const int32_t nDir = m_Own.GetDirToPoint(m_Mouse);
  m_Own.SetDir(nDir, false);
  NetSendActorDir(m_Own.m_qwUid, static_cast<uint32_t>(nDir));
}

void COwnInputFrame::ClickToCheck() {
  if (!Pick(false, true, false)) return;
  if (m_Picked.size() == 1)
    SendCheck(*m_Picked.front(), 1, 0);
  else
    OpenPickMenu();
}

void COwnInputFrame::OpenPickMenu() {
  if (m_Context.m_pUIManager != nullptr) m_Context.m_pUIManager->OpenActorPickMenu(m_Picked);
}

void COwnInputFrame::ClickToWalk() {
  m_Data.m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_PRESS_TIME] = timeGetTime();
  // Arms a single walk, which WalkToMouse carries out later in the frame; a click on exactly one
  // character takes it back below.
  if (m_bInView) m_Data.m_dwWalkClick = 1;
  const bool bMoveOnly = Held(kKeyCtrl) && Held(kKeyShift);
  const bool bKeepMoving = Held(kKeyCtrl) && !Held(kKeyShift);
  // With the check key, or Ctrl without Shift, the actor keeps following the mouse and characters
  // under it are ignored. Ctrl with Shift also ignores them but makes a plain single walk.
  if (Held(kKeyCheck) || bKeepMoving) {
    m_Data.m_byWalkHeld = 1;
    return;
  }
  if (bMoveOnly) {
    m_Data.m_byWalkHeld = 0;
    return;
  }
  if (!Pick(false, false, false)) {
    m_Data.m_byWalkHeld = 0;
    return;
  }
  if (m_Picked.size() != 1) {
    OpenPickMenu();
    return;
  }
  m_Data.m_dwWalkClick = 0;
  // The character is checked only when it is already the target; a click on another one sends no
  // check from here.
  if (m_Picked.front()->m_qwUid == m_Own.m_qwTargetUid) SendCheck(*m_Picked.front(), 0, 1);
}

bool COwnInputFrame::IsWalkBlocked() const {
  // This branch also shows a message, so calling the method is not a silent query.
  if (IsOwnMoveRestricted()) {
    PutMoveRestrictedMsg();
    return true;
  }
  return m_Data.m_dwZoneChange != 0 || m_Own.IsInBattle() || m_Own.GetCarryRole() == 2 ||
         m_Own.m_nFollowState != 0 || m_Own.IsDown() || m_Data.m_nPendingChoiceId != 0 ||
         m_Own.IsCarryPartnerMissing() || m_Own.m_byServerFlagByte == 0;
}

void COwnInputFrame::WalkWhileHeld() {
  const bool bHeld = Held(kKeyWalk) && m_bInView;
  if (bHeld) WalkToMouse();
  // Evaluated after WalkToMouse, so a walk that has begun in this frame already counts.
  m_Data.m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_HOLD_MOTION] = bHeld && m_Own.IsMoving() ? 1 : 0;
}

void COwnInputFrame::WalkToMouse() {
  if (m_pList == nullptr || m_pList->GetFieldMap() == nullptr) return;
  const uint32_t dwNow = timeGetTime();
  bool bRepeat = false;
  bool bDue = false;
  // In held mode a walk is due on the press and then at every repeat interval, even while moving.
  // Otherwise it is due only when the actor stands still, and since the click flag is not cleared
  // here, it falls due again after each stop while the key is down.
  if (m_Data.m_byWalkHeld != 0) {
    bRepeat = !Pressed(kKeyWalk);
    // The unsigned difference stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32 ms.
    bDue = !bRepeat || dwNow - m_Data.m_dwWalkRepeatTime >= CActorAccessorCl_InputOwnPC::kRepeatMs;
  } else {
    bDue = m_Data.m_dwWalkClick != 0 && !m_Own.IsMoving();
  }
  // The due test comes first so that the message from IsWalkBlocked appears only for an actual
  // attempt and not on every frame the key is held.
  if (!bDue || IsWalkBlocked() || m_Own.IsMoveRequestOutstanding()) return;
  // Stamped only once the attempt has passed the tests, so a refused repeat is tried again on the
  // next frame.
  m_Data.m_dwWalkRepeatTime = dwNow;
  m_Own.MoveTo(m_pList->GetFieldMap()->WorldToLattice(m_Mouse), false, bRepeat, true);
}

void COwnInputFrame::TargetKeys() {
  // Starts from the present target, so when no key is pressed, or the party returns 0 for a
  // member, the comparison at the end finds no change and nothing is sent.
  uint64_t qwTarget = m_Own.m_qwTargetUid;
  if (Pressed(kKeyTargetNext) || Pressed(kKeyTargetPrev)) {
    if (m_pList != nullptr)
      qwTarget = m_pList->NextTargetInView(qwTarget, Pressed(kKeyTargetPrev),
                                           static_cast<float>(m_Data.m_nViewWidth),
                                           static_cast<float>(m_Data.m_nViewHeight));
  } else if (Pressed(kKeyTargetNone)) {
    qwTarget = 0;
  } else if (Pressed(kKeyTargetSelf)) {
    qwTarget = m_Own.m_qwUid;
  } else if (m_Context.m_pParty != nullptr) {
    // The party's first, second and third member other than the own character.
    for (int n = 1; n <= 3; ++n)
      if (Pressed(static_cast<uint16_t>(kKeyTargetMember1 + n - 1)))
        if (const uint64_t qwMember = m_Context.m_pParty->GetOtherMemberId(m_Own.m_dwPartyId, m_Own.m_qwUid, n))
          qwTarget = qwMember;
  }
  if (qwTarget == m_Own.m_qwTargetUid) return;
  m_Own.m_qwTargetUid = qwTarget;
  NetSendTarget(0, qwTarget, u"");
}

void COwnInputFrame::MotionKeys() {
  constexpr uint32_t kSitMotion = 6, kSleepMotion = 7;
  if (!m_Own.CanAct()) return;
  // Sitting and sleeping are only requested from the server; unlike Turn, nothing changes on the
  // actor here.
  if (Pressed(kKeySit))
    NetSendMotionReq(m_Own.m_qwUid, kSitMotion, 0);
  else if (Pressed(kKeySleep))
    NetSendMotionReq(m_Own.m_qwUid, kSleepMotion, 0);
}

void COwnInputFrame::ViewKeys() {
  constexpr int32_t kStep = CActorAccessorCl_InputOwnPC::kViewStep;
  // Opposite keys pressed together cancel out, and a zero offset skips the clamp and the HUD
  // update.
  const int32_t dx = (Pressed(kKeyViewRight) ? kStep : 0) - (Pressed(kKeyViewLeft) ? kStep : 0);
  const int32_t dy = (Pressed(kKeyViewDown) ? kStep : 0) - (Pressed(kKeyViewUp) ? kStep : 0);
  if (dx != 0 || dy != 0) {
    m_Data.m_nViewX += dx;
    m_Data.m_nViewY += dy;
    // Clamped before the HUD update, so the HUD is not placed by an offset outside the limits.
    m_Data.ClampViewOffset();
    if (m_Context.m_pUIManager != nullptr) m_Context.m_pUIManager->UpdateOwnCharaHud();
  }
  if (Pressed(kKeyHideCharas) && m_Context.m_pPlayerOption != nullptr) {
    m_Context.m_pPlayerOption->Toggle(kOptHideCharas);
    // The options' page shows the switch as the key left it.
    if (m_Context.m_pUIManager != nullptr) m_Context.m_pUIManager->RefreshOptionPages();
  }
}

}  // namespace

float CActorAccessorCl_InputOwnPC::GetZoom(const CMyCharaDataCl& data) {
  return WordF(data, WORD_ZOOM);
}

// When ReadMouse finds no field view it leaves these words alone, so this returns the last point
// that was stored.
qvk::CNVec2 CActorAccessorCl_InputOwnPC::GetMouseWorldPos(const CMyCharaDataCl& data) {
  return {WordF(data, WORD_MOUSE_X), WordF(data, WORD_MOUSE_Y)};
}

bool CActorAccessorCl_InputOwnPC::IsMotionHeld(const CMyCharaDataCl& data) {
  return data.m_adwAccessor[WORD_HOLD_MOTION] != 0;
}

bool CActorAccessorCl_InputOwnPC::IsInputLocked(const CActorCl& own, const CMyCharaDataCl& data) {
  if (data.m_abyBattleInput[CMyCharaDataCl::INPUT_BLOCKED] != 0 || (own.m_dwServerFlags & kLockedServerFlags) != 0 ||
      (own.GetStatus().m_dwFlags2 & kLockedStatusFlags2) != 0)
    return true;
  const CActorListCl* pList = own.GetList();
  // Only a carrying actor looks further: a lock on the carried actor locks the carrier too, and
  // one that is not in the list locks nothing.
  const CActorCl* pCarried =
      own.GetCarryRole() == 1 && pList != nullptr ? pList->Find(own.m_qwCarried) : nullptr;
  return pCarried != nullptr && ((pCarried->m_dwStateWord & kLockedServerFlags) != 0 ||
                                 (pCarried->GetStatus().m_dwFlags2 & kLockedStatusFlags2) != 0);
}

int32_t CActorAccessorCl_InputOwnPC::Update(CActorCl* pActor, void*) {
  if (pActor == nullptr || pActor->m_byOwn == 0) return -1;
  CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pData = pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
  const qvk::CNKeyMapper* pKeys = pContext != nullptr && pContext->m_pKeyMapperMan != nullptr
                                      ? pContext->m_pKeyMapperMan->GetKeyMapper(kKeyMapperPlay)
                                      : nullptr;
  // Missing data or keys give 0, the same as a finished frame; -1 is kept for an actor that is
  // null or not the own one.
  if (pData == nullptr || pKeys == nullptr) return 0;
  COwnInputFrame(*pActor, *pContext, *pData, *pKeys).Run();
  return 0;
}
