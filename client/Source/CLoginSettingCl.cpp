/*
 * Moves the login settings between memory and the ini file. Load offers the values already held as
 * defaults for missing keys, and Save writes the account name only while it is to be kept.
 */
#include "CLoginSettingCl.h"

#include <win32.h>

namespace {

constexpr char kServerSection[] = "Server";
constexpr char kLoginSection[] = "Login";

}  // namespace

void CLoginSettingCl::Load() {
  char world[260];
  GetPrivateProfileStringA(kServerSection, "WorldName", DecodeSecureText(m_WorldName).c_str(), world,
                           sizeof world, kFile);
  m_WorldName.SetString(world);
  m_bKeep = GetPrivateProfileIntA(kLoginSection, "Keep", m_bKeep ? 1 : 0, kFile) == 1;
  if (m_bKeep) {
    char account[65];
    GetPrivateProfileStringA(kLoginSection, "AccountName", DecodeSecureText(m_AccountName).c_str(), account,
                             sizeof account, kFile);
    m_AccountName.SetString(account);
  } else {
    // With keeping off, a name still in the file is not read and the one in memory is dropped.
    m_AccountName.SetString(nullptr);
  }
  m_Password.SetString(nullptr);
  m_adwWords[0] = m_adwWords[1] = 0;
}

void CLoginSettingCl::Save() const {
  WritePrivateProfileStringA(kServerSection, "WorldName", DecodeSecureText(m_WorldName).c_str(), kFile);
  WritePrivateProfileStringA(kLoginSection, "Keep", m_bKeep ? "1" : "0", kFile);
  // A null value deletes the key, so an earlier name leaves the file.
  WritePrivateProfileStringA(kLoginSection, "AccountName",
                             m_bKeep ? DecodeSecureText(m_AccountName).c_str() : nullptr, kFile);
  WritePrivateProfileStringA(kLoginSection, "Password", nullptr, kFile);
}
