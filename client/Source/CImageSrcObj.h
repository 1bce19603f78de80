// A named picture drawn by id: the rectangle of one image of an image bank,
// with the anchor point it is placed by.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

struct IDirect3DDevice9;
namespace qvk {
class CNDxStdTexture;
}

class CImageSrcObj {
 public:
  CImageSrcObj(uint32_t dwGroup, uint32_t dwId, const char* pszName)
      : m_dwId(dwId), m_dwGroup(dwGroup), m_strName(pszName ? pszName : "") {}
  virtual ~CImageSrcObj() = default;
  CImageSrcObj(const CImageSrcObj&) = delete;
  CImageSrcObj& operator=(const CImageSrcObj&) = delete;

  virtual const char* GetClassName() const = 0;
  virtual uint32_t GetClassId() const = 0;
  virtual qvk::CNDxStdTexture* GetTexture() = 0;
  virtual const RECT& GetSrcRect() const = 0;
  virtual const POINT& GetOffset() const = 0;
  // Stretched over the destination; 0 when nothing was drawn.
  virtual int32_t Draw(IDirect3DDevice9* pDevice, const RECT* pDest, uint32_t dwBlend, uint32_t dwColor,
                       uint32_t dwSpecular, uint32_t dwMode) = 0;
  // At the position (x, y, depth) with scale and rotation; mode & 15 is the
  // anchor, bits 4-15 the sprite flags.
  virtual int32_t DrawEx(IDirect3DDevice9* pDevice, const float* pPos, const float* pScale, float fRotation,
                         uint32_t dwBlend, uint32_t dwColor, uint32_t dwSpecular, uint32_t dwMode) = 0;
  virtual bool Load() = 0;
  virtual void Unload() = 0;

  uint32_t GetId() const { return m_dwId; }
  uint32_t GetGroup() const { return m_dwGroup; }
  const std::string& GetName() const { return m_strName; }

 private:
  uint32_t m_dwId;
  uint32_t m_dwGroup;
  std::string m_strName;
};
