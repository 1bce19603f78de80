/*
 * Loads enciphered word lists and blanks their words out of texts without unscrambling either.
 * Load deciphers and verifies a file before it appends any word. Filter copies the text into the
 * work buffer, which FindFirstWord searches again after each hit, so one filter object must not
 * run two calls at once.
 */
#include "CWordFilter.h"

#include <Net_LeBytes.h>
#include <Sys_CNBlowFish.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>

#include <algorithm>

namespace {

// Hands the result back so that Load can log and return in one statement; without a global log
// only the message is lost.
int Refuse(const char* pszPath, const char* pszWhy, int nResult) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->Printf("Word list %s refused: %s", pszPath, pszWhy);
  return nResult;
}

// The whole file after offset 22 padded with zeros to whole blocks (the
// head's 22 bytes before it); false when it cannot be read.
bool ReadList(const char* pszPath, std::vector<uint8_t>* pBytes) {
  qvk::CNFile file;
  if (!file.Open(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                 nullptr))
    return false;
  const DWORD size = file.GetSize(nullptr);
  const uint32_t data = size > CWordFilter::kDataAt ? size - CWordFilter::kDataAt : 0;
  // A file of 32 bytes has 10 bytes of data, padded to 16, which makes a buffer of 38. A file of
  // 22 bytes or fewer still gets the 22 of the head, so the subtraction in Load cannot wrap.
  pBytes->assign(CWordFilter::kDataAt + qvk::CNBlowFish::AlignSize(data), 0);
  DWORD got = 0;
  return size <= pBytes->size() && file.Read(pBytes->data(), size, &got) && got == size;
}

}  // namespace

int CWordFilter::Load(const char* pszPath, const char* pszKey) {
  if (!pszPath || !*pszPath || !pszKey || !*pszKey) return -1;
  std::vector<uint8_t> bytes;
  if (!ReadList(pszPath, &bytes)) return Refuse(pszPath, "cannot be read", -1);
  const uint32_t length = static_cast<uint32_t>(bytes.size() - kDataAt);
  std::vector<uint8_t> data(length);
  qvk::CNBlowFish cipher;
  cipher.SetKeyString(pszKey);
  if (length != 0) cipher.Decrypt(data.data(), length, bytes.data() + kDataAt, length);
  // A list of no entries has the digest of 0 bytes; the check wants a pointer all the same.
  static constexpr uint8_t kNoData = 0;
  // The digest covers the padded length, and it is checked before m_vecWords is touched.
  if (!CheckDigest(length ? data.data() : &kNoData, static_cast<int>(length), bytes.data() + kDigestAt))
    return Refuse(pszPath, "digest mismatch", -4);
  for (size_t at = 0; at + 2 <= data.size();) {
    const size_t units = qvk::NGetLE16(&data[at]);
    // An entry of 3 units takes 2 + 6 = 8 bytes. One that would run past the end stops the
    // reading; the words before it stay and the load still counts as successful.
    if (at + 2 + 2 * units > data.size()) break;
    std::u16string word(units, u'\0');
    for (size_t i = 0; i < units; ++i) word[i] = static_cast<char16_t>(qvk::NGetLE16(&data[at + 2 + 2 * i]));
    m_vecWords.push_back(std::move(word));
    at += 2 + 2 * units;
  }
  std::fill(data.begin(), data.end(), 0);
  return 0;
}

// List order decides, not the place in the text: with the words "bc" and "ab" in that order, "abc"
// yields "bc" at 1. The work buffer must end in a zero unit.
bool CWordFilter::FindFirstWord(size_t* pAt, size_t* pLength) const {
  const std::u16string_view text(m_vecWork.data());
  for (const std::u16string& word : m_vecWords) {
    // An empty word would be found at 0 with length 0, and the loop in Filter would never end.
    if (word.empty()) continue;
    const size_t at = text.find(word);
    if (at == std::u16string_view::npos) continue;
    *pAt = at;
    *pLength = word.size();
    return true;
  }
  return false;
}

int CWordFilter::Filter(std::u16string& out, const char16_t* pszScrambled) {
  if (!pszScrambled) return -1;
  const std::u16string_view text(pszScrambled);
  m_vecWork.assign(text.begin(), text.end());
  m_vecWork.push_back(u'\0');
  int count = 0;
  size_t at = 0;
  size_t length = 0;
  while (FindFirstWord(&at, &length)) {
    // The marker stands in for the replacement until the search is over; written at once, the
    // replacement could complete another word. This relies on words that do not contain kMarker.
    std::fill_n(m_vecWork.begin() + at, length, kMarker);
    ++count;
  }
  // Brought into scrambled form, like the text around it.
  const char16_t replacement = static_cast<char16_t>(m_chReplace ^ kMask);
  std::replace(m_vecWork.begin(), m_vecWork.end(), kMarker, replacement);
  out.assign(m_vecWork.data());
  return count;
}
