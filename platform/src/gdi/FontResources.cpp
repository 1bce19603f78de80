// Font resource files and the program's own fonts.
#include "FontFaces.h"

#include "kernel/Path.h"

#include <win32.h>

#include <layer/modules.h>

#include <fstream>
#include <string_view>

namespace {

// The first line of a resource file; the second is the font's Linux path.
constexpr std::string_view kResourceMagic = "font resource 1";

// A null or empty name gets its error code here, so the callers just return their own failure
// value.
bool HostPathOf(LPCSTR windowsPath, std::string& hostPath) {
  if (windowsPath == nullptr || *windowsPath == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return kernel::TranslatePath(windowsPath, hostPath);
}

bool FileExists(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  return file.good();
}

// The font a resource file names, or the file itself when it is a font.
std::string FontPathOf(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  std::string magic;
  std::string fontPath;
  // The first line must match in full and a second must follow. A font file fails the comparison,
  // and its own path is returned.
  if (std::getline(file, magic) && magic == kResourceMagic && std::getline(file, fontPath)) return fontPath;
  return hostPath;
}

bool CanOpenFont(const std::string& hostPath) {
  std::lock_guard guard(gdi::FontLock());
  // A successful check leaves the face in OpenFace's store, so adding the font afterwards under
  // the same path does not open it again.
  return gdi::OpenFace(gdi::FaceFile{hostPath, 0}) != nullptr;
}

int AddFont(LPCSTR fileName) {
  std::string hostPath;
  if (!HostPathOf(fileName, hostPath)) return 0;
  if (!FileExists(hostPath)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // The key is the file the program named, not the font behind a resource file. RemoveFont can
  // therefore find the addition from the same name without reading the file.
  return gdi::AddPrivateFont(hostPath, FontPathOf(hostPath));
}

BOOL RemoveFont(LPCSTR fileName) {
  std::string hostPath;
  if (!HostPathOf(fileName, hostPath)) return FALSE;
  if (gdi::RemovePrivateFont(hostPath)) return TRUE;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

// AddFontResourceExA and RemoveFontResourceExA are also found at run time.
const bool g_moduleRegistered = [] {
  layer::RegisterModule("gdi32.dll", {
                                         {"AddFontResourceExA", layer::ExportOf(&AddFontResourceExA)},
                                         {"RemoveFontResourceExA", layer::ExportOf(&RemoveFontResourceExA)},
                                     });
  return true;
}();

}  // namespace

BOOL CreateScalableFontResourceA(DWORD, LPCSTR resourceFile, LPCSTR fontFile, LPCSTR currentPath) {
  std::string fontWindowsPath = fontFile ? fontFile : "";
  // With the current path C:\FONTS and the file A.TTF this gives C:\FONTS\A.TTF; a separator is
  // added only when the path does not end in one.
  if (currentPath && *currentPath) {
    fontWindowsPath = currentPath;
    if (fontWindowsPath.back() != '\\' && fontWindowsPath.back() != '/') fontWindowsPath += '\\';
    fontWindowsPath += fontFile ? fontFile : "";
  }
  std::string resourcePath;
  std::string fontPath;
  if (!HostPathOf(resourceFile, resourcePath) || !HostPathOf(fontWindowsPath.c_str(), fontPath)) return FALSE;
  if (FileExists(resourcePath)) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  // Tried before anything is written, so a font that cannot be opened leaves no resource file
  // behind.
  if (!CanOpenFont(fontPath)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::ofstream out(resourcePath, std::ios::binary | std::ios::trunc);
  out << kResourceMagic << '\n' << fontPath << '\n';
  // Flushing brings a write error out while it can still be returned. The stream also remembers a
  // failed open, so both end in the same error code.
  if (out.flush()) return TRUE;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

int AddFontResourceA(LPCSTR fileName) {
  return AddFont(fileName);
}

// The flags have no effect; with a null reserved argument this does the same as AddFontResourceA.
int AddFontResourceExA(LPCSTR fileName, DWORD, LPVOID reserved) {
  if (reserved != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddFont(fileName);
}

BOOL RemoveFontResourceA(LPCSTR fileName) {
  return RemoveFont(fileName);
}

BOOL RemoveFontResourceExA(LPCSTR fileName, DWORD, LPVOID reserved) {
  if (reserved != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return RemoveFont(fileName);
}
