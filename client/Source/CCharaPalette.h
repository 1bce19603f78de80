// A 256-colour palette named by a character part table, shared by every part
// that names the same archive and file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qvk {
class CNFileSys;
class CNPkdFileMap;
class CNPkdFileHandle;
}  // namespace qvk

class CCharaResManager;

class CCharaPalette {
 public:
  static constexpr int kColourCount = 256;

  CCharaPalette(int nNumber, CCharaResManager* pManager, const char* pszName);
  // Releases the archive the palette keeps.
  ~CCharaPalette();
  CCharaPalette(const CCharaPalette&) = delete;
  CCharaPalette& operator=(const CCharaPalette&) = delete;

  // Loads the colours once through the manager's palette loader: from an
  // entry of the archive (a full path) when one is given, else from the file
  // (made a full path). Nothing when they are loaded or there is no loader.
  void Load(const qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszArchive,
            const char* pszFile);

  int GetNumber() const { return m_iNumber; }
  // The 256 colours; null until loaded.
  const uint32_t* GetColours() const { return m_pColours.get(); }
  const std::string& GetArchivePath() const { return m_strArchivePath; }
  const std::string& GetFile() const { return m_strFile; }

 private:
  int m_iNumber;
  CCharaResManager* m_pManager;
  std::unique_ptr<uint32_t[]> m_pColours;
  qvk::CNPkdFileHandle* m_pArchive = nullptr;
  std::string m_strArchivePath;
  std::string m_strFile;
  std::string m_strName;
};
