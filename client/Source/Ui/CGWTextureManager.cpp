/*
 * Keeps one texture per file name and loads it on request.
 */
#include "CGWTextureManager.h"

// The pointer survives later loads, since a map does not move its entries, but not Clear.
CGWTexture* CGWTextureManager::Find(const char* file) {
  auto it = m_Textures.find(file);
  return it != m_Textures.end() ? &it->second : nullptr;
}

void CGWTextureManager::Load(const char* file, uint32_t colorKey, bool smoothAlpha) {
  auto [it, added] = m_Textures.try_emplace(file);
  it->second.Load(file, colorKey, added && smoothAlpha);
}
