// The icon-set interface: icons drawn by number from texture pages, and the
// named groups that give the first icon of a category.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {

class CNDxStdTexture;

// Where an icon lies: its page texture, its size and its rectangle in pixels.
struct t_IconImageInfo {
  CNDxStdTexture* m_pTexture;
  int m_nWidth;
  int m_nHeight;
  float m_fLeft;
  float m_fTop;
  float m_fRight;
  float m_fBottom;
};

class CNIconSet {
 public:
  virtual ~CNIconSet() = default;
  // Stores the stamp the current frame's lookups give their icons.
  virtual void SetUseStamp(uint32_t) {}
  // Finds (and queues for decoding) an icon; false with the output zeroed.
  virtual bool GetIcon(t_IconImageInfo* pInfo, int nIcon, int nExtra, bool bFlushNow) = 0;
  // Decodes the queued icons.
  virtual void FlushPendingIcons() {}
  // Drops every icon and page.
  virtual void FlushCache() = 0;
  virtual int GetIconWidth() const = 0;
  virtual int GetIconHeight() const = 0;
  virtual int OnCreateDevice(IDirect3DDevice9*) { return 0; }
  virtual int OnResetDevice(IDirect3DDevice9*) { return 0; }
  virtual int OnLostDevice(IDirect3DDevice9*) { return 0; }
  virtual int OnDestroyDevice(IDirect3DDevice9*) { return 0; }
  // The page at an index in creation order, null out of range.
  virtual CNDxStdTexture* GetPageTexture(int) const { return nullptr; }
  virtual int GetPageCount() const { return 0; }
  virtual int GetGroupCount() const { return 0; }
  virtual const char* GetGroupName(int) const { return nullptr; }
  virtual int GetIconCount() const { return 0; }
  // The second value of the group named exactly so; 0 when none.
  virtual uint32_t FindGroupValue(const char*) const { return 0; }
  virtual uint32_t GetGroupFirstIcon(int) const { return 0; }
  // The first icon of the group named so, whatever the case; 0 when none.
  virtual uint32_t FindGroupFirstIcon(const char*) const { return 0; }
  // The icon at its own size with its top-left corner at (x, y) and the
  // depth, multiplied by the colour (0xAARRGGBB) and kept inside the clip
  // rectangle when one is given; 0, or the result of a failed device call.
  // Only the texture of stage 0 is set; blending and sampling are the caller's.
  virtual HRESULT DrawIcon(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip, int nIcon,
                           uint32_t color);
  // The same, stretched to the size.
  virtual HRESULT DrawIconScaled(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                                 int nIcon, const SIZE* pSize, uint32_t color);

  int GetId() const { return m_nId; }
  void SetId(int nId) { m_nId = nId; }

 private:
  int m_nId = 0;
};

}  // namespace qvk
