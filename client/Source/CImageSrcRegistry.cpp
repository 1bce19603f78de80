/*
 * Owns the image sources in a map by id, with a second map from name to id. Register fills both,
 * and the load and draw calls go through Find, so an unknown id loads nothing and draws 0. Clear
 * empties both maps together, which also destroys the sources and ends the validity of pointers
 * got from Find.
 */
#include "CImageSrcRegistry.h"

bool CImageSrcRegistry::Register(uint32_t dwGroup, uint32_t dwId, const char* pszName,
                                 CImageBankMap* pBankMap, const char* pszFile, const char* pszImage,
                                 const RECT* pSrc, const POINT* pOffset) {
  auto source = std::make_unique<CBasicImageSrcObj>(dwGroup, dwId, pszName);
  if (!pSrc || !source->Setup(pBankMap, pszFile, pszImage, *pSrc, pOffset)) return false;
  const auto id = static_cast<int32_t>(dwId);
  // Id 0 is refused because FindId answers 0 for an unknown name. Set-up has already run by now,
  // so a duplicate id costs a set-up whose source is then destroyed.
  if (dwId == 0 || dwGroup == 0 || m_Sources.count(id)) return false;
  // The name is read before the source is moved into the map. emplace leaves an existing name
  // alone, so a second source with the same name can be reached by its id only.
  if (!source->GetName().empty()) m_Names.emplace(source->GetName(), id);
  m_Sources.emplace(id, std::move(source));
  return true;
}

CImageSrcObj* CImageSrcRegistry::Find(int32_t nId) const {
  const auto found = m_Sources.find(nId);
  return found == m_Sources.end() ? nullptr : found->second.get();
}

int32_t CImageSrcRegistry::FindId(const char* pszName) const {
  // A null name is turned into the end iterator, as a std::string key cannot be built from null.
  const auto found = pszName ? m_Names.find(pszName) : m_Names.end();
  return found == m_Names.end() ? 0 : found->second;
}

void CImageSrcRegistry::Load(int32_t nId) {
  if (CImageSrcObj* source = Find(nId)) source->Load();
}

int32_t CImageSrcRegistry::DrawEx(IDirect3DDevice9* pDevice, int32_t nId, const float* pPos,
                                  const float* pScale, float fRotation, uint32_t dwBlend, uint32_t dwColor,
                                  uint32_t dwSpecular, uint32_t dwMode) {
  CImageSrcObj* source = Find(nId);
  return source ? source->DrawEx(pDevice, pPos, pScale, fRotation, dwBlend, dwColor, dwSpecular, dwMode) : 0;
}

int32_t CImageSrcRegistry::DrawAt(IDirect3DDevice9* pDevice, int32_t nId, const float* pPos,
                                  uint32_t dwMode) {
  static const float kUnit[2] = {1.0f, 1.0f};
  return DrawEx(pDevice, nId, pPos, kUnit, 0.0f, 0, 0xFFFFFFFF, 0, dwMode);
}

void CImageSrcRegistry::Clear() {
  m_Names.clear();
  m_Sources.clear();
}
