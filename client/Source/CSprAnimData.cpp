#include "CSprAnimData.h"

#include "CPkdKeepMap.h"
#include "CSprAnimMap.h"
#include "DataImage.h"

#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileHandle.h>
#include <Gam_CNPkdFileMap.h>

CSprAnimData::CSprAnimData(CSprAnimMap* pMap, const char* pszFileName, const char* pszArchiveName)
    : m_strFileName(pszFileName), m_strArchiveName(pszArchiveName ? pszArchiveName : ""), m_pMap(pMap) {}

CSprAnimData::~CSprAnimData() {
  CancelFileRequest(m_Request);
  if (m_pArchive) {
    m_pArchive->RemoveCallback(this);
    m_pArchive->Release();
  }
}

uint32_t CSprAnimData::Release() {
  const uint32_t left = --m_nUse;
  if (left == 0) {
    if (m_pMap) m_pMap->m_Entries.Remove(this);
    delete this;
  }
  return left;
}

// An archive that failed never calls back: its members fail with it.
bool CSprAnimData::IsFailed() const {
  return m_bFailed || (m_pArchive && m_pArchive->IsFailed());
}

// The flag of a checked image may have come with the file: the entry checks
// the bytes itself (an archive member another cache checked passes again).
void CSprAnimData::TakeImage(uint8_t* pBytes, uint32_t nSize) {
  if (VerifyAnmdImage(pBytes, nSize) == 0) {
    m_bFailed = true;
    return;
  }
  m_Image = CAnmdImage(pBytes, nSize);
}

bool CSprAnimData::LoadFile(qvk::CNFileSys* pFileSys, bool bNow) {
  qvk::CNFileHandle* handle = nullptr;
  const int result = !pFileSys ? -1
                     : bNow ? pFileSys->LoadNow(&handle, m_strFileName.c_str(), 0, qvk::NFS_SIZE_WHOLE, this,
                                                OnFileLoaded, 0)
                            : pFileSys->RequestLoad(&handle, m_strFileName.c_str(), 0, qvk::NFS_SIZE_WHOLE,
                                                    this, OnFileLoaded, 0);
  if (handle && !bNow && result >= 0) AssignFileHandle(m_Request, handle);
  if (handle && bNow) handle->Release();
  if (result < 0) m_bFailed = true;
  return result >= 0;
}

void CSprAnimData::OnFileLoaded(qvk::CNFileSys*, qvk::CNFsQueue* pQueue, uint32_t) {
  auto* self = static_cast<CSprAnimData*>(pQueue->GetUserValue());
  qvk::CNFileHandle* handle = pQueue->GetHandle();
  uint8_t* bytes = handle->GetAddress();
  const uint32_t size = handle->GetDataSize();
  handle->DetachBuffer();
  self->m_pBuffer.reset(bytes);
  self->TakeImage(bytes, size);
  ReleaseFileHandle(self->m_Request);
}

bool CSprAnimData::LoadFromArchive(qvk::CNPkdFileMap* pPkdMap, bool bNow, CPkdKeepMap* pKeep) {
  if (pPkdMap) pPkdMap->LoadPkd(&m_pArchive, m_strArchiveName.c_str(), true, OnArchiveLoaded, this, bNow);
  if (!m_pArchive) {
    m_bFailed = true;
    return false;
  }
  if (pKeep) pKeep->Keep(m_pArchive, 0, 0);
  return true;
}

void CSprAnimData::OnArchiveLoaded(qvk::CNPkdFileHandle* pArchive, void* pValue) {
  auto* self = static_cast<CSprAnimData*>(pValue);
  uint32_t size = 0;
  const BYTE* data =
      pArchive->IsReady() ? pArchive->GetFileData(self->m_strFileName.c_str(), &size) : nullptr;
  if (!data) {
    self->m_bFailed = true;
    return;
  }
  // The archive's buffer is writable memory it owns: the check marks the
  // member, which every cache that shares it checks again on its own.
  self->TakeImage(const_cast<BYTE*>(data), size);
}
