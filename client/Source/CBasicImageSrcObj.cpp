/*
 * Draws a rectangle of a bank image, opening the bank when a texture is first asked for. Setup
 * stores the names and the rectangle, GetTexture runs Load while no bank is held, and Draw and
 * DrawEx both end in DrawSprite, which fills the sprite parameters. A failure in Load goes through
 * Fail, after which Load and GetTexture refuse at once.
 */
#include "CBasicImageSrcObj.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>
#include <Sys_ExNameCRC.h>

CBasicImageSrcObj::~CBasicImageSrcObj() {
  if (m_pBank) m_pBank->Release();
}

bool CBasicImageSrcObj::Setup(CImageBankMap* pBankMap, const char* pszFile, const char* pszImage,
                              const RECT& src, const POINT* pOffset) {
  if (!pBankMap || !pszFile || !*pszFile || !pszImage || !*pszImage) return false;
  if (src.left >= src.right || src.top >= src.bottom) return false;
  m_pBankMap = pBankMap;
  m_strFile = pszFile;
  m_strImage = pszImage;
  m_Src = src;
  m_dwFormat = 0;
  m_Offset = pOffset ? *pOffset : POINT{0, 0};
  return true;
}

uint32_t CBasicImageSrcObj::GetClassId() const {
  static const uint32_t id = CalcCRCHashVal("CBasicImageSrcObj");
  return id;
}

// Returns false in each case, so that Load can end its tests with "|| Fail()".
bool CBasicImageSrcObj::Fail() {
  if (m_pBank) m_pBank->Release();
  m_pBank = nullptr;
  m_bFailed = true;
  return false;
}

bool CBasicImageSrcObj::Load() {
  if (m_bFailed || !m_pBankMap) return false;
  // A bank already held is tested again on each call, so an error that it reports later still
  // fails the source.
  if (m_pBank) return m_pBank->m_dwError == 0 || Fail();
  m_pBankMap->Open(&m_pBank, m_strFile.c_str(), false, false, true, true);
  if (!m_pBank || m_pBank->m_dwError != 0) return Fail();
  // The search runs once; its result is kept even when it is negative, and the range test below
  // then fails the source.
  if (!m_bIndexFound) {
    m_nIndex = m_pBank->FindImage(m_strImage.c_str());
    m_bIndexFound = true;
  }
  return (m_nIndex >= 0 && m_nIndex < m_pBank->GetImageCount()) || Fail();
}

// Frees the image alone. The bank and the index stay, so a later GetTexture can ask the bank for
// the texture again without a new Load.
void CBasicImageSrcObj::Unload() {
  if (m_pBank && m_bIndexFound && m_nIndex >= 0) m_pBank->FreeImage(m_nIndex);
}

qvk::CNDxStdTexture* CBasicImageSrcObj::GetTexture() {
  if (m_bFailed || !m_pBankMap) return nullptr;
  if (!m_pBank && !Load()) return nullptr;
  return m_nIndex >= 0 ? m_pBank->GetTexture(m_nIndex, m_dwFormat, false) : nullptr;
}

int32_t CBasicImageSrcObj::Draw(IDirect3DDevice9* pDevice, const RECT* pDest, uint32_t dwBlend,
                                uint32_t dwColor, uint32_t dwSpecular, uint32_t dwMode) {
  if (!pDest || pDest->left >= pDest->right || pDest->top >= pDest->bottom) return 0;
  qvk::CNDxStdTexture* texture = GetTexture();
  const IDirect3DTexture9* d3dTexture = texture ? texture->GetD3DTexture() : nullptr;
  if (!d3dTexture) return 0;
  D3DSURFACE_DESC desc{};
  const_cast<IDirect3DTexture9*>(d3dTexture)->GetLevelDesc(0, &desc);
  // Scaled against the texture's whole size, not the rectangle's.
  const float pos[3] = {static_cast<float>(pDest->left), static_cast<float>(pDest->top), 1.0f};
  // With a texture 256 wide and a destination 128 wide the scale is 0.5, so a source rectangle 64
  // wide covers 32 pixels.
  const float scale[2] = {static_cast<float>(pDest->right - pDest->left) / desc.Width,
                          static_cast<float>(pDest->bottom - pDest->top) / desc.Height};
  return DrawSprite(pDevice, texture, pos, scale, 0.0f, dwBlend, dwColor, dwSpecular, dwMode);
}

int32_t CBasicImageSrcObj::DrawEx(IDirect3DDevice9* pDevice, const float* pPos, const float* pScale,
                                  float fRotation, uint32_t dwBlend, uint32_t dwColor, uint32_t dwSpecular,
                                  uint32_t dwMode) {
  qvk::CNDxStdTexture* texture = GetTexture();
  if (!texture) return 0;
  return DrawSprite(pDevice, texture, pPos, pScale, fRotation, dwBlend, dwColor, dwSpecular, dwMode);
}

int32_t CBasicImageSrcObj::DrawSprite(IDirect3DDevice9* pDevice, qvk::CNDxStdTexture* pTexture,
                                      const float* pPos, const float* pScale, float fRotation,
                                      uint32_t dwBlend, uint32_t dwColor, uint32_t dwSpecular,
                                      uint32_t dwMode) {
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  param.m_SrcRect[0] = m_Src.left;
  param.m_SrcRect[1] = m_Src.top;
  param.m_SrcRect[2] = m_Src.right;
  param.m_SrcRect[3] = m_Src.bottom;
  param.m_fPos[0] = pPos[0];
  param.m_fPos[1] = pPos[1];
  param.m_fPos[2] = pPos[2];
  param.m_fScale[0] = pScale[0];
  param.m_fScale[1] = pScale[1];
  param.m_fRotation = fRotation;
  param.m_nBlendMode = static_cast<int32_t>(dwBlend);
  param.m_Diffuse[0] = dwColor;
  param.m_Specular[0] = dwSpecular;
  const int32_t width = m_Src.right - m_Src.left, height = m_Src.bottom - m_Src.top;
  // The low four bits of the mode pick the pivot: 0 the stored offset, 1 to 4 the corners, 5 the
  // centre; 6 to 15 fall back to the offset. Mode 0x35 on a 64 x 32 source gives the pivot (32,
  // 16) and the sprite flags 3.
  const POINT anchors[] = {m_Offset,    {0, 0},          {width, 0},
                           {0, height}, {width, height}, {width / 2, height / 2}};
  const uint32_t anchor = dwMode & 15;
  const POINT pivot = anchor < std::size(anchors) ? anchors[anchor] : m_Offset;
  param.m_Pivot[0] = pivot.x;
  param.m_Pivot[1] = pivot.y;
  // Zero flag bits leave the value that Init gave the parameter.
  if (const uint32_t flags = (dwMode >> 4) & 0xFFF) param.m_dwFlags = flags;
  return qvk::CNSprite::Draw(param, pDevice, nullptr);
}
