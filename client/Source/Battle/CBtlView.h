// The battle's camera pose, the view built from it, and the projection
// record every battle draw places things with. The battle area is 1600
// units wide; the camera looks at a stretch of it from a distance, tilted
// down a little.
#pragma once

#include <Sys_CNVec.h>
#include <d3d9types.h>

#include <cstdint>

struct t_BtlCamPose {
  static constexpr float kDefaultCentre = 400.0f;
  static constexpr float kDefaultDistance = 570.0f;
  static constexpr float kDefaultUpShift = 60.0f;
  static constexpr float kDefaultPitch = 0.0872665f;  // 5 degrees

  float fCentreX = kDefaultCentre;
  float fDistance = kDefaultDistance;
  float fUpShift = kDefaultUpShift;
  float fPitch = kDefaultPitch;
  float fYaw = 0.0f;
  float fRoll = 0.0f;

  void SetDefault() { *this = t_BtlCamPose(); }
  float& Field(int i);
};

// The projection of one frame: viewport, where the world origin and the
// background plane land on screen and how many pixels a unit is there.
struct t_BtlViewParam {
  uint8_t bValid = 0;
  int32_t nLeft = 0;
  int32_t nTop = 0;
  int32_t nWidth = 800;
  int32_t nHeight = 600;
  float fPixelScale = 1.0f;  // whole multiples of 800 pixels
  float fCentreX = 0.0f;
  float fOriginX = 0.0f;
  float fOriginY = 0.0f;
  float fOriginDepth = 0.0f;
  float fPixelsPerUnit = 1.0f;
  float fPlaneX = 0.0f;
  float fPlaneY = 0.0f;
  float fPlanePixelsPerUnit = 1.0f;
  float fPlaneDepth = 300.0f;
  D3DMATRIX matProj{};
  D3DMATRIX matView{};
  D3DMATRIX matWorld{};
};

// Fills the record from the view matrix for a viewport {left, top, right,
// bottom}; a perspective of 45 degrees, 4:3, near 1 and far 10000.
void SetBtlViewParam(t_BtlViewParam& out, const D3DMATRIX& view, float fCentreX, float fPlaneDepth,
                     const RECT& rcViewport);
// A point of the battle (x across, y down from the ground line) on screen.
qvk::CNVec2 BtlViewToScreen(const t_BtlViewParam& view, float x, float y);
// The inverse of BtlViewToScreen.
qvk::CNVec2 BtlScreenToView(const t_BtlViewParam& view, float sx, float sy);

class CBtlView {
 public:
  CBtlView() { Apply(true); }

  // The eye and the look-at point from the pose; the view matrix when asked.
  void Apply(bool bBuildMatrix);
  void SetAndApply(const t_BtlCamPose& pose, bool bBuildMatrix);

  t_BtlCamPose m_Pose;
  qvk::CNVec3 m_vAt;
  qvk::CNVec3 m_vEye;
  D3DMATRIX m_matView{};
};

// Battle units per screen pixel at the ground plane for a pose, in a
// viewport 800 x 600 at (left, top).
float BtlUnitsPerPixel(const t_BtlCamPose& pose, int32_t nLeft, int32_t nTop);
