/*
 * Loads a bank's table into image records, then reads single images and makes their textures on
 * demand. Load goes through the file system, whose completions fill the records, or reads the file
 * directly when there is none; both ways meet in FillRecords. GetTexture and FindImage ask
 * IsReady, where CheckReady settles failed table reads and starts missing images of a whole bank.
 * StartImageLoad leads an image through its loading, ready and failed bits, by ReadImageNow at
 * once or by OnImageLoaded when a queued read completes. Requests carry the bank or image as a
 * pointer, so they are cancelled before it goes.
 */
#include "CImageBankList.h"

#include "DataImage.h"

#include <Gam_CNFileSys.h>
#include <Net_LeBytes.h>
#include <Sys_CNFile.h>
#include <win32.h>

#include <cstring>

namespace {

constexpr uint32_t kBankHeadSize = 12;
constexpr uint32_t kNameSize = 32;
constexpr int kTableReadFailed = -88;
constexpr int kOpenFailed = -96;

// Version 1 entries hold only size and offset; other versions add a 32-byte name, 40 bytes in all.
uint32_t EntrySize(uint16_t nVersion) {
  return nVersion == 1 ? 8 : 8 + kNameSize;
}

uint64_t RoundUp4(uint64_t n) {
  return (n + 3) & ~uint64_t{3};
}

// Reads nSize bytes at nAt of an open file into a new buffer (rounded up to
// whole words); null when the range does not lie inside the file, which is
// checked before any memory is taken for it.
uint8_t* ReadRange(qvk::CNFile& file, uint32_t nAt, uint32_t nSize) {
  // Summed in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass.
  if (uint64_t{nAt} + nSize > file.GetSize(nullptr)) return nullptr;
  if (file.Seek(static_cast<LONG>(nAt), nullptr, FILE_BEGIN) != nAt) return nullptr;
  // An empty range still gets four bytes, so that null means failure alone.
  auto* buffer = new uint8_t[RoundUp4(nSize) ? RoundUp4(nSize) : 4];
  DWORD read = 0;
  if (!file.Read(buffer, nSize, &read) || read != nSize) {
    delete[] buffer;
    return nullptr;
  }
  return buffer;
}

}  // namespace

bool CImageBankList::t_NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return _mbsicmp(a.c_str(), b.c_str()) < 0;
}

CImageBankList::~CImageBankList() {
  Clear();
}

CImageBankInfo* CImageBankList::Image(int32_t nIndex) const {
  return nIndex >= 0 && nIndex < GetImageCount() ? m_Images[nIndex].get() : nullptr;
}

uint32_t CImageBankList::GetImageState(int32_t nIndex) const {
  const CImageBankInfo* info = Image(nIndex);
  return info ? info->GetState() : 0;
}

void CImageBankList::Clear() {
  // Must precede the clearing: a completion still to come would write into this bank.
  CancelFileRequest(m_Held);
  m_Lock.Lock();
  m_Images.clear();
  m_pFileSys = nullptr;
  m_strName.clear();
  m_dwUseTick = 0;
  m_dwPrepared = 0;
  m_bWholeBank = false;
  m_bLoaded = false;
  m_bReadyKnown = false;
  m_dwError = IMGBNK_ERR_NONE;
  m_bBusy = false;
  m_pGraphics = nullptr;
  m_nVersion = 0;
  m_NameMap.clear();
  m_Lock.Unlock();
}

bool CImageBankList::Load(qvk::CNDxGraphics* pGraphics, qvk::CNFileSys* pFileSys, const char* pszName,
                          bool bWholeBank, bool bPalette, bool bImmediate) {
  if (!pszName || !*pszName) return false;
  // Comes before the fields below are set, because it resets the name, the file system and the
  // graphics. An empty name has already returned and left the current bank alone.
  Clear();
  m_pGraphics = pGraphics;
  m_pFileSys = pFileSys;
  m_strName = pszName;
  m_bPalette = bPalette;
  m_bWholeBank = bWholeBank;
  m_bImmediate = bImmediate;
  const bool started = pFileSys ? StartFileSystemLoad() : LoadDirect();
  if (!started) m_dwError = IMGBNK_ERR_START;
  return started;
}

bool CImageBankList::StartFileSystemLoad() {
  qvk::CNFileHandle* handle = nullptr;
  const char* name = m_strName.c_str();
  int result;
  if (m_bWholeBank) {
    result = m_bImmediate
                 ? m_pFileSys->LoadNow(&handle, name, 0, qvk::NFS_SIZE_WHOLE, this, OnWholeLoaded, 0)
                 : m_pFileSys->RequestLoad(&handle, name, 0, qvk::NFS_SIZE_WHOLE, this, OnWholeLoaded, 0);
  } else {
    // Set before the request, because OnTableLoaded clears it; set afterwards, it could stay on
    // for good.
    m_bBusy = true;
    result = m_bImmediate ? m_pFileSys->LoadNowEx(&handle, ReadTable, 0, name, 0, kBankHeadSize, this,
                                                  OnTableLoaded, 0)
                          : m_pFileSys->RequestLoadEx(&handle, ReadTable, 0, name, 0, kBankHeadSize, this,
                                                      OnTableLoaded, 0);
    if (result < 0) m_bBusy = false;
  }
  if (handle) m_strFullPath = handle->GetName();
  // A queued handle is held so that CheckReady can see a failed read; an immediate one is done
  // with and released.
  if (handle && !m_bImmediate) AssignFileHandle(m_Held, handle);
  if (handle && m_bImmediate) handle->Release();
  return result >= 0;
}

int CImageBankList::ReadTable(qvk::CNFileSys*, qvk::CNThreadCritSec*, qvk::CNFsQueue* pQueue, uint32_t) {
  qvk::CNFile file;
  if (!file.OpenRead(pQueue->GetName())) return kOpenFailed;
  uint8_t head[kBankHeadSize];
  DWORD read = 0;
  if (!file.Read(head, kBankHeadSize, &read) || read != kBankHeadSize) return kTableReadFailed;
  if (CheckBnkdHead(head, kBankHeadSize) < 0) return kTableReadFailed;
  const uint16_t version = qvk::NGetLE16(head + 4);
  // Only the head tells how long the table is: 100 named images need 12 + 100 * 40 = 4012 bytes.
  // That buffer then replaces the 12 bytes asked for.
  const uint64_t length = kBankHeadSize + uint64_t{qvk::NGetLE32(head + 8)} * EntrySize(version);
  if (length > file.GetSize(nullptr)) return kTableReadFailed;
  uint8_t* buffer = ReadRange(file, 0, static_cast<uint32_t>(length));
  if (!buffer) return kTableReadFailed;
  // Once accepted the buffer belongs to the queue; refused, it is still ours to delete.
  if (!pQueue->SetLoadBuf(buffer, static_cast<uint32_t>(length))) {
    delete[] buffer;
    return kTableReadFailed;
  }
  return 0;
}

bool CImageBankList::FillRecords(uint8_t* pData, uint32_t nSize, bool bSetError) {
  const int flags = CheckBnkdHead(pData, nSize);
  const uint32_t count = nSize >= kBankHeadSize ? qvk::NGetLE32(pData + 8) : 0;
  const uint16_t version = nSize >= kBankHeadSize ? qvk::NGetLE16(pData + 4) : 0;
  // Count and version are 0 for data shorter than a head, and the 64-bit product keeps a huge
  // count from wrapping past the size check.
  if (flags < 0 || kBankHeadSize + uint64_t{count} * EntrySize(version) > nSize) {
    if (bSetError) m_dwError = IMGBNK_ERR_HEAD;
    return false;
  }
  if (count == 0) {
    if (bSetError) m_dwError = IMGBNK_ERR_NO_IMAGES;
    return false;
  }
  m_nVersion = version;
  m_Images.clear();
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* entry = pData + kBankHeadSize + i * EntrySize(version);
    // The entry stores size first and offset second, the reverse of the constructor's order.
    m_Images.push_back(std::make_unique<CImageBankInfo>(m_pGraphics, qvk::NGetLE32(entry + 4),
                                                        qvk::NGetLE32(entry), m_bPalette));
    if (version == 1 || entry[8] == 0) continue;
    char name[kNameSize + 1] = {};
    // Names are stored with all bits inverted, 0xBE for 'A'. They are turned back in the caller's
    // buffer, so a second pass over the same buffer would spoil them; name's 33rd byte stays 0 and
    // ends a full-length name.
    for (uint32_t j = 0; j < kNameSize; ++j) entry[8 + j] = static_cast<uint8_t>(~entry[8 + j]);
    std::memcpy(name, entry + 8, kNameSize);
    m_Images.back()->SetName(name);
    // emplace keeps the first index when names repeat, case aside.
    if (*name) m_NameMap.emplace(name, static_cast<int32_t>(i));
  }
  m_bLoaded = true;
  return true;
}

void CImageBankList::OnTableLoaded(qvk::CNFileSys*, qvk::CNFsQueue* pQueue, uint32_t) {
  auto* self = static_cast<CImageBankList*>(pQueue->GetUserValue());
  qvk::CNFileHandle* handle = pQueue->GetHandle();
  self->m_strFullPath = handle->GetName();
  self->m_Lock.Lock();
  // Cleared even when FillRecords then fails: the bank stays unloaded and m_dwError tells why.
  self->m_bBusy = false;
  self->m_Lock.Unlock();
  self->FillRecords(handle->GetAddress(), handle->GetDataSize(), true);
}

void CImageBankList::OnWholeLoaded(qvk::CNFileSys*, qvk::CNFsQueue* pQueue, uint32_t) {
  auto* self = static_cast<CImageBankList*>(pQueue->GetUserValue());
  qvk::CNFileHandle* handle = pQueue->GetHandle();
  self->m_strFullPath = handle->GetName();
  if (!self->FillRecords(handle->GetAddress(), handle->GetDataSize(), true)) return;
  // Runs while the handle's buffer still stands, since images without a kept source are read in
  // place.
  self->PrepareAll(handle->GetAddress(), handle->GetDataSize());
}

void CImageBankList::PrepareAll(uint8_t* pData, uint32_t nSize) {
  for (int32_t i = 0; i < GetImageCount(); ++i) {
    CImageBankInfo& info = *m_Images[i];
    // An image reaching past the file fails alone; the others are still prepared.
    const bool inside = uint64_t{info.GetOffset()} + info.GetSize() <= nSize;
    if (!inside || !PrepareImage(i, pData + info.GetOffset(), info.GetSize(), m_bPalette))
      info.Set(IMGBNK_FAILED, true);
  }
  Sleep(1);
}

bool CImageBankList::PrepareImage(int32_t nIndex, uint8_t* pBlock, uint32_t nSize, bool bCopy) {
  CImageBankInfo& info = *m_Images[nIndex];
  info.Free();
  info.Set(IMGBNK_KEEP_SOURCE, bCopy);
  uint8_t* block = pBlock;
  // A kept image needs a copy that outlives the load's buffer; otherwise the texture is made at
  // once from pBlock.
  if (bCopy) {
    block = new uint8_t[RoundUp4(nSize) ? RoundUp4(nSize) : 4];
    std::memcpy(block, pBlock, nSize);
  }
  info.SetFormatOverride(0);
  info.Set(IMGBNK_LOADING, true);
  if (!info.TakeBlock(block, nSize, bCopy)) return false;
  info.Set(IMGBNK_READY, true);
  if (bCopy) return true;
  const bool made = info.CreateTexture(m_strFullPath.c_str());
  // Clears the pointers into the caller's buffer, which the image must not use after the load.
  info.DropBlock();
  info.Set(IMGBNK_LOADING, false);
  return made;
}

bool CImageBankList::LoadDirect() {
  m_strFullPath = m_strName;
  qvk::CNFile file;
  uint8_t head[kBankHeadSize];
  DWORD read = 0;
  if (!file.OpenRead(m_strFullPath.c_str()) || !file.Read(head, kBankHeadSize, &read) ||
      read != kBankHeadSize || CheckBnkdHead(head, kBankHeadSize) < 0) {
    return false;
  }
  const uint16_t version = qvk::NGetLE16(head + 4);
  const uint32_t count = qvk::NGetLE32(head + 8);
  if (count == 0) return true;
  const uint64_t length = kBankHeadSize + uint64_t{count} * EntrySize(version);
  if (length > file.GetSize(nullptr)) return false;
  // The records copy what they need, so the table can go at the end of this method.
  std::unique_ptr<uint8_t[]> table(ReadRange(file, 0, static_cast<uint32_t>(length)));
  // The head in the buffer is read anew: not yet marked checked.
  if (!table || !FillRecords(table.get(), static_cast<uint32_t>(length), false)) return false;
  if (m_bWholeBank) {
    for (int32_t i = 0; i < GetImageCount(); ++i) StartImageLoad(i, 0, m_bPalette, true);
    Sleep(1);
  }
  return true;
}

bool CImageBankList::CheckReady() {
  m_Lock.Lock();
  const bool busy = m_bBusy;
  m_Lock.Unlock();
  if (busy && !m_Held.IsNull() && m_Held->GetErrorStatus() != 0) {
    // The queued table read failed (no file, or not a bank's head): no
    // completion comes, so the bank says so itself.
    m_bBusy = false;
    m_dwError = IMGBNK_ERR_READ;
    ReleaseFileHandle(m_Held);
  }
  if (m_bBusy || !m_bLoaded) return false;
  if (m_bWholeBank && !m_bPalette && m_dwPrepared != m_Images.size() && !CountPrepared()) return false;
  ReleaseFileHandle(m_Held);
  m_bReadyKnown = true;
  return true;
}

bool CImageBankList::CountPrepared() {
  m_dwPrepared = 0;
  for (int32_t i = 0; i < GetImageCount(); ++i) {
    CImageBankInfo& info = *m_Images[i];
    if (!info.Has(IMGBNK_READY)) {
      // After a purge this brings missing images back with their old format. A queued read is not
      // ready at once, so the loop stops there and images load one after another.
      if (!info.Has(IMGBNK_LOADING) && !info.Has(IMGBNK_FAILED))
        StartImageLoad(i, info.GetFormatOverride(), info.Has(IMGBNK_KEEP_SOURCE), m_bImmediate);
      if (!info.Has(IMGBNK_READY)) return false;
    }
    ++m_dwPrepared;
  }
  return true;
}

qvk::CNDxStdTexture* CImageBankList::GetTexture(int32_t nIndex, uint32_t dwFormatOverride, bool bImmediate) {
  CImageBankInfo* info = IsReady() ? Image(nIndex) : nullptr;
  if (!info) return nullptr;
  info->SetUseTick(m_dwUseTick);
  if (info->Has(IMGBNK_FAILED) || info->Has(IMGBNK_KEEP_SOURCE)) return nullptr;
  if (info->Has(IMGBNK_READY)) return info->GetTexture();
  if (info->Has(IMGBNK_LOADING)) return nullptr;
  StartImageLoad(nIndex, dwFormatOverride, false, bImmediate);
  // Set already after an immediate read, still null for a queued one.
  return info->GetTexture();
}

qvk::CNDxStdTexture* CImageBankList::GetPalettedTexture(int32_t nIndex, const uint32_t* pPalette,
                                                        uint32_t dwFormat, CPaletteKey* pKey) {
  CImageBankInfo* info = m_bLoaded ? Image(nIndex) : nullptr;
  if (!info || info->Has(IMGBNK_FAILED)) return nullptr;
  if (!info->Has(IMGBNK_KEEP_SOURCE)) return GetTexture(nIndex, 0, false);
  // Outside whole-bank mode the pixels are read on first use.
  if (!info->Has(IMGBNK_READY | IMGBNK_LOADING)) StartImageLoad(nIndex, 0, true, true);
  if (!info->Has(IMGBNK_READY)) return nullptr;
  info->SetUseTick(m_dwUseTick);
  return info->GetPalettedTexture(pPalette, pKey, dwFormat, m_strFullPath.c_str());
}

void CImageBankList::StartImageLoad(int32_t nIndex, uint32_t dwFormatOverride, bool bKeep, bool bImmediate) {
  CImageBankInfo& info = *m_Images[nIndex];
  info.Free();
  info.Set(IMGBNK_KEEP_SOURCE, bKeep);
  info.Set(IMGBNK_LOADING, true);
  info.SetFormatOverride(dwFormatOverride);
  if (!m_pFileSys || bImmediate) {
    ReadImageNow(info);
    return;
  }
  CFileHandleHolder& request = info.Request();
  // An earlier read still queued would otherwise complete over the new one.
  CancelFileRequest(request);
  qvk::CNFileHandle* handle = nullptr;
  // The image is the user value here, not the bank; its unique_ptr keeps the address steady as the
  // vector changes.
  if (m_pFileSys->RequestLoad(&handle, m_strName.c_str(), info.GetOffset(),
                              static_cast<int32_t>(info.GetSize()), &info, OnImageLoaded, 0) >= 0) {
    AssignFileHandle(request, handle);
  }
}

void CImageBankList::ReadImageNow(CImageBankInfo& info) {
  qvk::CNFile file;
  uint8_t* block =
      file.OpenRead(m_strFullPath.c_str()) ? ReadRange(file, info.GetOffset(), info.GetSize()) : nullptr;
  if (!block || !info.TakeBlock(block, info.GetSize(), true)) {
    info.Set(IMGBNK_FAILED, true);
    return;
  }
  info.Set(IMGBNK_READY, true);
  FinishImage(info, m_strFullPath.c_str(), true);
}

void CImageBankList::FinishImage(CImageBankInfo& info, const char* pszPath, bool bSleep) {
  if (info.Has(IMGBNK_KEEP_SOURCE)) return;
  const bool made = info.CreateTexture(pszPath);
  if (made && bSleep) Sleep(1);
  info.DropBlock();
  if (made) info.Set(IMGBNK_LOADING, false);
}

void CImageBankList::OnImageLoaded(qvk::CNFileSys*, qvk::CNFsQueue* pQueue, uint32_t) {
  auto* info = static_cast<CImageBankInfo*>(pQueue->GetUserValue());
  qvk::CNFileHandle* handle = pQueue->GetHandle();
  uint8_t* block = handle->GetAddress();
  const uint32_t size = handle->GetDataSize();
  // The image takes the buffer over as its own block, so the handle must let go of it or it would
  // be freed twice.
  handle->DetachBuffer();
  if (!info->TakeBlock(block, size, true)) {
    info->Set(IMGBNK_FAILED, true);
  } else {
    info->Set(IMGBNK_READY, true);
    FinishImage(*info, pQueue->GetName(), false);
  }
  // Last, because the handle and its queue entry are used up to here.
  ReleaseFileHandle(info->Request());
}

int32_t CImageBankList::FindImage(const char* pszName) {
  if (!pszName || !*pszName) return -3;
  if (!IsReady()) return -2;
  const auto found = m_NameMap.find(pszName);
  return found == m_NameMap.end() ? -1 : found->second;
}

bool CImageBankList::FreeImage(int32_t nIndex) {
  CImageBankInfo* info = m_bLoaded ? Image(nIndex) : nullptr;
  return info && info->Free();
}

bool CImageBankList::FreeImageByName(const char* pszName) {
  const auto found = pszName ? m_NameMap.find(pszName) : m_NameMap.end();
  return found != m_NameMap.end() && FreeImage(found->second);
}

int32_t CImageBankList::PurgeUnused(uint32_t dwTicks) {
  if (!m_bLoaded) return 0;
  int32_t freed = 0;
  for (const auto& info : m_Images) {
    if (!info->Has(IMGBNK_READY)) continue;
    // An image used at tick 100 with dwTicks 50 is kept up to bank tick 150 and freed at 151.
    if (dwTicks != 0 && info->GetUseTick() + dwTicks >= m_dwUseTick) continue;
    if (info->Free()) ++freed;
    // A whole bank outside palette mode has to be counted again, which reads the freed images anew
    // on the next IsReady.
    m_dwPrepared = 0;
    m_bReadyKnown = false;
  }
  return freed;
}
