// A font from one of the program's own font files, made known to the system
// through a scalable font resource file and removed again when done.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

namespace qvk {

class CNFontResource {
 public:
  CNFontResource() = default;
  ~CNFontResource() { Destroy(); }
  CNFontResource(const CNFontResource&) = delete;
  CNFontResource& operator=(const CNFontResource&) = delete;

  // Makes the resource file for the font file (folder optional: without one
  // the font file's own folder is kept). An existing resource file is used as
  // it is, or made anew when it is to be deleted at the end.
  bool Create(uint32_t uHidden, const char* pszResFile, const char* pszFontFile, const char* pszFontDir,
              bool bDelete);
  // Adds the font with AddFontResourceA.
  bool Add();
  // Adds the font with gdi32's AddFontResourceExA, looked up at run time.
  bool AddEx(uint32_t uFlags, uint32_t uReserved);
  // Takes the font away again the way it was added; true when nothing was added.
  bool Remove();
  // Removes the font and deletes a resource file made to be deleted.
  void Destroy();

  const std::string& GetResFile() const { return m_strResFile; }
  const std::string& GetFontDir() const { return m_strFontDir; }
  const std::string& GetFontFile() const { return m_strFontFile; }
  const std::string& GetFontPath() const { return m_strFontPath; }
  uint32_t GetAddType() const { return m_nAddType; }

 private:
  void SplitFontPath(const char* pszFontFile, const char* pszFontDir);
  bool RemoveEx();

  std::string m_strResFile;
  std::string m_strFontDir;
  std::string m_strFontFile;
  std::string m_strFontPath;
  bool m_bDelete = false;
  uint32_t m_nAddType = 0;  // 0 not added, 1 AddFontResourceA, 2 AddFontResourceExA
  uint32_t m_nAddFlags = 0;
  uint32_t m_nAddReserved = 0;
};

}  // namespace qvk
