// The battle camera: follows the own combatant and its target, plays the
// fixed moves (opening pan, close-ups, shake), lets the player pan and zoom,
// and obeys the camera requests running effects post. Its output pose of
// each frame becomes the battle's view.
#pragma once

#include "Battle/CBtlView.h"

#include <cstdint>

class CEffectSystem;

// One interpolated value of a pose.
struct t_BtlCamTrack {
  enum : int32_t { kBrake = 1, kConstant = 2, kJump = 3 };
  int32_t nMode = kBrake;
  float* pValue = nullptr;
  float* pTarget = nullptr;
  float* pSpeed = nullptr;
  float fAccel = 0.0f;
  float fMaxSpeed = 0.0f;

  void Step();
};

// A current, a target and a speed pose with one track per field.
struct t_BtlCamTrackSet {
  t_BtlCamTrackSet();
  t_BtlCamTrackSet(const t_BtlCamTrackSet&) = delete;
  t_BtlCamTrackSet& operator=(const t_BtlCamTrackSet&) = delete;

  void Reset(const t_BtlCamPose& pose);
  void StepTo(const t_BtlCamPose& target);

  t_BtlCamPose Current;
  t_BtlCamPose Target;
  t_BtlCamPose Speed;
  t_BtlCamTrack Tracks[6];
};

class CBtlCamera {
 public:
  static constexpr float kMinDistance = 330.0f;
  static constexpr float kMaxDistance = 730.0f;
  static constexpr float kAreaWidth = 1600.0f;
  static constexpr int32_t kModes = 8;

  CBtlCamera();

  // Without a background the camera neither follows nor clamps; nLeft and
  // nTop place the 800 x 600 view the margins are measured in.
  void Init(CEffectSystem* pEffects, bool bHasBackground, int32_t nLeft = 0, int32_t nTop = 0);
  void SetStart(float fTargetX, float fStartX);
  // bHasSecond false: the target is the focus itself.
  void SetFocus(const qvk::CNVec2& focus, int32_t nActionCode, bool bHasSecond, float fSecondX, bool bWide);
  void SetMode(int32_t nMode);
  void RequestCloseUp(int32_t nFrames);
  void StartManual(bool bByPan, float fStep);
  void StopManual();
  void ManualPan(float fDelta, bool bHeld);
  void ManualZoom(bool bZoomIn);
  void Update();

  void SetEffectCamera(bool bOn) { m_bEffectCamera = bOn; }
  int32_t GetMode() const { return m_nMode; }
  int32_t GetSource() const { return m_nSource; }
  bool IsManual() const { return m_bManual; }
  const t_BtlCamPose& GetOutput() const { return m_Output; }
  const t_BtlCamPose& GetModePose() const { return m_ModePose; }
  // The pose the player's input works on (copied out and back around the
  // update).
  t_BtlCamPose m_Work;

 private:
  float UnitsPerPixel(const t_BtlCamPose& pose) const;
  void FollowManual(float u);
  void FollowFocus(float u);
  void StepMode();
  void TakeRequest(bool& bCut);
  void ClampCentre(t_BtlCamPose& pose) const;

  CEffectSystem* m_pEffects = nullptr;
  bool m_bHasBackground = false;
  int32_t m_nLeft = 0;
  int32_t m_nTop = 0;
  bool m_bEffectCamera = true;
  t_BtlCamPose m_ModePose;
  qvk::CNVec3 m_vMovePos;
  qvk::CNVec3 m_vMoveAngle;
  bool m_bCutAsked = false;
  t_BtlCamPose m_Output;
  t_BtlCamPose m_Target;
  int32_t m_nSource = 1;
  int32_t m_nMode = 0;
  int32_t m_nModeCounter = 0;
  float m_fFocusX = 0.0f;
  float m_fFocusY = 0.0f;
  float m_fSecondX = 0.0f;
  bool m_bWideMargin = false;
  float m_fStartTargetX = 0.0f;
  bool m_bManual = false;
  bool m_bByPan = false;
  float m_fStep = 0.0f;
  float m_fOffset = 0.0f;
  float m_fSavedDistance = t_BtlCamPose::kDefaultDistance;
  bool m_bZoomIn = false;
  t_BtlCamTrackSet m_Free;
  t_BtlCamTrackSet m_Out;
};
