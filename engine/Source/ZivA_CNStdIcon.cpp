/*
 * Keeps an icon file in memory and serves single icons as rectangles inside shared Direct3D 9
 * texture pages, filled on demand. A request finds or allocates a slot, stamps it as used and
 * queues it while its pixels are missing; a flush then decodes the queued icons and copies them
 * into their pages. The icon map, the pending queue and the pages all refer to the same slots, so
 * they are emptied together. Load has to come first, because page creation needs the file; a lost
 * device empties the cache but keeps the file, so later requests rebuild the pages.
 */
#include "ZivA_CNStdIcon.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxStdTexture.h"
#include "DX9_NDxStateCache.h"
#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"
#include "ZivA_Icd.h"
#include "ZivA_NPageCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace qvk {
namespace {

constexpr int kLoadFailed = -1;
constexpr uint32_t kDoNotStorePixels = 2;

void ZeroInfo(t_IconImageInfo* pInfo) {
  if (pInfo) *pInfo = t_IconImageInfo{};
}

// Reads a whole file into word-aligned memory; false when it cannot.
bool ReadWholeFile(const char* pszPath, std::unique_ptr<uint32_t[]>& pFile, size_t& size) {
  CNFile file;
  if (pszPath == nullptr || !file.OpenRead(pszPath)) {
    NASSERT(0);
    return false;
  }
  DWORD high = 0;
  const DWORD low = file.GetSize(&high);
  // A nonzero high half means 4 GB or more, which the 32-bit read length below cannot express.
  if (low == 0xFFFFFFFF || high != 0) {
    NASSERT(0);
    return false;
  }
  // Rounds up to whole words: 10 bytes get 3 words, and an empty file still gets one.
  pFile.reset(new (std::nothrow) uint32_t[low / 4 + 1]);
  DWORD read = 0;
  if (!pFile || !file.Read(pFile.get(), low, &read) || read != low) {
    NASSERT(0);
    return false;
  }
  size = low;
  return true;
}

}  // namespace

CNStdIcon::~CNStdIcon() {
  Unload();
}

int CNStdIcon::Load(const char* pszPath, int nPageWidth, int nPageHeight, int nPageLimit) {
  // The previous file and its pages go first, so a failed load does not fall back to them.
  Unload();
  size_t size = 0;
  if (!ReadWholeFile(pszPath, m_pFile, size)) return kLoadFailed;
  // Has to run before the tables are read: it checks their bounds and turns the group names into
  // readable text in place. Zero means refused.
  if (PrepareIcd(m_pFile.get(), size) == 0) {
    NASSERT(0);
    return kLoadFailed;
  }
  const auto* pHead = static_cast<const t_IcdHeader*>(FileData());
  // GetGroup returns null behind the last group, which ends the loop. The names are copied into
  // strings so that one filling its whole field still gets a terminator.
  for (int g = 0; const t_IcdGroup* pGroup = GetGroup(FileData(), g); ++g)
    m_GroupNames.emplace_back(IcdGroupName(*pGroup));
  m_nIconWidth = m_nIconHeight = static_cast<int>(pHead->m_dwIconSize);
  // The requested sizes are kept beside the fitted ones because CreateIconPage fits them to the
  // device again for each new page.
  m_nReqPageWidth = m_nPageWidth = nPageWidth;
  m_nReqPageHeight = m_nPageHeight = nPageHeight;
  m_nReqPageLimit = m_nPageLimit = nPageLimit;
  // Making the first page now lets a texture failure show up as a failed load instead of at the
  // first icon request.
  if (CreateIconPage().IsEmpty()) {
    NASSERT_MSG(false, "IconTex.IsNull()");
    return kLoadFailed;
  }
  return 0;
}

void CNStdIcon::Unload() {
  m_pFile.reset();
  m_GroupNames.clear();
  FlushCache();
  // Clearing alone would keep the capacity, so the shrink asks for the memory back as well.
  m_DecompBuf.clear();
  m_DecompBuf.shrink_to_fit();
}

// Clears the caller's info first, so a false return leaves it empty. Without bFlushNow the
// rectangle is already final, but a new icon's pixels arrive with the next FlushPendingIcons.
bool CNStdIcon::GetIcon(t_IconImageInfo* pInfo, int nIcon, int, bool bFlushNow) {
  ZeroInfo(pInfo);
  if (nIcon == -1) return false;
  auto it = m_IconMap.find(nIcon);
  t_IconInfo* pIconInfo = it != m_IconMap.end() ? &it->second : AllocIcon(nIcon);
  if (pIconInfo == nullptr) return false;
  pIconInfo->m_pInfo->m_dwStamp = m_dwUseStamp;
  // Done for cached icons too: one whose earlier upload failed is still marked as not uploaded and
  // gets another try here.
  QueueIcon(pIconInfo, nIcon);
  if (bFlushNow) FlushPendingIcons();
  if (pInfo) {
    const t_IconTexInfo& slot = *pIconInfo->m_pInfo;
    *pInfo = t_IconImageInfo{pIconInfo->m_Page->GetTexture(),
                             GetIconWidth(),
                             GetIconHeight(),
                             slot.m_fLeft,
                             slot.m_fTop,
                             slot.m_fRight,
                             slot.m_fBottom};
  }
  return true;
}

void CNStdIcon::QueueIcon(t_IconInfo* pIconInfo, int nIcon) {
  NASSERT(pIconInfo);
  if (pIconInfo == nullptr) return;
  if (pIconInfo->m_pInfo->m_nIcon != -1 && pIconInfo->m_bUploaded) return;
  // The queue holds pointers to entries of m_IconMap, so it has to be emptied before those entries
  // go away.
  m_Pending.emplace(pIconInfo, nIcon);
}

// The queue is emptied whether or not each upload worked; a failed icon returns to it at its next
// GetIcon.
void CNStdIcon::FlushPendingIcons() {
  for (const auto& [pIconInfo, nIcon] : m_Pending) RenderIcon(pIconInfo, nIcon);
  m_Pending.clear();
}

bool CNStdIcon::RenderIcon(t_IconInfo* pIconInfo, int nIcon) {
  if (FileData() == nullptr) return false;
  CNDxStdTexture* pTex = pIconInfo->m_Page->GetTexture();
  NASSERT(pTex != 0);
  if (pTex == nullptr || pTex->GetD3DTexture() == nullptr) return false;
  IDirect3DDevice9* pDevice = m_pGraphics->m_pd3dDevice;
  // Takes whatever texture is bound at stage 0 off the device before the page is locked for
  // writing.
  if (pDevice) NDxSetTexture(pDevice, 0, nullptr);
  const t_IconTexInfo& slot = *pIconInfo->m_pInfo;
  const RECT rect{static_cast<LONG>(slot.m_fLeft), static_cast<LONG>(slot.m_fTop),
                  static_cast<LONG>(slot.m_fRight), static_cast<LONG>(slot.m_fBottom)};
  D3DLOCKED_RECT locked{};
  // Locks just this slot's rectangle. pBits then points at the slot's top left pixel, so the rows
  // below count from 0.
  if (FAILED(pTex->GetD3DTexture()->LockRect(0, &locked, &rect, 0))) {
    NASSERT(0);
    return false;
  }
  // Null stands for an icon without data; its slot is filled with zeros, which are transparent in
  // A1R5G5B5, so nothing of a former icon remains.
  const uint8_t* pPixels = DecodeIcdIcon(FileData(), nIcon, m_Lz2, m_DecompBuf);
  // Pixels take 2 bytes, so a 32-pixel icon has 64-byte rows. The target advances by Pitch
  // instead, which may be wider than a row.
  const size_t rowBytes = static_cast<size_t>(m_nIconWidth) * 2;
  for (int y = 0; y < m_nIconHeight; ++y) {
    uint8_t* pRow = static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
    if (pPixels) {
      std::memcpy(pRow, pPixels + y * rowBytes, rowBytes);
    } else {
      std::memset(pRow, 0, rowBytes);
    }
  }
  pTex->GetD3DTexture()->UnlockRect(0);
  // Set after the copy, so that each early return above leaves the icon due for another upload.
  pIconInfo->m_pInfo->m_nIcon = nIcon;
  pIconInfo->m_bUploaded = true;
  return true;
}

// Looks for a slot in three steps: a page with room, a new page while the limit allows, then a
// page freed by eviction. A failed page creation also falls through to eviction. Null when none of
// them yields a slot.
t_IconInfo* CNStdIcon::AllocIcon(int nIcon) {
  TNref_ptr<CNIconTexture> page = NFirstPageWithFreeSlot(m_Pages);
  if (page.IsEmpty() && GetPageCount() < m_nPageLimit) page = CreateIconPage();
  if (page.IsEmpty())
    page = NEvictUnused(m_IconMap, m_Pending, m_dwUseStamp, [](const t_IconInfo&) { return true; });
  t_IconTexInfo* pSlot = page ? page->TakeSlot() : nullptr;
  if (pSlot == nullptr) {
    NASSERT_REPORT_(0, nullptr, "IconInfo.m_pInfo != 0");
    return nullptr;
  }
  // The map entry is made after a slot is in hand, so a failed allocation leaves no entry without
  // one. It starts as not uploaded, which makes QueueIcon accept it.
  t_IconInfo& IconInfo = m_IconMap[nIcon];
  IconInfo = t_IconInfo{nIcon, false, page, pSlot};
  return &IconInfo;
}

TNref_ptr<CNIconTexture> CNStdIcon::CreateIconPage() {
  TNref_ptr<CNIconTexture> IconTex(new (std::nothrow) CNIconTexture);
  if (IconTex.IsEmpty()) {
    NASSERT_REPORT_(0, nullptr, "!IconTex.IsNull()");
    return {};
  }
  if (FileData() == nullptr) {
    NASSERT(0);
    return {};
  }
  NFitPageToDevice(*m_pGraphics, m_nReqPageWidth, m_nReqPageHeight, m_nReqPageLimit, m_nPageWidth,
                   m_nPageHeight, m_nPageLimit);
  auto* pTexture = new CNDxStdTexture(m_pGraphics);
  // This function's own reference, given back on both ways out: after a failed creation and after
  // the page has been handed the texture.
  pTexture->AddRef();
  const HRESULT hr = pTexture->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A1R5G5B5, m_nPageWidth,
                                                 m_nPageHeight, kDoNotStorePixels);
  if (FAILED(hr)) {
    NASSERT(0);
    static_cast<CNDxDeviceObj*>(pTexture)->Release();
    return {};
  }
  IconTex->SetTexture(pTexture, m_nIconWidth, m_nIconHeight);
  static_cast<CNDxDeviceObj*>(pTexture)->Release();
  // The page joins the list once its texture exists, so a failure leaves m_Pages as it was.
  m_Pages.push_back(IconTex);
  return IconTex;
}

// The order matters: the queue points into the map, and the map entries name the page and slot to
// free, so the queue goes first and the pages last.
void CNStdIcon::FlushCache() {
  m_Pending.clear();
  for (auto& [nIcon, info] : m_IconMap) info.m_Page->FreeSlot(info.m_pInfo);
  m_IconMap.clear();
  m_Pages.clear();
}

int CNStdIcon::OnLostDevice(IDirect3DDevice9*) {
  FlushCache();
  return 0;
}

int CNStdIcon::OnDestroyDevice(IDirect3DDevice9*) {
  FlushCache();
  return 0;
}

CNDxStdTexture* CNStdIcon::GetPageTexture(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetPageCount()) return nullptr;
  return m_Pages[static_cast<size_t>(nIndex)]->GetTexture();
}

int CNStdIcon::GetGroupCount() const {
  return FileData() ? static_cast<int>(static_cast<const t_IcdHeader*>(FileData())->m_dwGroupNum) : 0;
}

int CNStdIcon::GetIconCount() const {
  return FileData() ? static_cast<int>(static_cast<const t_IcdHeader*>(FileData())->m_dwIconNum) : 0;
}

const char* CNStdIcon::GetGroupName(int nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_GroupNames.size()) return nullptr;
  return m_GroupNames[static_cast<size_t>(nIndex)].c_str();
}

// Returns 0 for an unknown group as well as for one that starts at icon 0, so a caller cannot tell
// them apart by the result.
uint32_t CNStdIcon::GetGroupFirstIcon(int nIndex) const {
  const t_IcdGroup* pGroup = FileData() ? GetGroup(FileData(), nIndex) : nullptr;
  return pGroup ? pGroup->m_dwFirstIcon : 0;
}

uint32_t CNStdIcon::FindGroupValue(const char* pszName) const {
  if (FileData() == nullptr || pszName == nullptr || *pszName == '\0') return 0;
  const t_IcdGroup* pGroup = FindGroup(FileData(), pszName);
  return pGroup ? pGroup->m_dwValue : 0;
}

// Ignores case, unlike FindGroupValue, which needs an exact match. The first matching group wins.
uint32_t CNStdIcon::FindGroupFirstIcon(const char* pszName) const {
  if (FileData() == nullptr || pszName == nullptr) return 0;
  for (size_t g = 0; g < m_GroupNames.size(); ++g) {
    if (_stricmp(m_GroupNames[g].c_str(), pszName) == 0) return GetGroupFirstIcon(static_cast<int>(g));
  }
  return 0;
}

}  // namespace qvk
