#include "Sys_CIniFile.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
constexpr uint32_t READ_BUFFER = 1024;
constexpr int OK = 0;
constexpr int WRITE_FAILED = -1;
constexpr int MISSING_ARG = -2;

bool CheckNames(const char* pszSection, const char* pszKey) {
  NASSERT(pszSection != 0);
  NASSERT(pszKey != 0);
  return pszSection && pszKey;
}
}  // namespace

CIniFile::CIniFile(const char* pszIniFile) {
  if (pszIniFile) NStrCopy(m_szIniFile, pszIniFile, sizeof m_szIniFile);
}

void CIniFile::SetPath(const char* pszIniFile) {
  NASSERT(pszIniFile != 0);
  if (pszIniFile) NStrCopy(m_szIniFile, pszIniFile, sizeof m_szIniFile);
}

int CIniFile::GetInt(const char* pszSection, const char* pszKey, int* pValue, int nDefault) const {
  const bool namesOk = CheckNames(pszSection, pszKey);
  NASSERT(pValue != 0);
  if (!namesOk || !pValue) return MISSING_ARG;
  *pValue = static_cast<int>(GetPrivateProfileIntA(pszSection, pszKey, nDefault, m_szIniFile));
  return OK;
}

int CIniFile::GetInt2(const char* pszSection, const char* pszKey, uint32_t* pValue, uint32_t uDefault) const {
  const bool namesOk = CheckNames(pszSection, pszKey);
  NASSERT(pValue != 0);
  if (!namesOk || !pValue) return MISSING_ARG;
  *pValue = GetPrivateProfileIntA(pszSection, pszKey, static_cast<INT>(uDefault), m_szIniFile);
  return OK;
}

int CIniFile::GetString(const char* pszSection, const char* pszKey, char* pszString, uint32_t cchStringMax,
                        const char* pszDefault) const {
  char szTmp[READ_BUFFER];
  const bool namesOk = CheckNames(pszSection, pszKey);
  NASSERT(pszString != 0);
  NASSERT(cchStringMax < sizeof szTmp);
  if (!namesOk || !pszString || cchStringMax == 0) return MISSING_ARG;
  GetPrivateProfileStringA(pszSection, pszKey, pszDefault, szTmp, sizeof szTmp, m_szIniFile);
  NStrCopy(pszString, szTmp, cchStringMax);
  return OK;
}

int CIniFile::Write(const char* pszSection, const char* pszKey, const char* pszValue) const {
  return WritePrivateProfileStringA(pszSection, pszKey, pszValue, m_szIniFile) ? OK : WRITE_FAILED;
}

int CIniFile::WriteString(const char* pszSection, const char* pszKey, const char* pszValue) const {
  if (!CheckNames(pszSection, pszKey) || !pszValue) return MISSING_ARG;
  return Write(pszSection, pszKey, pszValue);
}

int CIniFile::DeleteKey(const char* pszSection, const char* pszKey) const {
  if (!CheckNames(pszSection, pszKey)) return MISSING_ARG;
  return Write(pszSection, pszKey, nullptr);
}

int CIniFile::WriteInt(const char* pszSection, const char* pszKey, int nValue) const {
  char szValue[16];
  NSPrintf(szValue, sizeof szValue, "%d", nValue);
  return WriteString(pszSection, pszKey, szValue);
}

int CIniFile::WriteHex(const char* pszSection, const char* pszKey, uint32_t uValue) const {
  char szValue[16];
  NSPrintf(szValue, sizeof szValue, "0x%08X", uValue);
  return WriteString(pszSection, pszKey, szValue);
}

}  // namespace qvk
