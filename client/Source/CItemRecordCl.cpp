/*
 * Holds one item's values and derives its display name from two parts, head and name. Both setters
 * rebuild the display name, and ParseText feeds them from a tagged text. SetBase empties the raw
 * text but keeps the names, so it must come before ParseText if that text is to remain.
 */
#include "CItemRecordCl.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t kTokenMax = 255;

}  // namespace

// Members missing from this list get their default value, as the two notes do; a new field has to
// be added here to be copied.
CItemRecordCl::CItemRecordCl(const CItemRecordCl& other)
    : m_dwExtraValue(other.m_dwExtraValue),
      m_nGrade(other.m_nGrade),
      m_dwValueG(other.m_dwValueG),
      m_bBroken(other.m_bBroken),
      m_bFlagB(other.m_bFlagB),
      m_dwValueH(other.m_dwValueH),
      m_dwValueI(other.m_dwValueI),
      m_dwValueJ(other.m_dwValueJ),
      m_Base(other.m_Base),
      m_DisplayName(other.m_DisplayName),
      m_Head(other.m_Head),
      m_Name(other.m_Name),
      m_Text(other.m_Text),
      m_Entries(other.m_Entries) {}

std::unique_ptr<CItemRecordCl> CItemRecordCl::Clone() const {
  // Answers null when the memory for the record itself cannot be had, so callers must test the
  // result.
  return std::unique_ptr<CItemRecordCl>(new (std::nothrow) CItemRecordCl(*this));
}

void CItemRecordCl::SetBase(const t_ItemBase& base) {
  m_Base = base;
  m_Text.clear();
  m_dwValueJ = 0;
}

void CItemRecordCl::SetName(const char16_t* pszText) {
  m_Name = pszText != nullptr ? pszText : u"";
  RebuildDisplayName();
}

void CItemRecordCl::SetHead(const char16_t* pszText) {
  m_Head = pszText != nullptr ? pszText : u"";
  RebuildDisplayName();
}

void CItemRecordCl::RebuildDisplayName() {
  m_DisplayName.clear();
  // The space is added only with a head, so a lone name has none in front.
  if (!m_Head.empty()) m_DisplayName = m_Head + u" ";
  m_DisplayName += m_Name;
}

// For "HEAD:Old; NAME:Sword" the first token ends at 8, the search resumes at 9 and skips the
// space to 10, and the display name becomes "Old Sword". A later token of the same kind replaces
// the earlier value.
void CItemRecordCl::ParseText(const char16_t* pszText) {
  m_Text = pszText != nullptr ? pszText : u"";
  size_t uPos = 0;
  while (uPos < m_Text.size()) {
    size_t uEnd = m_Text.find(u';', uPos);
    if (uEnd == std::u16string::npos) uEnd = m_Text.size();
    // The 255 units include the five-unit tag, leaving at most 250 for the name. The rest of a
    // longer token is skipped, as the next position comes from uEnd.
    const std::u16string token = m_Text.substr(uPos, std::min(uEnd - uPos, kTokenMax));
    if (token.find(u"NAME:") != std::u16string::npos)
      SetName(token.substr(5).c_str());
    else if (token.find(u"HEAD:") != std::u16string::npos)
      SetHead(token.substr(5).c_str());
    uPos = uEnd + 1;
    while (uPos < m_Text.size() && m_Text[uPos] == u' ') ++uPos;
  }
}

void CItemRecordCl::AddEntry(uint32_t dwFirst, uint32_t dwSecond, const std::u16string& text) {
  m_Entries.push_back({dwFirst, dwSecond, text});
}

bool CItemRecordCl::GetEntry(uint32_t n, t_ItemEntry* pOut) const {
  // Testing for 0 first keeps n - 1 from wrapping; entry 1 is element 0.
  if (n == 0 || n > m_Entries.size()) return false;
  if (pOut != nullptr) *pOut = m_Entries[n - 1];
  return true;
}
