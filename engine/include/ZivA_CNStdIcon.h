// The engine's icon set: an icon-definition file kept whole in memory, its
// icons decoded on demand into texture pages, with a use stamp per frame and
// eviction of icons the current frame has not used.
#pragma once

#include "Sys_CNLzComp2.h"
#include "Sys_TNref_ptr.h"
#include "ZivA_CNIconSet.h"
#include "ZivA_CNIconTexture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvk {

class CNDxGraphics;

// An icon in the cache: its page and slot.
struct t_IconInfo {
  int m_nIcon = -1;
  bool m_bUploaded = false;
  TNref_ptr<CNIconTexture> m_Page;
  t_IconTexInfo* m_pInfo = nullptr;
};

class CNStdIcon : public CNIconSet {
 public:
  explicit CNStdIcon(CNDxGraphics* pGraphics) : m_pGraphics(pGraphics) {}
  ~CNStdIcon() override;

  // Reads the file and makes the first page; 0 when the set is ready, negative when not.
  int Load(const char* pszPath, int nPageWidth, int nPageHeight, int nPageLimit);

  void SetUseStamp(uint32_t dwStamp) override { m_dwUseStamp = dwStamp; }
  bool GetIcon(t_IconImageInfo* pInfo, int nIcon, int nExtra, bool bFlushNow) override;
  void FlushPendingIcons() override;
  void FlushCache() override;
  int GetIconWidth() const override { return m_nIconWidth; }
  int GetIconHeight() const override { return m_nIconHeight; }
  int OnLostDevice(IDirect3DDevice9*) override;
  int OnDestroyDevice(IDirect3DDevice9*) override;
  CNDxStdTexture* GetPageTexture(int nIndex) const override;
  int GetPageCount() const override { return static_cast<int>(m_Pages.size()); }
  int GetGroupCount() const override;
  const char* GetGroupName(int nIndex) const override;
  int GetIconCount() const override;
  uint32_t FindGroupValue(const char* pszName) const override;
  uint32_t GetGroupFirstIcon(int nIndex) const override;
  uint32_t FindGroupFirstIcon(const char* pszName) const override;

  int GetPageLimit() const { return m_nPageLimit; }
  int GetPageWidth() const { return m_nPageWidth; }
  int GetPageHeight() const { return m_nPageHeight; }

 private:
  const void* FileData() const { return m_pFile.get(); }
  void Unload();
  t_IconInfo* AllocIcon(int nIcon);
  void QueueIcon(t_IconInfo* pIconInfo, int nIcon);
  bool RenderIcon(t_IconInfo* pIconInfo, int nIcon);
  TNref_ptr<CNIconTexture> CreateIconPage();

  CNDxGraphics* m_pGraphics;
  std::vector<TNref_ptr<CNIconTexture>> m_Pages;
  std::map<int, t_IconInfo> m_IconMap;
  std::map<t_IconInfo*, int> m_Pending;
  int m_nIconWidth = 0;
  int m_nIconHeight = 0;
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  int m_nPageLimit = 0;
  int m_nReqPageWidth = 0;
  int m_nReqPageHeight = 0;
  int m_nReqPageLimit = 0;
  std::unique_ptr<uint32_t[]> m_pFile;    // whole words keep the tables aligned
  std::vector<std::string> m_GroupNames;  // terminated copies: a 16-character name fills its field
  uint32_t m_dwUseStamp = 1;
  std::vector<uint8_t> m_DecompBuf;
  CNLzComp2 m_Lz2;
};

}  // namespace qvk
