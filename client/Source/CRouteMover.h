// Walks an actor along a world path frame by frame: 3.0 world units a frame
// times a speed factor, slower (0.7) along the screen's vertical on the
// slanted map, with speed changes at marked points and a way to stop early
// at a lattice point ahead. Idle (no points, index -1) or moving (index >= 1:
// the current segment runs from point index - 1 to point index). Copies
// (path and marks included) predict where the mover will be.
#pragma once

#include "CWorldPath.h"

#include <Sys_CNVec.h>
#include <win32.h>

#include <cstdint>
#include <deque>

class CFieldMapData;

// From here on the mover walks at this speed factor.
struct t_SpeedMark {
  float x = 0.0f;
  float y = 0.0f;
  float fSpeed = 0.0f;
};

class CRouteMover {
 public:
  static constexpr float kMoveSpeed = 3.0f;       // world units a frame at speed factor 1
  static constexpr float kVerticalFactor = 0.7f;  // of the speed along the screen's vertical

  explicit CRouteMover(CFieldMapData* pMap = nullptr) { Init(pMap); }
  // Idle at (0, 0), speed factor 1, the map stored; the speed marks stay.
  void Init(CFieldMapData* pMap);

  void SetPos(const qvk::CNVec2& pos) { m_Pos = pos; }
  void SetDir(uint32_t dwDir) { m_dwDir = dwDir; }
  void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
  // The lattice point of the position when idle, else of the path's goal.
  POINT GetLatticePos() const;
  // The position when idle, else the path's goal (or start).
  qvk::CNVec2 GetGoal() const { return IsMoving() ? m_Path.m_Goal : m_Pos; }
  qvk::CNVec2 GetPathStart() const { return IsMoving() ? m_Path.m_Start : m_Pos; }
  bool AddSpeedMark(const qvk::CNVec2& pos, float fSpeed);
  void ClearSpeedMarks() { m_SpeedMarks.clear(); }
  // Starts walking the path, or changes the route of the walk in progress:
  // a path that starts on a remaining point replaces the rest of the route
  // from there, any other is appended after the current goal. A path whose
  // start is its goal with fewer than three points, or with fewer than two
  // points, is ignored.
  void SetPath(const CWorldPath& path);
  // Stops where it stands; clears the marks and the distance.
  void Stop();
  // Ends the walk early at a lattice point ahead (or at the end of the
  // current segment) and gives that point.
  void Step(qvk::CNVec2* pOut);
  // One frame: 0 inside a segment, 1 when a point was reached or the mover
  // is idle.
  int32_t StepFrame();
  // As StepFrame with a step of the distance along the heading; it does not
  // move on after reaching a point.
  int32_t StepBy(float fDistance);
  // Up to trunc(frames) frames; true as soon as the mover is idle.
  bool Advance(float fFrames);
  // Frames until within the radius of the point (true) or until the path
  // ends or a frame moves nothing (false).
  bool AdvanceUntilNear(const qvk::CNVec2& point, float fRadius);
  // Where the mover will be after the frames, and how far it will have gone.
  void PredictPos(qvk::CNVec2* pOut, int32_t nFrames, float* pDistance) const;
  // The frames until the mover comes within the radius of the point; minus
  // the frames run when the path ends first or a frame moves nothing (-1
  // when idle). The nearest
  // approach and its frame are given either way.
  int32_t FramesUntilNear(const qvk::CNVec2& point, float fRadius, float* pDistance, float* pNearest,
                          int32_t* pNearestFrame) const;

  bool IsMoving() const { return m_nIndex >= 0; }
  uint32_t GetGeneration() const { return m_dwGeneration; }
  const qvk::CNVec2& GetPos() const { return m_Pos; }
  const qvk::CNVec2& GetTarget() const { return m_Target; }
  int32_t GetIndex() const { return m_nIndex; }
  const qvk::CNVec2& GetVelocity() const { return m_BaseVelocity; }
  const qvk::CNVec2& GetHeading() const { return m_Heading; }
  float GetSpeed() const { return m_fSpeed; }
  uint32_t GetDir() const { return m_dwDir; }
  float GetDistance() const { return m_fDistance; }
  bool IsStopping() const { return m_byStopping != 0; }
  const CWorldPath& GetPath() const { return m_Path; }
  const std::deque<t_SpeedMark>& GetSpeedMarks() const { return m_SpeedMarks; }
  CFieldMapData* GetMap() const { return m_pMap; }

 private:
  // Point index - 1 to point index: position, target, heading, direction and velocity.
  void SetUpSegment();
  // Drops repeated points and the points behind the current segment.
  void Compact();
  void GoIdle();
  int32_t StepWith(const qvk::CNVec2& step, bool bCarryOn);
  // One frame; false when it ended the path or moved nothing.
  bool AdvanceFrame();
  // The stop point of Step: a lattice point ahead, or none for the target.
  bool FindStopPoint(POINT* pOut) const;

  uint32_t m_dwGeneration = 0;
  qvk::CNVec2 m_Pos;
  qvk::CNVec2 m_Target;
  int32_t m_nIndex = -1;
  qvk::CNVec2 m_BaseVelocity;
  qvk::CNVec2 m_Heading;
  float m_fSpeed = 1.0f;
  uint32_t m_dwDir = 0;
  float m_fDistance = 0.0f;
  uint8_t m_byStopping = 0;
  CWorldPath m_Path;
  CFieldMapData* m_pMap = nullptr;
  std::deque<t_SpeedMark> m_SpeedMarks;
};

// The movement unit: 3.0 world units a frame.
float GetDefaultMoveSpeed();
float FloatAbs(float f);
// A count of frames truncated toward zero: not-a-number gives 0, values
// beyond the 32-bit range its ends.
int32_t TruncFrames(float fFrames);
// A speed factor from the server within what a mover can walk: not-a-number
// and factors up to 0.001 become 0.001, factors above 100 become 100.
constexpr float kMinMoveSpeed = 0.001f;
constexpr float kMaxMoveSpeed = 100.0f;
float ClampMoveSpeed(float fSpeed);
