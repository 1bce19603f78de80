/*
 * Maps numeric keys to animation file names, read from a list file with a built-in entry as the
 * fallback. Load fetches the bytes and Read checks them and adds the names. IndexKey and GroupKey
 * turn an emote number into the two kinds of key that Find can be asked for.
 */
#include "CEmoteBalloonList.h"

#include <Gam_CNFileSys.h>
#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>
#include <Sys_NFileBytes.h>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kListFile = "resource/EmoteBalloonList.bin";
constexpr int32_t kBuiltInKey = 101001;
constexpr const char* kBuiltInName = "bikkuri.amd";

void LogRefused(const char* pszWhy) {
  if (qvk::CNLogFile* log = qvk::NGetGlobalLog()) log->Printf("Emote balloon list refused: %s", pszWhy);
}

}  // namespace

int32_t CEmoteBalloonList::IndexKey(int32_t nNumber) {
  // 3021005 gives 3 x 10000 + 1005 = 31005; the group, 2, drops out.
  return nNumber / 1000000 * 10000 + nNumber % 1000000 % 10000;
}

int32_t CEmoteBalloonList::GroupKey(int32_t nNumber) {
  // 3021005 gives 3 x 100 + 2 = 302; the index, 1005, drops out.
  return nNumber / 1000000 * 100 + nNumber % 1000000 / 10000;
}

bool CEmoteBalloonList::Read(const uint8_t* pData, uint32_t nSize) {
  if (nSize < 4) return false;
  const int32_t count = static_cast<int32_t>(qvk::NGetLE32(pData));
  // Widened to 64 bits so that a huge count cannot wrap past the test. 3 entries need 4 + 3 x 8 =
  // 28 bytes.
  if (count < 0 || 4 + uint64_t{static_cast<uint32_t>(count)} * 8 > nSize) {
    LogRefused("entry table outside the file");
    return false;
  }
  // Gathered apart from m_Names, so a bad name found late leaves the list unchanged.
  std::vector<std::pair<int32_t, std::string>> entries;
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t at = qvk::NGetLE32(pData + 8 + 8 * k);
    // Name offsets count from the start of the file; finding the NUL here keeps the string copy
    // below inside the data.
    if (at >= nSize || !std::memchr(pData + at, 0, nSize - at)) {
      LogRefused("a name outside the file");
      return false;
    }
    entries.emplace_back(static_cast<int32_t>(qvk::NGetLE32(pData + 4 + 8 * k)),
                         reinterpret_cast<const char*>(pData + at));
  }
  for (auto& entry : entries) m_Names.insert(std::move(entry));
  return true;
}

void CEmoteBalloonList::Load(const qvk::CNFileSys& fileSys) {
  const uint32_t size = fileSys.GetFileSize(kListFile);
  qvk::CNFile file;
  std::vector<BYTE> bytes;
  if (size != 0 && size != 0xFFFFFFFF && file.OpenRead(fileSys.GetFullPathString(kListFile).c_str()) &&
      qvk::NReadFileFrom(file, 0, size, bytes)) {
    Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // Tests the list and not the result of Read, so a valid file with 0 entries gets the built-in
  // one too.
  if (m_Names.empty()) m_Names.emplace(kBuiltInKey, kBuiltInName);
}

const char* CEmoteBalloonList::Find(int32_t nKey) const {
  const auto found = m_Names.find(nKey);
  return found == m_Names.end() ? nullptr : found->second.c_str();
}
