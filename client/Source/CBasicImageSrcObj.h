// The image source the client uses: a rectangle of a named image of a bank
// file, opened through the bank map on first use. Once its bank or image
// cannot be had it stays failed.
#pragma once

#include "CImageSrcObj.h"

class CImageBankHandle;
class CImageBankMap;
namespace qvk {
class CNDxStdTexture;
}

class CBasicImageSrcObj : public CImageSrcObj {
 public:
  using CImageSrcObj::CImageSrcObj;
  ~CBasicImageSrcObj() override;

  // Stores what the source draws from; false for no bank map, an empty
  // file or image name or an empty rectangle.
  bool Setup(CImageBankMap* pBankMap, const char* pszFile, const char* pszImage, const RECT& src,
             const POINT* pOffset);

  const char* GetClassName() const override { return "CBasicImageSrcObj"; }
  uint32_t GetClassId() const override;
  qvk::CNDxStdTexture* GetTexture() override;
  const RECT& GetSrcRect() const override { return m_Src; }
  const POINT& GetOffset() const override { return m_Offset; }
  int32_t Draw(IDirect3DDevice9* pDevice, const RECT* pDest, uint32_t dwBlend, uint32_t dwColor,
               uint32_t dwSpecular, uint32_t dwMode) override;
  int32_t DrawEx(IDirect3DDevice9* pDevice, const float* pPos, const float* pScale, float fRotation,
                 uint32_t dwBlend, uint32_t dwColor, uint32_t dwSpecular, uint32_t dwMode) override;
  bool Load() override;
  void Unload() override;
  bool IsFailed() const { return m_bFailed; }

 private:
  bool Fail();
  // Draws the texture with the position, scale and rotation filled in.
  int32_t DrawSprite(IDirect3DDevice9* pDevice, qvk::CNDxStdTexture* pTexture, const float* pPos,
                     const float* pScale, float fRotation, uint32_t dwBlend, uint32_t dwColor,
                     uint32_t dwSpecular, uint32_t dwMode);

  CImageBankMap* m_pBankMap = nullptr;
  std::string m_strImage;
  std::string m_strFile;
  CImageBankHandle* m_pBank = nullptr;
  int32_t m_nIndex = -1;
  bool m_bIndexFound = false;
  bool m_bFailed = false;
  uint32_t m_dwFormat = 0;
  RECT m_Src{};
  POINT m_Offset{};
};
