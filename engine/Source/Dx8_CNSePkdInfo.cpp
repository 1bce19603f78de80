#include "Dx8_CNSePkdInfo.h"

#include "Gam_Pkd.h"
#include "Sys_CNBlowFish.h"
#include "Sys_ExLogFile.h"

namespace qvk {
namespace {

constexpr uint32_t kOfsFlags = 6;
constexpr uint8_t kDeciphered = 2;

}  // namespace

bool CNSePkdInfo::Setup(const std::string& strName, std::unique_ptr<uint8_t[]> pHead, uint32_t nSize,
                        const char* pszKey) {
  m_Members.clear();
  m_strName = strName;
  m_pHead = std::move(pHead);
  m_nHeadSize = nSize;
  CNPkdImage image(m_pHead.get(), m_nHeadSize);
  CNBlowFish key;
  // Names may lie in the enciphered blocks: decipher first, then check.
  if (!image.IsValidHead() ||
      (image.IsEnciphered() && !(key.SetKeyString(pszKey) && image.DecipherBlocks(key))) ||
      !image.CheckLayout(false)) {
    if (CNLogFile* pLog = NGetGlobalLog())
      pLog->Printf("sound pack %s refused: a table, name or block lies past its leading part", strName.c_str());
    return false;
  }
  m_pHead[kOfsFlags] |= kDeciphered;
  // The mark may change a table laid over the header: names are looked up again.
  for (uint32_t i = 0; i < image.GetEntryCount(); ++i)
    if (const char* pszName = image.GetEntryName(i)) m_Members.emplace(pszName, i);
  return true;
}

bool CNSePkdInfo::FindMember(const std::string& strMember, uint32_t* pOffset, uint32_t* pSize) const {
  const auto it = m_Members.find(strMember);
  if (it == m_Members.end()) return false;
  const CNPkdImage image(m_pHead.get(), m_nHeadSize);
  *pOffset = image.GetEntryDataOffset(it->second);
  *pSize = image.GetEntryDataSize(it->second);
  return true;
}

}  // namespace qvk
