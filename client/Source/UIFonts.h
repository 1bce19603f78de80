// The user-interface fonts: the built-in settings (each overridable from
// "resource/fonts.ini"), the private font files some of them need, the GDI
// glyph fonts made from the settings, the bitmap font (id 4) and the image
// fonts of digits and signs, all registered with the font manager by id.
// Main thread only; the start-up mode runs the three steps in order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvk {
class CNDxGraphics;
class CNFontManager;
class CNFontResource;
}  // namespace qvk

struct t_FontSetting {
  int32_t nId = 0;
  std::string strSection;  // empty: not overridable
  std::string strFaceName;
  std::string strFontFile;  // in "resource", or empty
  int32_t nCharSet = 0;
  int32_t nSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwTextColor = 0;
  uint32_t dwBackColor = 0;
  uint32_t dwEdgeColor = 0;
};

struct t_FontFile {
  std::string strFaceName;
  std::string strFile;
  int32_t nCharSet = 0;
  bool bLoaded = false;
};

// File names compared with ASCII case folding.
struct t_FontFileLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

using t_FontSettingMap = std::map<int32_t, t_FontSetting>;
using t_FontFileMap = std::map<std::string, t_FontFile, t_FontFileLess>;
// The private fonts, removed again when the list goes.
using t_FontResourceList = std::vector<std::unique_ptr<qvk::CNFontResource>>;

// The built-in settings, then "fonts.ini" below the file-system root. True.
bool LoadFontSettings(t_FontSettingMap& settings);
// One entry per distinct font file, each added as a private font. True.
bool AddFontFiles(const t_FontSettingMap& settings, t_FontFileMap& files, t_FontResourceList& resources);
// The setting fonts, then the image fonts.
bool CreateUIFonts(qvk::CNDxGraphics* pGraphics, qvk::CNFontManager* pFontMan,
                   const t_FontSettingMap& settings, const t_FontFileMap& files, int32_t nTextureSizeOption);
// False only when the manager refuses a font's id.
bool CreateSettingFonts(int32_t nTextureSizeOption, qvk::CNDxGraphics* pGraphics,
                        qvk::CNFontManager* pFontMan, const t_FontSettingMap& settings,
                        const t_FontFileMap& files);
// True; fonts whose texture cannot be made do not exist.
bool CreateImageFonts(qvk::CNDxGraphics* pGraphics, qvk::CNFontManager* pFontMan);

// The glyph textures of one GDI font.
struct t_FontTextureClass {
  int32_t nWidth;
  int32_t nHeight;
  int32_t nCount;
};
// The class the option chooses (0: by the available texture memory in bytes).
t_FontTextureClass SelectFontTextureClass(int32_t nOption, uint32_t dwAvailableTextureMem);
