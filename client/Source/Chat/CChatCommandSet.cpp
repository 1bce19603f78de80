/*
 * Keeps command rows in 27 lists by first letter and turns a typed line into a handler call. Build
 * fills the lists through Register and has to run before Find or List can return a row.
 * RunChatCommand splits off the command word, looks it up with Find, checks the mask and passes
 * the rest of the line to the row's handler. The lists hold bare pointers, so the tables must
 * outlive the set.
 */
#include "CChatCommandSet.h"

#include "CChatCommandPorts.h"
#include "ChatKinds.h"

#include <Sys_CNTextComplement.h>

#include <win32.h>

#include <algorithm>

namespace {

constexpr size_t kWordMax = 63;
constexpr uint32_t kListColorId = 67;

bool IsSeparator(char16_t ch) { return ch == u' ' || ch == u'\u3000'; }

char16_t Lower(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch; }

// The zero test stops at the end of the name when the prefix is longer. An empty prefix matches
// every name.
bool StartsWithNoCase(const char16_t* pszName, const std::u16string& prefix) {
  for (size_t i = 0; i < prefix.size(); ++i)
    if (pszName[i] == 0 || Lower(pszName[i]) != Lower(prefix[i])) return false;
  return true;
}

// One shared bit is enough: mask 6 passes with context 2 and fails with context 1.
bool MaskMet(const t_ChatCommandRow& row, uint32_t dwContext) {
  return row.m_dwMask == 0 || (row.m_dwMask & dwContext) != 0;
}

// Gives text.size() when there is no separator, and 0 when the text starts with one.
size_t FirstWordEnd(const std::u16string& text) {
  return static_cast<size_t>(std::find_if(text.begin(), text.end(), IsSeparator) - text.begin());
}

}  // namespace

std::vector<std::u16string> SplitChatWords(const std::u16string& text, size_t uMax) {
  std::vector<std::u16string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSeparator(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsSeparator(text[at])) ++at;
    // Trailing separators leave at equal to start, so no empty word is added. The excess of a long
    // word is dropped: with uMax 3, "abcdef gh" gives "abc" and "gh".
    if (at > start) words.push_back(text.substr(start, std::min(at - start, uMax)));
  }
  return words;
}

std::u16string ChatRestAfterWord(const std::u16string& text) {
  size_t at = FirstWordEnd(text);
  while (at < text.size() && IsSeparator(text[at])) ++at;
  return text.substr(at);
}

bool ChatWordIs(const std::u16string& word, const char16_t* pszOption) {
  return _wcsicmp(word.c_str(), pszOption) == 0;
}

size_t CChatCommandSet::ListOf(char16_t chFirst) {
  const char16_t ch = Lower(chFirst);
  return ch >= u'a' && ch <= u'z' ? static_cast<size_t>(ch - u'a') : 26;
}

// A null pTable keeps the present lists and just adds pExtra. Masked rows get in through pExtra
// alone, and there only if they share a bit with dwContext.
void CChatCommandSet::Build(uint32_t dwContext, const t_ChatCommandRow* pTable, const t_ChatCommandRow* pExtra,
                            qvk::CNTextComplement* pComplete, uint32_t dwCompleteFlag) {
  if (pTable != nullptr) {
    for (auto& list : m_Lists) list.clear();
    for (const t_ChatCommandRow* pRow = pTable; pRow->m_pszName != nullptr; ++pRow)
      if (pRow->m_pfnHandler != nullptr) Register(dwContext, pRow, false);
  }
  if (pExtra != nullptr)
    for (const t_ChatCommandRow* pRow = pExtra; pRow->m_pszName != nullptr; ++pRow)
      if (pRow->m_pfnHandler != nullptr) Register(dwContext, pRow, true);
  if (pComplete == nullptr) return;
  std::vector<const t_ChatCommandRow*> rows;
  // kAll leaves masked rows out, so they are not offered for completion.
  List(rows, dwContext, kAll, nullptr);
  pComplete->AddWord(u"/", dwCompleteFlag);
  for (const t_ChatCommandRow* pRow : rows)
    pComplete->AddWord((u"/" + std::u16string(pRow->m_pszName)).c_str(), dwCompleteFlag);
}

void CChatCommandSet::Register(uint32_t dwContext, const t_ChatCommandRow* pRow, bool bTakeMasked) {
  if (pRow == nullptr || (pRow->m_dwMask != 0 && (!bTakeMasked || (pRow->m_dwMask & dwContext) == 0)) ||
      pRow->m_pszName == nullptr || pRow->m_pszName[0] == 0)
    return;
  auto& list = m_Lists[ListOf(pRow->m_pszName[0])];
  // Inserting before the first smaller name keeps each list in descending order, with equal names
  // in order of registration. Find's abbreviation search relies on this.
  const auto at = std::find_if(list.begin(), list.end(), [&](const t_ChatCommandRow* pOther) {
    return _wcsicmp(pOther->m_pszName, pRow->m_pszName) < 0;
  });
  list.insert(at, pRow);
}

// An exact name wins over any abbreviation. The mask is not checked here; that is left to the
// caller.
const t_ChatCommandRow* CChatCommandSet::Find(const std::u16string& name, bool bAbbreviation) const {
  if (name.empty()) return nullptr;
  const auto& list = m_Lists[ListOf(name[0])];
  for (const t_ChatCommandRow* pRow : list)
    if (_wcsicmp(pRow->m_pszName, name.c_str()) == 0) return pRow;
  if (!bAbbreviation) return nullptr;
  // The loop runs on to the last match, which is the alphabetically first name. With "sit",
  // "search" and "say" all abbreviable from one letter, "s" finds "say".
  const t_ChatCommandRow* pFound = nullptr;
  for (const t_ChatCommandRow* pRow : list)
    if ((pRow->m_byFlags & kCmdAbbreviable) != 0 && StartsWithNoCase(pRow->m_pszName, name) &&
        pRow->m_cMinAbbr <= static_cast<int>(name.size()))
      pFound = pRow;
  return pFound;
}

void CChatCommandSet::List(std::vector<const t_ChatCommandRow*>& out, uint32_t dwContext, int nFilter,
                           const char16_t* pszPrefix) const {
  out.clear();
  const std::u16string prefix = pszPrefix != nullptr ? pszPrefix : u"";
  for (const auto& list : m_Lists)
    for (const t_ChatCommandRow* pRow : list) {
      if ((pRow->m_byListFlags & kCmdUnlisted) != 0 || !MaskMet(*pRow, dwContext) ||
          !StartsWithNoCase(pRow->m_pszName, prefix))
        continue;
      if ((nFilter == kNormal || nFilter == kEmote) && (pRow->m_byFlags & 0x0F) != nFilter) continue;
      if (dwContext != 0) {
        const bool bMasked = pRow->m_dwMask != 0;
        // Under a nonzero context, kMasked takes masked rows alone, kAllRows takes both sorts and
        // the other filters hide masked rows. Under context 0, MaskMet has already dropped them.
        if (nFilter == kMasked ? !bMasked : nFilter != kAllRows && bMasked) continue;
      }
      out.push_back(pRow);
    }
}

int RunChatCommand(const CChatCommandSet& set, CChatCommandPorts& ports, uint32_t dwContext,
                   const std::u16string& line, std::u16string& error) {
  if (line.empty() || line[0] != u'/') {
    const size_t end = FirstWordEnd(line);
    if (end > kWordMax) return 0;
    const t_ChatCommandRow* pRow = set.Find(line.substr(0, end), false);
    // A bare word that names an unmasked command is ordinary chat and may be sent.
    if (pRow == nullptr || pRow->m_dwMask == 0) return 0;
    error = u"'" + line + u"'";
    return -2;
  }
  error.clear();
  const std::u16string body = line.substr(1);
  // "/" alone or "/ say" gives an empty word, which Find rejects, so the result is -1.
  const std::u16string word = body.substr(0, std::min(FirstWordEnd(body), kWordMax));
  const t_ChatCommandRow* pRow = set.Find(word, true);
  // The mask is tested again because dwContext may differ from the one given to Build.
  if (pRow == nullptr || !MaskMet(*pRow, dwContext) || pRow->m_pfnHandler == nullptr) {
    error = u"'/" + body + u"'";
    return -1;
  }
  return pRow->m_pfnHandler(ports, dwContext, ChatRestAfterWord(body), pRow->m_pszUsage, pRow->m_dwExtra);
}

int ChatHelp(const CChatCommandSet& set, CChatCommandPorts& ports, uint32_t dwContext, const std::u16string& args) {
  const std::vector<std::u16string> words = SplitChatWords(args);
  int nFilter = CChatCommandSet::kAll;
  size_t uPrefix = 0;
  // The search stops at the first filter word, and the word after it becomes the prefix: "EMOTE
  // da" lists emotes starting with "da". Without a filter word, the first word is the prefix.
  // Filter words must be in capitals.
  for (size_t i = 0; i < words.size() && nFilter == CChatCommandSet::kAll; ++i) {
    if (words[i] == u"NORMAL") nFilter = CChatCommandSet::kNormal;
    else if (words[i] == u"EMOTE") nFilter = CChatCommandSet::kEmote;
    else if (dwContext != 0 && words[i] == u"ALL") nFilter = CChatCommandSet::kAllRows;
    else if (dwContext != 0 && words[i] == u"GM") nFilter = CChatCommandSet::kMasked;
    uPrefix = nFilter == CChatCommandSet::kAll ? 0 : i + 1;
  }
  const std::u16string prefix = uPrefix < words.size() ? words[uPrefix] : u"";
  std::vector<const t_ChatCommandRow*> rows;
  set.List(rows, dwContext, nFilter, prefix.empty() ? nullptr : prefix.c_str());
  ports.PutMsg(kChatTypeSystem, kListColorId, 1039, {});
  for (const t_ChatCommandRow* pRow : rows) ports.PutText(kChatTypeSystem, kListColorId, pRow->m_pszName);
  ports.PutMsg(kChatTypeSystem, kListColorId, 1040, {});
  return 1;
}
