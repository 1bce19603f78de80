/*
 * Loads a colour table once through the loader function its manager supplies, from an archive
 * member or a plain file. The palette holds a reference to the archive it was read from and
 * releases it on destruction.
 */
#include "CCharaPalette.h"

#include "CCharaResManager.h"

#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileHandle.h>

#include <algorithm>
#include <vector>

CCharaPalette::CCharaPalette(int nNumber, CCharaResManager* pManager, const char* pszName)
    : m_iNumber(nNumber), m_pManager(pManager), m_strName(pszName ? pszName : "") {}

CCharaPalette::~CCharaPalette() {
  if (m_pArchive) m_pArchive->Release();
}

void CCharaPalette::Load(const qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszArchive,
                         const char* pszFile) {
  const NPaletteLoader loader = m_pManager ? m_pManager->GetPaletteLoader() : nullptr;
  // Only a successful load sets m_pColours, so a failed one may be tried again while a loaded
  // palette stays as it is.
  if (m_pColours || !pFileSys || !pszFile) return;
  const bool inArchive = pszArchive && *pszArchive;
  m_strArchivePath = inArchive ? pFileSys->GetFullPathString(pszArchive) : "";
  m_strFile = inArchive ? pszFile : pFileSys->GetFullPathString(pszFile);
  if (!loader) return;
  std::vector<uint32_t> colours;
  qvk::CNPkdFileHandle* archive = nullptr;
  const bool loaded = loader(pFileSys, pPkdMap, inArchive ? m_strArchivePath.c_str() : nullptr,
                             m_strFile.c_str(), &colours, &archive);
  // The archive is kept even when the colours failed to load.
  if (archive) {
    if (m_pArchive) m_pArchive->Release();
    m_pArchive = archive;
    if (m_pManager) m_pManager->GetArchiveKeeper().Keep(archive, 0, 0);
  }
  // A table of any other length is refused, so m_pColours is either null or holds kColourCount
  // entries.
  if (!loaded || colours.size() != kColourCount) return;
  m_pColours = std::make_unique<uint32_t[]>(kColourCount);
  std::copy(colours.begin(), colours.end(), m_pColours.get());
}
