/*
 * Turns the typed search arguments into a fixed-size request and reads the answer back into a
 * plain structure. ParseSearchArgs cuts the text into tokens and hands each to ApplyToken, which
 * sorts it into the query that BuildSearchReq writes at fixed offsets. ReadSearchRes takes the
 * head of the answer, then one of two entry lists, with Fit bounding the count by the message
 * size. No state is kept between calls; the search id is carried in both messages.
 */
#include "SearchMessages.h"

#include "CGuildManagerCl.h"
#include "CNetRequest.h"
#include "Net_LeBytes.h"
#include "WireText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kSeparators[] = u" \u3000";
constexpr size_t kMaxToken = 255;
constexpr size_t kHead = 56;
constexpr size_t kFloorsAt = 60;
// A floor id of 4 bytes and 32 name units of 2 bytes make 68.
constexpr size_t kFloorEntry = 68;
constexpr size_t kHitsAt = 68;
constexpr size_t kHitEntry = 96;
constexpr size_t kNameChars = 32;

struct t_Keyword {
  const char16_t* pszWord;
  uint32_t dwFlag;
  uint32_t dwJob;
};

// The first three words set no bit, yet listing them keeps them from being taken as a name.
constexpr t_Keyword kKeywords[] = {
    {u"friend", 0, 0}, {u"party", 0, 0},    {u"raid", 0, 0},   {u"LFG", 0x4, 0},  {u"afk", 0x10, 0},
    {u"WAR", 0x20, 0}, {u"SWD", 0x40, 0},   {u"HLY", 0x80, 0}, {u"DEV", 0, 0x1}, {u"MNK", 0, 0x2},
    {u"ENG", 0, 0x4},  {u"ROG", 0, 0x8},
};

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\u3000'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Both texts must end together, so "war" matches WAR but "warp" does not. Only A to Z are folded.
bool SameNoCase(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

// The leading decimal number as the C library reads it (sign allowed).
long LeadingNumber(const std::u16string& token) {
  size_t i = 0;
  bool bNegative = false;
  if (i < token.size() && (token[i] == u'+' || token[i] == u'-')) bNegative = token[i++] == u'-';
  long nValue = 0;
  for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i)
    nValue = std::min<long>(nValue * 10 + (token[i] - u'0'), 0x7FFFFFFF);
  return bNegative ? -nValue : nValue;
}

// Keywords are tried first, then a number, and what is left is a name. A token such as "30abc"
// counts as level 30, while "0" yields zero and so becomes the name.
void ApplyToken(const std::u16string& token, t_SearchQuery& query, bool& bLevelSeen) {
  for (const auto& keyword : kKeywords) {
    if (!SameNoCase(token, keyword.pszWord)) continue;
    query.m_dwFlags |= keyword.dwFlag;
    query.m_dwJobs |= keyword.dwJob;
    return;
  }
  if (const long nLevel = LeadingNumber(token); nLevel != 0) {
    // With "10 20 30" the minimum stays 10 and the maximum ends at 30; a single "10" sets both to
    // 10.
    if (!bLevelSeen) query.m_ushMinLevel = static_cast<uint16_t>(nLevel);
    query.m_ushMaxLevel = static_cast<uint16_t>(nLevel);
    bLevelSeen = true;
    return;
  }
  // A later name replaces an earlier one whole, leaving nothing of it behind.
  std::fill(std::begin(query.m_szName), std::end(query.m_szName), u'\0');
  CopyNameField(query.m_szName, token.c_str());
}

// Counts the entries lying wholly inside the message: with 200 bytes and hits from 68 on, (200 -
// 68) / 96 gives 1. The early zero keeps the unsigned subtraction from wrapping.
size_t Fit(size_t uCount, size_t uSize, size_t uAt, size_t uEntry) {
  return uSize <= uAt ? 0 : std::min(uCount, (uSize - uAt) / uEntry);
}

}  // namespace

void TrimRightChars(std::u16string& text, const char16_t* pszSet) {
  if (pszSet == nullptr || *pszSet == 0) return;
  while (!text.empty() && std::char_traits<char16_t>::find(pszSet, std::char_traits<char16_t>::length(pszSet),
                                                           text.back()) != nullptr)
    text.pop_back();
}

t_SearchQuery ParseSearchArgs(const std::u16string& args) {
  t_SearchQuery query;
  bool bLevelSeen = false;
  size_t uPos = 0;
  while (uPos < args.size() && IsSeparator(args[uPos])) ++uPos;
  while (uPos < args.size()) {
    size_t uEnd = uPos;
    while (uEnd < args.size() && !IsSeparator(args[uEnd])) ++uEnd;
    std::u16string token = args.substr(uPos, std::min(uEnd - uPos, kMaxToken));
    TrimRightChars(token, kSeparators);
    ApplyToken(token, query, bLevelSeen);
    // Steps over one separator only, so two in a row give an empty token, which ApplyToken takes
    // as a name.
    uPos = uEnd + 1;
  }
  return query;
}

CNetRequest BuildSearchReq(uint8_t* pBuffer, const t_SearchQuery& query, uint64_t qwOwnId, uint32_t dwFloorId,
                           uint32_t dwSearchId) {
  CNetRequest request(pBuffer, kSearchReqType, kSearchReqSize);
  request.U64(12, qwOwnId).U32(20, dwFloorId);
  for (size_t i = 0; i < kNameChars; ++i) request.U16(24 + 2 * i, query.m_szName[i]);
  request.U32(152, query.m_dwFlags).U16(156, query.m_ushMinLevel).U16(158, query.m_ushMaxLevel);
  request.U32(160, query.m_dwJobs).U32(164, dwSearchId);
  return request;
}

bool ReadSearchRes(const uint8_t* pMsg, size_t uSize, t_SearchRes& out) {
  // Reset first, so a refused message leaves no entries of an earlier answer behind.
  out = t_SearchRes();
  if (pMsg == nullptr || uSize < kHead) return false;
  out.m_ushPart = qvk::NGetLE16(pMsg + 16);
  out.m_dwSearchId = qvk::NGetLE32(pMsg + 24);
  out.m_dwError = qvk::NGetLE32(pMsg + 40);
  out.m_ushTotal = qvk::NGetLE16(pMsg + 44);
  out.m_byFlags = pMsg[48];
  // The flag picks the list: floors with their count at 54, or hits with theirs at 52, never both.
  if (out.m_byFlags & t_SearchRes::kFloors) {
    const size_t uCount = Fit(qvk::NGetLE16(pMsg + 54), uSize, kFloorsAt, kFloorEntry);
    for (size_t i = 0; i < uCount; ++i) {
      const uint8_t* p = pMsg + kFloorsAt + kFloorEntry * i;
      out.m_Floors.push_back({qvk::NGetLE32(p), ReadWireText(p + 4, kNameChars)});
    }
    return true;
  }
  const size_t uCount = Fit(qvk::NGetLE16(pMsg + 52), uSize, kHitsAt, kHitEntry);
  for (size_t i = 0; i < uCount; ++i) {
    const uint8_t* p = pMsg + kHitsAt + kHitEntry * i;
    out.m_Hits.push_back({qvk::NGetLE32(p), qvk::NGetLE16(p + 4), p[6], ReadWireText(p + 8, kNameChars), qvk::NGetLE32(p + 76)});
  }
  return true;
}
