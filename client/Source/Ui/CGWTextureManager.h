// The textures of one image source, by file name.
#pragma once

#include "CGWTexture.h"

#include <map>
#include <string>

class CGWTextureManager {
 public:
  CGWTextureManager() = default;
  virtual ~CGWTextureManager() = default;

  CGWTexture* Find(const char* file);
  // A new texture loads the file; an existing one loads it again without smooth alpha.
  void Load(const char* file, uint32_t colorKey, bool smoothAlpha);
  void Clear() { m_Textures.clear(); }

 private:
  std::map<std::string, CGWTexture> m_Textures;
};
