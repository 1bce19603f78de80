#include "CCharaShadow.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "ModeHelpers.h"
#include "t_FieldView.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

namespace {

constexpr uint32_t kShadowColour = 0x40FFFFFF;

struct t_ShadowKind {
  const char* pszImage;
  int32_t src[4];
  int32_t pivot[2];
};
constexpr t_ShadowKind kKindTable[CCharaShadow::kKinds] = {
    {"chr_shadow.tga", {0, 0, 48, 32}, {20, 10}},
    {"shadow_L.tga", {0, 0, 160, 80}, {80, 40}},
    {"shadow_M.tga", {0, 0, 96, 48}, {48, 24}},
    {"shadow_S.tga", {0, 0, 64, 48}, {32, 24}},
};

// Position, diffuse, specular, one texture coordinate pair: 28 bytes.
struct t_GroundVertex {
  float x, y, z;
  D3DCOLOR diffuse, specular;
  float u, v;
};
constexpr DWORD kGroundFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
static_assert(sizeof(t_GroundVertex) == 28);
constexpr float kGroundUnit = 40.0f;
constexpr float kGroundTexel = 0.625f;

}  // namespace

CCharaShadow::~CCharaShadow() {
  if (m_pBank) m_pBank->Release();
}

void CCharaShadow::Forget() {
  if (m_pBank) m_pBank->Release();
  m_pBank = nullptr;
  for (int32_t i = 0; i < kKinds; ++i) {
    m_aImage[i] = -1;
    m_aParam[i].Init();
  }
}

bool CCharaShadow::Load(CImageBankMap* pBankMap) {
  Forget();
  if (!pBankMap) return false;
  pBankMap->Open(&m_pBank, "resource/shadow.bnd", false, false, true, true);
  if (!m_pBank) return false;
  for (int32_t i = 0; i < kKinds; ++i) {
    m_aImage[i] = m_pBank->FindImage(kKindTable[i].pszImage);
    if (m_aImage[i] < 0) return false;
  }
  for (int32_t i = 0; i < kKinds; ++i) {
    std::copy(std::begin(kKindTable[i].src), std::end(kKindTable[i].src), m_aParam[i].m_SrcRect);
    std::copy(std::begin(kKindTable[i].pivot), std::end(kKindTable[i].pivot), m_aParam[i].m_Pivot);
    m_aParam[i].m_Diffuse[0] = kShadowColour;
  }
  return true;
}

qvk::CNDxStdTexture* CCharaShadow::Texture(int32_t nKind) const {
  const int32_t image = m_aImage[nKind - 1];
  return m_pBank && image >= 0 ? m_pBank->GetTexture(image, 0, false) : nullptr;
}

void CCharaShadow::Draw(IDirect3DDevice9* pDevice, const t_FieldView& view, const float pos[2], float fAlpha,
                        int32_t nKind) {
  if (fAlpha == 0.0f || nKind < 1 || nKind > kKinds) return;
  qvk::CNDxStdTexture* texture = Texture(nKind);
  if (!texture) return;
  qvk::t_NSpriteParam& param = m_aParam[nKind - 1];
  const float y = view.ScreenY(pos[1]);
  if (y < 0.0f) return;
  param.m_pTexture = texture;
  param.m_fScale[0] = param.m_fScale[1] = view.m_fZoom;
  param.m_fPos[0] = view.ScreenX(pos[0]);
  param.m_fPos[1] = y;
  param.m_fPos[2] = view.DepthAt(y, 0.0f);
  param.m_Diffuse[0] = fAlpha < 1.0f ? ScaleColorAlpha(kShadowColour, fAlpha) : kShadowColour;
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}

void CCharaShadow::DrawOnGround(IDirect3DDevice9* pDevice, const float pos[3], float fSize) {
  qvk::CNDxStdTexture* texture = Texture(1);
  if (!texture) return;
  const float h = fSize * kGroundUnit * 0.5f;
  const t_GroundVertex strip[4] = {{-h, 0, -h, kShadowColour, 0, 0, 0},
                                   {h, 0, -h, kShadowColour, 0, kGroundTexel, 0},
                                   {-h, 0, h, kShadowColour, 0, 0, kGroundTexel},
                                   {h, 0, h, kShadowColour, 0, kGroundTexel, kGroundTexel}};
  D3DMATRIX world{};
  world._11 = world._22 = world._33 = world._44 = 1.0f;
  world._41 = pos[0];
  world._42 = 1.0f;
  pDevice->SetTransform(D3DTS_WORLD, &world);
  qvk::NDxSetTexture(pDevice, 0, texture->GetD3DTexture());
  qvk::NDxSetFVF(pDevice, kGroundFvf);
  qvk::NDxDrawPrimitiveUP(pDevice, 0, D3DPT_TRIANGLESTRIP, 2, strip, sizeof(t_GroundVertex));
}
