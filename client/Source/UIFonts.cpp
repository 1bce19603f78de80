/*
 * Builds the interface fonts and registers them with the font manager under fixed ids.
 * LoadFontSettings fills the settings, AddFontFiles loads the font files they name, and
 * CreateUIFonts makes the fonts drawn from faces and then those cut from images. The order
 * matters: ChooseFace reads the bLoaded marks that AddFontFiles sets, so a setting with a font
 * file gets the fallback face if its file has not been added first.
 */
#include "UIFonts.h"

#include "ClientResourceIds.h"
#include "ImageFontGlyphs.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <Gam_CNFileSys.h>
#include <Sys_CNFontResource.h>
#include <Sys_ExLogFile.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNStdFont.h>
#include <d3dx9image.h>

#include <array>

namespace {

// Red goes in the low byte, as in a Windows COLORREF: Rgb(96, 0, 64) gives 0x00400060.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return r | (g << 8) | (b << 16);
}

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kEdge = Rgb(32, 32, 32);
constexpr const char* kUiGothic = "MS UI Gothic";
// The Japanese face name in the 8-bit code page.
constexpr const char* kPGothic = "MS P \x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr const char* kFallbackFace = "Times New Roman";
constexpr const char* kResourceFolder = "resource";
// No built-in row or image font uses this id, so the bitmap font does not collide with them.
constexpr int32_t kBitmapFontId = 4;

// The default charset 128 is SHIFTJIS_CHARSET; the rows with a font file of their own pass 0,
// ANSI_CHARSET. Text and edge colours are the same for every row, and only the back colour can
// vary.
t_FontSetting Row(int32_t id, const char* section, const char* face, int32_t size, uint32_t flags,
                  uint32_t back = kBlack, const char* file = "", int32_t charset = 128) {
  return {id, section, face, file, charset, size, flags, kWhite, back, kEdge};
}

// The order of the rows has no effect, because LoadFontSettings stores them in a map keyed by id.
// Ids must stay distinct: emplace would drop a second row with the same id.
const std::array<t_FontSetting, 19>& BuiltInFonts() {
  static const std::array<t_FontSetting, 19> rows{
      Row(1, "chat", kUiGothic, 12, 0x00001),
      Row(5, "copyright", kPGothic, 16, 0x00111),
      Row(6, "debug", kPGothic, 16, 0x00111),
      Row(2, "name", kPGothic, 14, 0x00021),
      Row(7, "ui", kPGothic, 12, 0x00001),
      Row(8, "ui_bold", kPGothic, 12, 0x00201),
      Row(9, "ui_small", kPGothic, 8, 0x00001),
      Row(10, "ui_big", kPGothic, 14, 0x00201),
      Row(16, "ui_itemnumber", kPGothic, 8, 0x00001),
      Row(14, "ui_type", kPGothic, 14, 0x00121),
      Row(15, "ui_name", kPGothic, 12, 0x00001),
      Row(23, "ui_statusbar", kUiGothic, 12, 0x00121),
      Row(24, "ui_statusbox", kUiGothic, 12, 0x00201),
      Row(20, "ui_btl_skill", kPGothic, 30, 0x10001, Rgb(96, 0, 64)),
      Row(21, "ui_btl_text", kPGothic, 32, 0x00201),
      Row(34, "returnhometime", kPGothic, 24, 0x10103),
      Row(35, "blntxt", kPGothic, 12, 0x00001),
      Row(36, "chat_quorash", "Zorv_quorash", 12, 0x20403, kBlack, "dataf10.dat", 0),
      Row(37, "blntxt_quorash", "Zorv_quorash", 12, 0x20403, kBlack, "dataf10.dat", 0),
  };
  return rows;
}

// A name below the file-system root, made absolute.
std::string RootPath(const std::string& relative) {
  // Without a game interface or a file system the name comes back unchanged, still relative.
  qvk::CNFileSys* pFileSys = qvk::g_pNGameInterface ? qvk::g_pNGameInterface->m_pFileSys : nullptr;
  return pFileSys ? pFileSys->GetFullPathString(relative.c_str()) : relative;
}

std::string ResourcePath(const char* pszFile) {
  return RootPath(qvk::NMakePathString(kResourceFolder, pszFile));
}

std::string ProfileString(const char* pszSection, const char* pszKey, const std::string& current,
                          const char* pszFile) {
  // The current value is passed as the default, so a key missing from the file leaves the setting
  // as it was. The buffer holds 259 characters and the terminator; a longer value is cut.
  char buffer[260] = {};
  GetPrivateProfileStringA(pszSection, pszKey, current.c_str(), buffer, sizeof(buffer), pszFile);
  return buffer;
}

int32_t ProfileInt(const char* pszSection, const char* pszKey, int32_t current, const char* pszFile) {
  // A missing key gives back the current value. The API returns an unsigned number, and the cast
  // restores the sign of a negative one.
  return static_cast<int32_t>(GetPrivateProfileIntA(pszSection, pszKey, current, pszFile));
}

// Colours are not read from the file. The section pointer stays valid throughout because
// strSection is not assigned here.
void ApplyOverrides(t_FontSetting& s, const char* pszFile) {
  const char* section = s.strSection.c_str();
  s.strFaceName = ProfileString(section, "fontname", s.strFaceName, pszFile);
  s.strFontFile = ProfileString(section, "fontfile", s.strFontFile, pszFile);
  s.nCharSet = ProfileInt(section, "charset", s.nCharSet, pszFile);
  s.nSize = ProfileInt(section, "fontsize", s.nSize, pszFile);
  s.dwFlags = static_cast<uint32_t>(ProfileInt(section, "flags", static_cast<int32_t>(s.dwFlags), pszFile));
}

// The font file's base name with ".fot", in the working folder.
std::string ResourceFileName(const std::string& fontPath) {
  // A path ending in "dataf10.dat" gives "dataf10.fot"; the null arguments drop the drive, folder
  // and extension.
  char szName[MAX_PATH] = {};
  _splitpath(fontPath.c_str(), nullptr, nullptr, szName, nullptr);
  return std::string(szName) + ".fot";
}

bool AddPrivateFont(t_FontFile& file, t_FontResourceList& resources) {
  const std::string fontPath = ResourcePath(file.strFile.c_str());
  // The list takes ownership before Create runs, so an entry stays in it even when loading fails.
  resources.push_back(std::make_unique<qvk::CNFontResource>());
  qvk::CNFontResource& resource = *resources.back();
  if (!resource.Create(0, ResourceFileName(fontPath).c_str(), fontPath.c_str(), nullptr, true)) return false;
  // FR_PRIVATE limits the font to this process; Add is tried only when AddEx reports failure.
  return resource.AddEx(FR_PRIVATE, 0) || resource.Add();
}

// The face and charset a setting's font is made with.
void ChooseFace(const t_FontSetting& s, const t_FontFileMap& files, std::string& face, int32_t& charset) {
  face = s.strFaceName;
  charset = s.nCharSet;
  if (s.strFontFile.empty()) return;
  const auto found = files.find(s.strFontFile);
  if (found != files.end() && found->second.bLoaded) {
    // The face is the one recorded with the file, which comes from the first setting that named
    // it, while the charset stays this setting's own.
    face = found->second.strFaceName;
    return;
  }
  // The font file is missing from the map or did not load, so both the face and the charset are
  // replaced.
  face = kFallbackFace;
  charset = 0;
}

void CreateBitmapFont(qvk::CNDxGraphics* pGraphics, qvk::CNFontManager* pFontMan) {
  auto* texture = new qvk::CNDxStdTexture(pGraphics);
  // This function takes its own reference before anything can fail and gives it back at the end on
  // both paths.
  texture->AddRef();
  // The colour key turns opaque black pixels transparent, and the managed pool lets Direct3D
  // restore the texture after a device reset.
  const HRESULT hr = texture->CreateTextureFromResourceEx(
      GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_SYSTEM_FONT), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
      D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, D3DCOLOR_ARGB(255, 0, 0, 0),
      nullptr, nullptr);
  if (SUCCEEDED(hr)) {
    qvk::TNref_ptr<qvk::CNStdFont> font(new qvk::CNStdFont(pGraphics));
    // The range runs from the space to the tilde, the 95 printable ASCII characters.
    const qvk::t_FontCharRange range{texture, 0x20, 0x7E};
    font->CreateFromTextures(&range, 1, 16, 16);
    pFontMan->AddFont(kBitmapFontId, font);
  }
  texture->qvk::CNDxDeviceObj::Release();
}

struct t_ImageFontTexture {
  const char* pszFile;
  const char* pszName;  // device-object name, or null
  // All these fonts share the one texture; each id has its own glyph table from
  // GetImageFontGlyphs.
  std::vector<int32_t> fontIds;
};

void CreateFontsOnTexture(qvk::CNDxGraphics* pGraphics, qvk::CNFontManager* pFontMan,
                          const t_ImageFontTexture& source) {
  auto* texture = new qvk::CNDxStdTexture(pGraphics);
  texture->AddRef();
  // A colour key of 0 turns keying off, so the image's own alpha is kept.
  const HRESULT hr = texture->CreateTextureFromFileEx(
      RootPath(source.pszFile).c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr);
  if (SUCCEEDED(hr)) {
    if (source.pszName != nullptr) texture->SetKey(source.pszName, 0xFFFFFFFF);
    for (int32_t id : source.fontIds) {
      qvk::TNref_ptr<qvk::CNStdFont> font(new qvk::CNStdFont(pGraphics));
      const qvk::t_PropFontElm element{texture, GetImageFontGlyphs(id)};
      font->CreateProportional(&element, 1);
      pFontMan->AddFont(id, font);
    }
  }
  texture->qvk::CNDxDeviceObj::Release();
}

}  // namespace

// Names that differ only in case count as the same key, so such spellings share one map entry and
// the file is added once.
bool t_FontFileLess::operator()(const std::string& a, const std::string& b) const {
  return _stricmp(a.c_str(), b.c_str()) < 0;
}

bool LoadFontSettings(t_FontSettingMap& settings) {
  settings.clear();
  for (const t_FontSetting& row : BuiltInFonts()) settings.emplace(row.nId, row);
  const std::string iniPath = ResourcePath("fonts.ini");
  // Without the file the built-in values stand, and this still counts as success.
  if (GetFileAttributesA(iniPath.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  for (auto& entry : settings)
    if (!entry.second.strSection.empty()) ApplyOverrides(entry.second, iniPath.c_str());
  return true;
}

bool AddFontFiles(const t_FontSettingMap& settings, t_FontFileMap& files, t_FontResourceList& resources) {
  for (const auto& entry : settings) {
    const t_FontSetting& s = entry.second;
    if (!s.strFontFile.empty())
      files.emplace(s.strFontFile, t_FontFile{s.strFaceName, s.strFontFile, s.nCharSet});
  }
  // Files are added only after all settings are collected, so built-in rows 36 and 37, which name
  // the same file, cause one load. A failure is just recorded in bLoaded for ChooseFace to act on.
  for (auto& entry : files) entry.second.bLoaded = AddPrivateFont(entry.second, resources);
  return true;
}

t_FontTextureClass SelectFontTextureClass(int32_t nOption, uint32_t dwAvailableTextureMem) {
  int32_t nClass = nOption;
  if (nOption == 0) {
    // The shift turns bytes into whole megabytes: 20 MB gives class 2, 50 MB class 1, and 64 MB or
    // more class 0.
    const uint32_t megabytes = dwAvailableTextureMem >> 20;
    nClass = megabytes < 32 ? 2 : (megabytes < 64 ? 1 : 0);
  }
  if (nClass == 1) return {512, 256, 16};
  if (nClass == 2) return {256, 256, 32};
  // Class 0 and unknown options end here. All three classes hold the same 2,097,152 texels and
  // differ only in page size and count.
  return {512, 512, 8};
}

bool CreateSettingFonts(int32_t nTextureSizeOption, qvk::CNDxGraphics* pGraphics,
                        qvk::CNFontManager* pFontMan, const t_FontSettingMap& settings,
                        const t_FontFileMap& files) {
  IDirect3DDevice9* pDevice = pGraphics ? pGraphics->m_pd3dDevice : nullptr;
  // The device is asked only for option 0. Without a device, 64 MB is assumed, which is not below
  // the 64 limit and so selects class 0.
  const uint32_t available =
      nTextureSizeOption == 0 && pDevice ? pDevice->GetAvailableTextureMem() : 64u << 20;
  const t_FontTextureClass pages = SelectFontTextureClass(nTextureSizeOption, available);
  for (const auto& entry : settings) {
    const t_FontSetting& s = entry.second;
    std::string face;
    int32_t charset = 0;
    ChooseFace(s, files, face, charset);
    qvk::TNref_ptr<qvk::CNStdFont> font(new qvk::CNStdFont(pGraphics));
    // A failed Create is only logged; the font object is still registered under its id below.
    if (!font->Create(face.c_str(), charset, s.nSize, s.dwFlags, nullptr, pages.nWidth, pages.nHeight,
                      pages.nCount, s.dwTextColor, s.dwBackColor, s.dwEdgeColor))
      qvk::NLogPrintf(qvk::NGetGlobalLog(), "CreateFont failed ID=%d\n", s.nId);
    // The manager must return the id it was given. Any other result stops here, before the
    // remaining settings and the bitmap font.
    if (pFontMan->AddFont(s.nId, font) != s.nId) return false;
  }
  CreateBitmapFont(pGraphics, pFontMan);
  return true;
}

bool CreateImageFonts(qvk::CNDxGraphics* pGraphics, qvk::CNFontManager* pFontMan) {
  static const std::array<t_ImageFontTexture, 4> sources{{
      {"UI/image/font.tga", nullptr, {11, 12, 13}},
      {"resource/number.tga", nullptr, {17, 19}},
      {"UI/image/statusbar.tga", "ui_statusbar", {25, 26, 27, 28, 29, 31, 32, 33}},
      {"ui/image/statusbar2.tga", nullptr, {30}},
  }};
  for (const t_ImageFontTexture& source : sources) CreateFontsOnTexture(pGraphics, pFontMan, source);
  return true;
}

bool CreateUIFonts(qvk::CNDxGraphics* pGraphics, qvk::CNFontManager* pFontMan,
                   const t_FontSettingMap& settings, const t_FontFileMap& files, int32_t nTextureSizeOption) {
  // A refused setting font ends the work, so no image fonts are made after it.
  if (!CreateSettingFonts(nTextureSizeOption, pGraphics, pFontMan, settings, files)) return false;
  return CreateImageFonts(pGraphics, pFontMan);
}
