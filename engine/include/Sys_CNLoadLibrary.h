// A library loaded at run time and freed with its holder.
#pragma once

#include <win32.h>

#include <string>

namespace qvk {

class CNLoadLibrary {
 public:
  // Loads the named library when a name is given.
  explicit CNLoadLibrary(const char* pszFileName = nullptr);
  ~CNLoadLibrary() { Free(); }
  CNLoadLibrary(const CNLoadLibrary&) = delete;
  CNLoadLibrary& operator=(const CNLoadLibrary&) = delete;

  // Loads the library unless one is held already (then the held one is
  // returned and the name is not looked at); null on failure.
  HMODULE Load(const char* pszFileName);
  void Free();

  HMODULE GetModule() const { return m_hModule; }
  const std::string& GetFileName() const { return m_strFileName; }

 private:
  HMODULE m_hModule = nullptr;
  std::string m_strFileName;
};

}  // namespace qvk
