/*
 * Turns a camera pose into an eye, a look-at point and a view matrix, and then into the screen
 * scale and origin that battle drawing uses. CBtlView::Apply works from m_Pose and leaves the
 * matrix in m_matView; SetBtlViewParam takes such a matrix, adds its own projection and measures
 * where world points land. BtlViewToScreen and BtlScreenToView then need only the filled record.
 * BtlUnitsPerPixel runs the chain once on temporaries.
 */
#include "Battle/CBtlView.h"

#include "ViewMatrix.h"

#include <Sys_CNEtc.h>

#include <cmath>

namespace {

constexpr float kFov = 0.7853982f;
constexpr float kAspect = 1.3333334f;
constexpr float kNear = 1.0f;
constexpr float kFar = 10000.0f;
constexpr int32_t kBaseWidth = 800;
constexpr int32_t kBaseHeight = 600;
constexpr float kCameraPlaneDepth = 300.0f;

// Row-vector layout: w receives the view depth, and q maps depth fNear to 0 and fFar to 1 after
// the divide by w.
void MatPerspectiveFovLH(D3DMATRIX* pOut, float fFov, float fAspect, float fNear, float fFar) {
  const float yScale = 1.0f / std::tan(fFov / 2.0f);
  const float xScale = yScale / fAspect;
  const float q = fFar / (fFar - fNear);
  qvk::NMatSet(pOut, xScale, 0, 0, 0,  //
               0, yScale, 0, 0,        //
               0, 0, q, 1,             //
               0, 0, -fNear * q, 0);
}

// Row vector times a 3 x 3 rotation.
qvk::CNVec3 Rotate(const qvk::CNVec3& v, const float r[3][3]) {
  return {v.x * r[0][0] + v.y * r[1][0] + v.z * r[2][0], v.x * r[0][1] + v.y * r[1][1] + v.z * r[2][1],
          v.x * r[0][2] + v.y * r[1][2] + v.z * r[2][2]};
}

// RotationY(yaw) . RotationX(pitch) . RotationZ(roll), row vectors.
qvk::CNVec3 RotateYawPitchRoll(const qvk::CNVec3& v, float yaw, float pitch, float roll) {
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float cp = std::cos(pitch), sp = std::sin(pitch);
  const float cr = std::cos(roll), sr = std::sin(roll);
  const float ry[3][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};
  const float rx[3][3] = {{1, 0, 0}, {0, cp, sp}, {0, -sp, cp}};
  const float rz[3][3] = {{cr, sr, 0}, {-sr, cr, 0}, {0, 0, 1}};
  return Rotate(Rotate(Rotate(v, ry), rx), rz);
}

}  // namespace

// The index follows the declaration order of the pose's fields and must be 0 to 5.
float& t_BtlCamPose::Field(int i) {
  float* fields[6] = {&fCentreX, &fDistance, &fUpShift, &fPitch, &fYaw, &fRoll};
  return *fields[i];
}

void SetBtlViewParam(t_BtlViewParam& out, const D3DMATRIX& view, float fCentreX, float fPlaneDepth,
                     const RECT& rc) {
  out.nLeft = rc.left;
  out.nTop = rc.top;
  out.nWidth = rc.right - rc.left;
  out.nHeight = rc.bottom - rc.top;
  // Integer division keeps whole steps: 1200 wide gives 1, 1600 gives 2 and anything under 800
  // gives 0.
  out.fPixelScale = static_cast<float>(out.nWidth / kBaseWidth);
  out.fCentreX = fCentreX;
  out.fPlaneDepth = fPlaneDepth;
  MatPerspectiveFovLH(&out.matProj, kFov, kAspect, kNear, kFar);
  out.matView = view;
  qvk::NMatIdentity(&out.matWorld);
  D3DMATRIX worldView, m;
  qvk::NMatMultiply(&worldView, &out.matWorld, &out.matView);
  qvk::NMatMultiply(&m, &worldView, &out.matProj);
  const float halfW = static_cast<float>(out.nWidth / 2), halfH = static_cast<float>(out.nHeight / 2);
  const auto place = [&](float z, float& sx, float& sy, float& ppu, float* pDepth) {
    const qvk::CNVec3 p = TransformCoord(m, {0.0f, 0.0f, z});
    sx = (p.x + 1.0f) * halfW;
    sy = -halfH * p.y + halfH;
    if (pDepth != nullptr) *pDepth = p.z;
    // With yaw and roll 0 the camera's centre projects to x 0, so the point one unit to its right
    // has the per-unit scale as its x. The default pose at 800 pixels gives 400 x 1.8107 / 570,
    // about 1.27 pixels per unit.
    ppu = halfW * TransformCoord(m, {fCentreX + 1.0f, 0.0f, z}).x;
  };
  place(0.0f, out.fOriginX, out.fOriginY, out.fPixelsPerUnit, &out.fOriginDepth);
  place(fPlaneDepth, out.fPlaneX, out.fPlaneY, out.fPlanePixelsPerUnit, nullptr);
  out.bValid = 1;
}

qvk::CNVec2 BtlViewToScreen(const t_BtlViewParam& v, float x, float y) {
  return {static_cast<float>(v.nLeft) + x * v.fPixelsPerUnit + v.fOriginX,
          y * v.fPixelsPerUnit + static_cast<float>(v.nTop) + v.fOriginY};
}

qvk::CNVec2 BtlScreenToView(const t_BtlViewParam& v, float sx, float sy) {
  // A scale of 0 would divide by zero, so it counts as 1.
  const float ppu = v.fPixelsPerUnit != 0.0f ? v.fPixelsPerUnit : 1.0f;
  return {(sx - static_cast<float>(v.nLeft) - v.fOriginX) / ppu,
          (sy - static_cast<float>(v.nTop) - v.fOriginY) / ppu};
}

void CBtlView::Apply(bool bBuildMatrix) {
  const t_BtlCamPose& p = m_Pose;
  // With yaw and roll 0 the default pose turns (400, 0, -570) into about (400, 49.7, -567.8),
  // above the ground and looking down.
  m_vEye = RotateYawPitchRoll({p.fCentreX, 0.0f, -p.fDistance}, p.fYaw, p.fPitch, p.fRoll);
  m_vAt = {p.fCentreX, 0.0f, 0.0f};
  const qvk::CNVec3 up(0.0f, 1.0f, 0.0f);
  // This first matrix only supplies the tilted up axis. Eye and target then move along it by the
  // same amount, which keeps the viewing direction.
  D3DMATRIX look;
  MatLookAtLH(&look, m_vEye, m_vAt, up);
  // The second column: the camera's up direction.
  const qvk::CNVec3 shift(look._12 * p.fUpShift, look._22 * p.fUpShift, look._32 * p.fUpShift);
  m_vEye += shift;
  m_vAt += shift;
  if (bBuildMatrix) MatLookAtLH(&m_matView, m_vEye, m_vAt, up);
}

void CBtlView::SetAndApply(const t_BtlCamPose& pose, bool bBuildMatrix) {
  m_Pose = pose;
  Apply(bBuildMatrix);
}

float BtlUnitsPerPixel(const t_BtlCamPose& pose, int32_t nLeft, int32_t nTop) {
  CBtlView view;
  view.SetAndApply(pose, true);
  t_BtlViewParam param;
  SetBtlViewParam(param, view.m_matView, pose.fCentreX, kCameraPlaneDepth,
                  RECT{nLeft, nTop, nLeft + kBaseWidth, nTop + kBaseHeight});
  return param.fPixelsPerUnit > 0.0f ? 1.0f / param.fPixelsPerUnit : 1.0f;
}
