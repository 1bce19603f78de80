/*
 * Turns one frame of mouse and play-key state into battle requests, marker data and camera moves
 * for the own actor. Update checks that actor, data, battle and key mapper are there, then builds
 * a CBattleInputFrame for that frame alone; the repeat count, drag flag and drag x outlive it in
 * the accessor and go in by reference. Run reads the mouse first, because drag, pick, click and
 * camera all work from that one reading. Walks, attacks and targets are only sent from here, so
 * the actor's own target and action do not change in this code.
 */
#include "Battle/CBtlActorAccessorCl_InputOwnPC.h"

#include "Battle/CBattleActionCl.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "KeyMapperDefs.h"
#include "NetRequestSenders.h"
#include "PlayKeyState.h"
#include "Social/CPartyManagerCl.h"
#include "Ui/CGWUIManager.h"

#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>

#include <algorithm>
#include <vector>

namespace {

// The number of keys from kKeyTargetMember1 on that PartyKeyTarget tests.
constexpr int kPartyKeys = 3;

// Play-key actions of key mapper 2 in a battle.
enum : uint16_t {
  kKeyClick = 0,
  kKeyDrag = 1,
  kKeyManualEnd = 10,
  kKeyShowAll = 14,
  kKeyNoGround = 15,
  kKeyTargetNone = 16,
  kKeyTargetNext = 17,
  kKeyTargetPrev = 18,
  kKeyTargetSelf = 19,
  kKeyTargetMember1 = 20,  // 21 and 22: the second and third member
  kKeyItem = 26,
  kKeyPanLeft = 50,
  kKeyPanRight = 51,
  kKeyViewLeft = 73,
  kKeyViewRight = 74,
  kKeyViewUp = 75,
  kKeyViewDown = 76,
};

// Holds references and one frame's readings, so it must not outlive the Update call that builds
// it. Run sets at most one of m_pCandidate and m_bGround: the pointer is on an actor, on the
// ground or on neither.
class CBattleInputFrame {
 public:
  CBattleInputFrame(CBtlActorCl& own, CBattleInstanceCl& battle, CMyCharaDataCl& data, const qvk::CNKeyMapper& keys)
      : m_Own(own), m_Battle(battle), m_Data(data), m_Keys(keys) {}

  void Run(int32_t& nRepeat, bool& bDragging, int32_t& nDragX);

 private:
  bool Pressed(uint16_t wKey) const { return KeyPressed(m_Keys, wKey); }
  bool Held(uint16_t wKey) const { return KeyHeld(m_Keys, wKey); }
  void ReadMouse();
  void Walk();
  void Click(int32_t nRepeat);
  void TargetKeys();
  // Keys 20 to 22: the own party's first to third other member; no member, no change.
  uint64_t PartyKeyTarget(uint64_t qwTarget) const;
  void ScrollKeys();
  // The player's zoom and pan; the pose goes back to the camera with the
  // focus on the own actor and its target.
  void CameraKeys(bool bDragging, int32_t& nDragX);

  CBtlActorCl& m_Own;
  CBattleInstanceCl& m_Battle;
  CMyCharaDataCl& m_Data;
  const qvk::CNKeyMapper& m_Keys;
  int32_t m_nMouseX = 0;
  int32_t m_nWheel = 0;
  qvk::CNVec2 m_Field;
  bool m_bInClient = false;
  bool m_bInView = false;
  bool m_bGround = false;
  CBtlActorCl* m_pCandidate = nullptr;
};

// Without a key map manager or a valid state id the members keep their defaults: the pointer
// counts as outside client and view, so Run neither picks nor clicks.
void CBattleInputFrame::ReadMouse() {
  const qvk::CNKeyMapManager* pInput = m_Keys.GetKeyMapManager();
  if (pInput == nullptr || pInput->GetKeyMapStateID() < 0) return;
  const qvk::NMouseState& mouse = pInput->GetCurrentState().m_MouseState;
  const int32_t* v = m_Battle.m_anView;
  m_nMouseX = mouse.x;
  m_nWheel = mouse.wheel;
  m_bInClient = pInput->IsMouseInClient(true);
  // Left and top belong to the view, right and bottom do not: left 100 and width 800 take x 100 to
  // 899. A view without width or height holds no point.
  m_bInView = v[2] > 0 && v[3] > 0 && mouse.x >= v[0] && mouse.x < v[0] + v[2] && mouse.y >= v[1] &&
              mouse.y < v[1] + v[3];
  m_Field = m_Battle.ScreenToField(mouse.x, mouse.y);
}

void CBattleInputFrame::Run(int32_t& nRepeat, bool& bDragging, int32_t& nDragX) {
  ReadMouse();
  // A drag starts only inside the view but goes on outside it until the button is up. Taking the
  // present x as its origin makes the first pan 0 instead of a jump.
  if (!bDragging && m_bInView && Pressed(kKeyDrag)) {
    bDragging = true;
    nDragX = m_nMouseX;
  }
  if (!Held(kKeyDrag)) bDragging = false;
  if (CGameContextCl* pContext = GetGameContext()) pContext->m_nCursorId = CGameContextCl::kCursorNormal;
  if (m_bInClient && m_bInView) {
    std::vector<CBtlActorCl*> picked;
    // An actor under the pointer wins over the ground, and the held no-ground key turns the ground
    // off without stopping picks.
    if (m_Own.GetManager()->Pick(picked, m_Field, true))
      m_pCandidate = picked.front();
    else
      m_bGround = !Held(kKeyNoGround);
  }
  m_Data.m_byBattleMarker = m_bGround ? 1 : 0;
  if (m_bGround) m_Data.m_fBattleMarkerX = m_Field.x;
  // While the actor walks, the marker's x is the walk's end and replaces the pointer's x set just
  // above.
  if (m_Own.GetAction()->GetMode() == CBattleAction::kWalking) m_Data.m_fBattleMarkerX = m_Own.GetAction()->GetTarget().x;
  // Click has to see the count left by the previous frame, so it runs before nRepeat moves on.
  if (m_bInClient && m_bInView && !bDragging) Click(nRepeat);
  if (!Held(kKeyClick) && !bDragging) m_Data.m_byBattleWalking = 0;
  // The press frame clicks with 0 and leaves 1; 24 frames later 24 + 1 is no longer below 25, so
  // the count returns to 0 and the 25th frame after the press walks again. Release or drag also
  // sets it to 0.
  nRepeat = Held(kKeyClick) && !bDragging && nRepeat + 1 < CBtlActorAccessorCl_InputOwnPC::kRepeatFrames ? nRepeat + 1 : 0;
  TargetKeys();
  // In item state 0 the request carries the actor's item value, in any other state 0.
  if (Pressed(kKeyItem)) NetSendBattleItemReq(m_Own.GetItemValue(m_Own.GetItemState()));
  m_Data.m_byBattleShowAll = Held(kKeyShowAll) ? 1 : 0;
  ScrollKeys();
  CameraKeys(bDragging, nDragX);
}

// The pose is a copy taken before the manual calls and written back whole after them. Up to
// SetFocus, m_Work therefore ends as that copy with at most its distance changed.
void CBattleInputFrame::CameraKeys(bool bDragging, int32_t& nDragX) {
  constexpr int32_t kWheelNotch = 120;
  constexpr float kZoomStep = 40.0f;
  constexpr float kPanStep = 8.0f;
  CBtlCamera& camera = m_Battle.GetCamera();
  t_BtlCamPose pose = camera.m_Work;
  // However far the wheel turned in the frame, the distance changes by one step: 240 adds 40 just
  // as 120 does. The limit is tested before the step.
  if (m_nWheel >= kWheelNotch && pose.fDistance < CBtlCamera::kMaxDistance) {
    pose.fDistance += kZoomStep;
    camera.ManualZoom(false);
  } else if (m_nWheel <= -kWheelNotch && pose.fDistance > CBtlCamera::kMinDistance) {
    pose.fDistance -= kZoomStep;
    camera.ManualZoom(true);
  }
  // A click during a drag ends the manual camera here; it cannot walk or target, as Run skips
  // Click while dragging.
  if (Pressed(kKeyManualEnd) || (bDragging && Pressed(kKeyClick))) camera.StopManual();
  if (Held(kKeyPanLeft)) camera.ManualPan(-kPanStep, Pressed(kKeyPanLeft));
  if (Held(kKeyPanRight)) camera.ManualPan(kPanStep, Pressed(kKeyPanRight));
  if (bDragging) {
    // The pan runs against the mouse: from x 300 to 310 it is -10. Moving the origin along
    // afterwards keeps the same distance from being panned again next frame.
    camera.ManualPan(static_cast<float>(nDragX - m_nMouseX), true);
    nDragX = m_nMouseX;
  }
  if (CGameSoundCl* pSound = GetGameSound()) pSound->SetListenerPos(m_Own.m_fX, m_Own.m_fY);
  camera.m_Work = pose;
  const CBtlActorCl* pTarget = m_Own.GetTargetActor();
  const CBattleActionCl* pAction = m_Own.GetAction();
  // Comes after the pose is written back, which would otherwise undo any change SetFocus makes to
  // it. The 0 for a missing target's x goes with a false flag.
  camera.SetFocus({m_Own.m_fX, m_Own.m_fY}, static_cast<int32_t>(pAction->GetState()), pTarget != nullptr,
                  pTarget != nullptr ? pTarget->m_fX : 0.0f, pAction->GetMode() == CBattleAction::kPlaying);
}

// On a press the current target gets the attack command, unless it is the own actor or that action
// is already its state; another actor is requested as the target.
void CBattleInputFrame::Click(int32_t nRepeat) {
  if (Pressed(kKeyClick)) {
    if (m_pCandidate == nullptr) {
      if (m_bGround) Walk();
    } else if (m_pCandidate->m_qwUid == m_Own.m_qwTarget) {
      if (m_pCandidate != &m_Own && m_Own.GetAction()->GetState() != CBtlActorAccessorCl_InputOwnPC::kCommandAttack)
        NetSendBattleInput(CBtlActorAccessorCl_InputOwnPC::kCommandAttack);
    } else {
      NetSendTarget(0, m_pCandidate->m_qwUid, u"");
    }
    // Leaving here keeps a press with a count of 0 from also passing the held-button test below
    // and walking twice.
    return;
  }
  if (Held(kKeyClick) && m_pCandidate == nullptr && m_bGround && nRepeat == 0) Walk();
}

// The request is sent and not played here, since PlayRequest returns right after sending. The raw
// field x may lie outside the field; WalkRequest limits it.
void CBattleInputFrame::Walk() {
  m_Data.m_byBattleWalking = 1;
  m_Own.PlayRequest(CBtlActorAccessorCl_InputOwnPC::WalkRequest(m_Own, m_Field.x), true);
  m_Battle.GetCamera().StopManual();
}

// The lowest pressed key decides, even when it has no member: with 20 and 21 both pressed, 21 is
// not looked at.
uint64_t CBattleInputFrame::PartyKeyTarget(uint64_t qwTarget) const {
  const CGameContextCl* pContext = GetGameContext();
  const CPartyManagerCl* pParty = pContext != nullptr ? pContext->m_pParty : nullptr;
  for (int n = 1; n <= kPartyKeys && pParty != nullptr; ++n) {
    if (!Pressed(static_cast<uint16_t>(kKeyTargetMember1 + n - 1))) continue;
    const uint64_t qwMember = pParty->GetOtherMemberId(m_Own.m_dwPartyId, m_Own.m_qwUid, n);
    return qwMember != 0 ? qwMember : qwTarget;
  }
  return qwTarget;
}

// The keys work on a local uid, so several in one frame give at most one request, and none when
// the target stays the same. Clearing beats self, self beats the party keys, and all of them
// replace what next and previous chose.
void CBattleInputFrame::TargetKeys() {
  uint64_t qwTarget = m_Own.m_qwTarget;
  CBtlActorManagerCl& actors = *m_Own.GetManager();
  if (Pressed(kKeyTargetNext)) qwTarget = actors.NextTarget(qwTarget, true);
  if (Pressed(kKeyTargetPrev)) qwTarget = actors.NextTarget(qwTarget, false);
  if (Pressed(kKeyTargetNone))
    qwTarget = 0;
  else if (Pressed(kKeyTargetSelf))
    qwTarget = m_Own.m_qwUid;
  else
    qwTarget = PartyKeyTarget(qwTarget);
  if (qwTarget != m_Own.m_qwTarget) NetSendTarget(0, qwTarget, u"");
}

// Opposite keys cancel out. The offset is clamped before the HUD update, so the HUD is placed by
// the final offset.
void CBattleInputFrame::ScrollKeys() {
  const int32_t dx = (Held(kKeyViewRight) ? 1 : 0) - (Held(kKeyViewLeft) ? 1 : 0);
  const int32_t dy = (Held(kKeyViewDown) ? 1 : 0) - (Held(kKeyViewUp) ? 1 : 0);
  if (dx == 0 && dy == 0) return;
  m_Data.m_nViewX += dx * CBtlActorAccessorCl_InputOwnPC::kScrollStep;
  m_Data.m_nViewY += dy * CBtlActorAccessorCl_InputOwnPC::kScrollStep;
  m_Data.ClampViewOffset();
  // The play screen's HUD stands by the view.
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUIManager != nullptr) pContext->m_pUIManager->UpdateOwnCharaHud();
}

}  // namespace

// Facing is judged from the asked point, not from where the actor stands now: 6 looks towards
// larger x, 2 towards smaller. A click at 1600 with the target at 900 walks to 1580 and faces 2.
// An actor that targets itself faces the way it goes.
t_BtlActReq CBtlActorAccessorCl_InputOwnPC::WalkRequest(const CBtlActorCl& own, float fPx) {
  t_BtlActReq req;
  req.fX = std::clamp(fPx, kWalkLeft, kWalkRight);
  req.fY = 0.0f;
  req.dwId = kBtlActWalk;
  const CBtlActorCl* pTarget = own.GetTargetActor();
  if (pTarget != nullptr && pTarget != &own)
    req.dwDir = pTarget->m_fX > fPx ? 6 : 2;
  else
    req.dwDir = fPx >= own.m_fX ? 6 : 2;
  return req;
}

int32_t CBtlActorAccessorCl_InputOwnPC::Update(CBtlActorCl* pActor, uint32_t /*dwArg*/) {
  CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pData = pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
  if (pActor == nullptr || !pActor->m_bOwn || pData == nullptr) return -1;
  // Cleared before the blocked test, so a blocked frame does not leave the show-all state on.
  pData->m_byBattleShowAll = 0;
  // Blocked input returns before Run, so the repeat count and drag state stay as the last frame
  // left them.
  if (pData->m_abyBattleInput[CMyCharaDataCl::INPUT_BLOCKED] != 0) return 0;
  CBattleInstanceCl* pBattle = pActor->GetManager() != nullptr ? pActor->GetManager()->GetInstance() : nullptr;
  if (pBattle == nullptr) return -1;
  qvk::CNKeyMapperManager* pMappers = pContext->m_pKeyMapperMan;
  const qvk::CNKeyMapper* pKeys = pMappers != nullptr ? pMappers->GetKeyMapper(kKeyMapperPlay) : nullptr;
  if (pKeys == nullptr) return 0;
  CBattleInputFrame(*pActor, *pBattle, *pData, *pKeys).Run(m_nRepeat, m_bDragging, m_nDragX);
  return 0;
}
