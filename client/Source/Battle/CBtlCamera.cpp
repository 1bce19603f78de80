/*
 * Turns what the setters record between frames into one view pose per Update. FollowFocus or
 * FollowManual first writes a raw pose to m_Work, m_Free glides towards it, and StepMode builds
 * m_ModePose for the fixed and timed moves. Update then picks the free pose, the mode pose or an
 * effect's request as m_Target, and m_Out glides to that and yields m_Output. Modes compete by
 * priority, and manual control holds off new modes other than 1 and 2.
 */
#include "Battle/CBtlCamera.h"

#include "Effect/CEffectSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by mode: a request loses to a running mode of higher priority and wins a tie. Mode 5 at
// 0 gives way to the landing shake, mode 6 at 30, which a request for mode 0 cannot cut short.
constexpr int32_t kPriority[CBtlCamera::kModes] = {0, 50, 50, 0, 40, 0, 30, 10};
constexpr float kShake[] = {10, 0, -10, 0, 6, 0, -6, 0, 4, 0, -4, 0, 2, 0, -2, 0, 1, 0, -1, 0};
constexpr int32_t kShakeFrames = 20;
constexpr int32_t kPanStartFrames = 20;
constexpr int32_t kPanEndFrames = 60;
constexpr uint32_t kCloseUpShown = 45;
constexpr float kNearDistance = 550.0f;
constexpr float kAirDistance = 630.0f;
constexpr float kCloseUpDistance = 440.0f;
constexpr float kAngleAccel = 0.013962634f;
constexpr float kAngleMax = 0.17453294f;
constexpr float kHalfView = 400.0f;     // pixels either side of the centre
constexpr float kManualReach = 380.0f;  // pixels the focus may lie off the centre
constexpr float kDeadZone = 50.0f;
constexpr float kMargin = 40.0f, kWideMargin = 120.0f, kFocusRoom = 120.0f;
constexpr float kZoomPerUnit = 0.00125f;  // 1 / 800 pixels
constexpr uint32_t kKindMask = 0xF;
constexpr uint32_t kKindFollowFree = 6;
constexpr uint32_t kCutBit = 0x20;

int32_t PriorityOf(int32_t nMode) {
  return nMode >= 0 && nMode < CBtlCamera::kModes ? kPriority[nMode] : 0;
}

// The mode an action code of the own combatant asks for.
int32_t ModeForAction(int32_t nCode, bool bLanded) {
  switch (nCode) {
    case 2: case 6: case 10: case 11: case 12: case 13: case 14: case 24: case 25: case 26: case 32:
    case 35: case 36: case 37: case 38: case 39: case 40:
      return bLanded ? 6 : 0;
    case 4: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 33:
      return 3;
    case 9:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// Moves the value one frame towards the target, with a speed signed by direction. kBrake gains
// fAccel per step and slows once the way left is under half the speed squared: from 0 to 100 with
// fAccel 2 the speed reaches 12 at 42, where 58 is less than 72, so it drops to 10. A step that
// would pass the target lands on it.
void t_BtlCamTrack::Step() {
  float& value = *pValue;
  float& speed = *pSpeed;
  const float target = *pTarget;
  if (nMode == kBrake) {
    if (value < target) {
      if (speed <= 0.0f) speed = 0.0f;
      if (target - value < speed * speed * 0.5f && speed > fAccel)
        speed -= fAccel;
      else if (speed < fMaxSpeed)
        speed += fAccel;
    } else if (value > target) {
      if (speed >= 0.0f) speed = 0.0f;
      if (value - target < speed * speed * 0.5f && speed < -fAccel)
        speed += fAccel;
      else if (speed > -fMaxSpeed)
        speed -= fAccel;
    } else {
      speed = 0.0f;
    }
  } else if (nMode == kConstant) {
    speed = value < target ? fAccel : value > target ? -fAccel : 0.0f;
  } else {
    value = target;
    speed = 0.0f;
  }
  if (value == target) return;
  const bool bArrives = value < target ? target - value <= speed : value - target <= -speed;
  if (bArrives) {
    value = target;
    speed = 0.0f;
  } else {
    value += speed;
  }
}

// The tracks point into this object's own poses, which is why the set cannot be copied. Field 2
// jumps to a new target without a glide; the rest of the first three gain 2 per frame up to 64.
t_BtlCamTrackSet::t_BtlCamTrackSet() {
  for (int i = 0; i < 6; ++i) {
    t_BtlCamTrack& t = Tracks[i];
    t.nMode = i == 2 ? t_BtlCamTrack::kJump : t_BtlCamTrack::kBrake;
    t.pValue = &Current.Field(i);
    t.pTarget = &Target.Field(i);
    t.pSpeed = &Speed.Field(i);
    t.fAccel = i < 3 ? 2.0f : kAngleAccel;
    t.fMaxSpeed = i < 3 ? 64.0f : kAngleMax;
  }
  Reset(t_BtlCamPose());
}

void t_BtlCamTrackSet::Reset(const t_BtlCamPose& pose) {
  Current = pose;
  Target = pose;
  for (int i = 0; i < 6; ++i) Speed.Field(i) = 0.0f;
}

void t_BtlCamTrackSet::StepTo(const t_BtlCamPose& target) {
  Target = target;
  for (t_BtlCamTrack& t : Tracks) t.Step();
}

CBtlCamera::CBtlCamera() {
  Init(nullptr, false);
}

void CBtlCamera::Init(CEffectSystem* pEffects, bool bHasBackground, int32_t nLeft, int32_t nTop) {
  m_pEffects = pEffects;
  m_bHasBackground = bHasBackground;
  m_nLeft = nLeft;
  m_nTop = nTop;
  m_Work.SetDefault();
  m_ModePose.SetDefault();
  m_Output.SetDefault();
  m_Target.SetDefault();
  m_vMovePos = {m_Work.fCentreX, m_Work.fUpShift, m_Work.fDistance};
  m_vMoveAngle = {m_Work.fPitch, m_Work.fYaw, m_Work.fRoll};
  m_bCutAsked = false;
  m_Free.Reset(m_Work);
  m_Out.Reset(m_Work);
  m_nSource = 1;
  m_nMode = 0;
  m_nModeCounter = 0;
  // The battle input reports the own fighter only once the battle scene
  // takes input; until then the free camera keeps to where the default pose
  // looks rather than chasing x = 0 and swinging back.
  m_fFocusX = m_fSecondX = m_Work.fCentreX;
  m_fFocusY = 0.0f;
  m_bManual = false;
  m_bByPan = false;
  m_fStep = 0.0f;
  m_fOffset = 0.0f;
  m_bZoomIn = false;
  m_fSavedDistance = t_BtlCamPose::kDefaultDistance;
}

// Sets mode 1 directly, past priority and manual control. Both track sets are reset so that the
// pan begins at the start position instead of gliding in from the old view.
void CBtlCamera::SetStart(float fTargetX, float fStartX) {
  m_fStartTargetX = fTargetX;
  if (m_nMode != 1) {
    m_nMode = 1;
    m_nModeCounter = 0;
  }
  m_Work.fCentreX = fStartX;
  m_ModePose.fCentreX = fStartX;
  m_Free.Reset(m_Work);
  m_Out.Reset(m_Work);
  m_Output = m_Work;
}

void CBtlCamera::SetFocus(const qvk::CNVec2& focus, int32_t nActionCode, bool bHasSecond, float fSecondX,
                          bool bWide) {
  // Needs the height from the previous call, so it must come before m_fFocusY is overwritten.
  const bool bLanded = m_fFocusY != 0.0f && focus.y == 0.0f;
  m_fFocusX = focus.x;
  m_fFocusY = focus.y;
  m_fSecondX = bHasSecond ? fSecondX : focus.x;
  m_bWideMargin = bWide;
  int32_t nMode = ModeForAction(nActionCode, bLanded);
  if (focus.y != 0.0f) nMode = 5;
  if (nActionCode == 3) {
    m_fSecondX = focus.x;
    nMode = 4;
  }
  SetMode(nMode);
}

void CBtlCamera::SetMode(int32_t nMode) {
  // Asking again for the running mode changes nothing, so SetFocus can repeat it without resetting
  // the mode's count.
  if ((m_bManual && nMode != 1 && nMode != 2) || nMode == m_nMode) return;
  if (PriorityOf(m_nMode) > PriorityOf(nMode)) return;
  m_nMode = nMode;
  m_nModeCounter = 0;
  if (nMode == 2) {
    m_bManual = false;
    m_fSavedDistance = m_Work.fDistance;
  }
}

void CBtlCamera::RequestCloseUp(int32_t nFrames) {
  if (!m_bManual && m_nMode != 7 && PriorityOf(m_nMode) <= PriorityOf(7)) m_nMode = 7;
  m_nModeCounter = nFrames;
}

void CBtlCamera::StartManual(bool bByPan, float fStep) {
  if (m_nMode == 2) return;
  // Taking the offset from the present centre lets manual control begin without a sideways jump.
  m_fOffset = m_Work.fCentreX - m_fFocusX;
  m_bManual = true;
  m_bByPan = bByPan;
  m_fStep = fStep;
  m_bZoomIn = false;
  m_Work.fDistance = m_fSavedDistance;
}

void CBtlCamera::StopManual() {
  m_bManual = false;
  m_fSavedDistance = m_Work.fDistance;
}

// The call that starts manual control only stores its direction; later ones shift the offset. If a
// pan started it, an opposite delta ends it: begun with 4, a delta of -4 gives -16 and the camera
// follows again.
void CBtlCamera::ManualPan(float fDelta, bool bHeld) {
  if (!m_bManual) {
    if (bHeld) StartManual(true, fDelta);
    return;
  }
  if (m_fStep == 0.0f) m_fStep = fDelta;
  if (m_bByPan && fDelta * m_fStep < 0.0f)
    StopManual();
  else
    m_fOffset += fDelta;
}

void CBtlCamera::ManualZoom(bool bZoomIn) {
  const float fDir = bZoomIn ? -1.0f : 1.0f;
  if (!m_bManual) {
    StartManual(false, fDir);
    m_bZoomIn = bZoomIn;
    return;
  }
  m_bZoomIn = bZoomIn;
  if (!m_bByPan && fDir * m_fStep < 0.0f) StopManual();
}

float CBtlCamera::UnitsPerPixel(const t_BtlCamPose& pose) const {
  return BtlUnitsPerPixel(pose, m_nLeft, m_nTop);
}

// Keeps the view's edges inside the area: at one unit per pixel the centre stays within 400 to
// 1200. At 2.5 the lower limit of 1000 would exceed the upper one of 600, so the max raises the
// latter, as std::clamp needs ordered bounds.
void CBtlCamera::ClampCentre(t_BtlCamPose& pose) const {
  const float u = UnitsPerPixel(pose);
  pose.fCentreX = std::clamp(pose.fCentreX, kHalfView * u, std::max(kHalfView * u, kAreaWidth - kHalfView * u));
}

void CBtlCamera::FollowManual(float u) {
  t_BtlCamPose& w = m_Work;
  w.fCentreX = m_fFocusX + m_fOffset;
  if (!m_bHasBackground) return;
  const float off = w.fCentreX - m_fFocusX;
  if (std::fabs(off) > kManualReach * u) {
    const float fSign = off > 0.0f ? 1.0f : -1.0f;
    if (m_bZoomIn)
      w.fCentreX = m_fFocusX + fSign * kManualReach * u;
    else
      w.fDistance = std::min(kMaxDistance, w.fDistance * (std::fabs(off) / kManualReach) / u);
  }
  ClampCentre(w);
  // Read back after the limits, so a pan held against an edge does not pile up offset that must be
  // undone first.
  m_fOffset = w.fCentreX - m_fFocusX;
  m_bZoomIn = false;
}

void CBtlCamera::FollowFocus(float u) {
  t_BtlCamPose& w = m_Work;
  w.fDistance = t_BtlCamPose::kDefaultDistance;
  if (!m_bHasBackground) return;
  if (m_fFocusX > w.fCentreX + kDeadZone * u) w.fCentreX = m_fFocusX - kDeadZone * u;
  if (m_fFocusX < w.fCentreX - kDeadZone * u) w.fCentreX = m_fFocusX + kDeadZone * u;
  if (m_fSecondX == m_fFocusX) return;
  const float m = m_bWideMargin ? kWideMargin : kMargin;
  if (std::fabs(m_fSecondX - w.fCentreX) + m <= kHalfView * u) return;
  const bool bFocusRight = m_fFocusX >= m_fSecondX;
  // Room for both points, with the margin beyond the second and 120 beyond the focus. With u 1,
  // second 200, focus 900 and margin 40 it is 860, over the 800 in view, so the distance grows by
  // 1.075 and, below the cap, the centre becomes 590.
  const float span = std::fabs(m_fFocusX - m_fSecondX) + m + kFocusRoom;
  if (span > 2.0f * kHalfView * u) {
    const float d = span * kZoomPerUnit / u * w.fDistance;
    if (d > kMaxDistance) {
      const float u2 = u * kMaxDistance / w.fDistance;
      w.fDistance = kMaxDistance;
      // At the cap the focus keeps its 120 units from the edge, and the second point may fall
      // outside.
      const float reach = kHalfView * u2 - kFocusRoom;
      w.fCentreX = bFocusRight ? m_fFocusX - reach : m_fFocusX + reach;
    } else {
      w.fDistance = d;
      w.fCentreX = bFocusRight ? ((m_fSecondX - m) + (m_fFocusX + kFocusRoom)) / 2.0f
                               : ((m_fSecondX + m) + (m_fFocusX - kFocusRoom)) / 2.0f;
    }
  } else {
    w.fCentreX = m_fSecondX >= w.fCentreX ? m_fSecondX + m - kHalfView * u : m_fSecondX - m + kHalfView * u;
  }
}

void CBtlCamera::StepMode() {
  t_BtlCamPose& p = m_ModePose;
  const auto workAt = [&](float fDistance) {
    p = m_Work;
    p.fDistance = fDistance;
  };
  switch (m_nMode) {
    case 1:
      // The target is held back for 20 updates, then m_Out glides to it; the mode ends on the
      // 61st.
      if (m_nModeCounter >= kPanStartFrames) p.fCentreX = m_fStartTargetX;
      if (++m_nModeCounter > kPanEndFrames) m_nMode = 0;
      break;
    case 2:
    case 3:
      workAt(kNearDistance);
      break;
    case 4:
      workAt(kMaxDistance);
      break;
    case 5:
      workAt(kAirDistance);
      break;
    case 6:
      p = m_Work;
      p.fUpShift += kShake[std::clamp(m_nModeCounter, 0, kShakeFrames - 1)];
      if (++m_nModeCounter >= kShakeFrames) m_nMode = 0;
      break;
    case 7:
      // Counts down: of 60 frames asked for, the first 14 updates keep the earlier mode pose and
      // the close-up starts at 45.
      --m_nModeCounter;
      // Compared unsigned: a request of 0 frames or fewer never shows.
      if (static_cast<uint32_t>(m_nModeCounter) <= kCloseUpShown) {
        workAt(kCloseUpDistance);
        p.fCentreX = m_fFocusX;
      }
      if (m_nModeCounter == 0) m_nMode = 0;
      break;
    default:
      break;
  }
  if (m_nMode == 0) m_nModeCounter = 0;
}

void CBtlCamera::TakeRequest(bool& bTaken) {
  bTaken = false;
  t_EffectCameraReq req;
  if (m_pEffects == nullptr || !m_pEffects->GetCameraReq(&req)) return;
  m_pEffects->ClearCameraReq();
  // This kind leaves the sideways position to the follow, so m_Free must already have stepped this
  // frame.
  if ((req.m_dwFlags & kKindMask) == kKindFollowFree) req.m_v0.x = m_Free.Current.fCentreX;
  m_vMovePos = req.m_v0;
  m_vMoveAngle = req.m_v1;
  m_bCutAsked = (req.m_dwFlags & kCutBit) != 0;
  bTaken = true;
}

void CBtlCamera::Update() {
  const float u = UnitsPerPixel(m_Work);
  if (m_bManual)
    FollowManual(u);
  else
    FollowFocus(u);
  m_Free.StepTo(m_Work);
  StepMode();
  const int32_t nOldSource = m_nSource;
  m_nSource = m_nMode != 0 ? 1 : 0;
  bool bTaken = false;
  TakeRequest(bTaken);
  if (bTaken && m_bEffectCamera) m_nSource = 2;
  // A cut needs a change of source, so an effect that posts requests frame after frame does not
  // reset the glide each time.
  const bool bCut = bTaken && m_bCutAsked && m_nSource != nOldSource;
  if (m_nSource == 0) {
    m_Target = m_Free.Current;
  } else if (m_nSource == 1) {
    m_Target = m_ModePose;
  } else {
    m_Target.fCentreX = m_vMovePos.x;
    m_Target.fDistance = t_BtlCamPose::kDefaultDistance + m_vMovePos.z;
    m_Target.fUpShift = m_vMovePos.y + t_BtlCamPose::kDefaultUpShift;
    m_Target.fPitch = m_vMoveAngle.x;
  }
  if (m_bHasBackground) ClampCentre(m_Target);
  if (bCut) m_Out.Reset(m_Target);
  m_Out.StepTo(m_Target);
  m_Output = m_Out.Current;
}
