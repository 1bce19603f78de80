/*
 * Keeps a stack of member rows that it owns and rebuilds from the party data. Rebuild clears the
 * old rows and adds the others in member order, each placed by the number of rows before it.
 */
#include "CGWPartyMemberListWnd.h"

#include "Social/CPartyManagerCl.h"

#include <algorithm>

int CGWPartyMemberListWnd::Height() const {
  // Two rows still take 3 * 33 = 99 pixels, while five take 165.
  return std::max<int>(kMinRows, static_cast<int>(m_Rows.size())) * CGWPartyMemberWnd::kRowHeight;
}

void CGWPartyMemberListWnd::Clear() {
  for (auto& pRow : m_Rows)
    if (pRow->IsCreated()) pRow->DestroyWindow();
  m_Rows.clear();
}

void CGWPartyMemberListWnd::AddMember(uint64_t qwId, const std::u16string& name, bool bLeader) {
  for (auto& pRow : m_Rows)
    if (pRow->GetMemberId() == qwId) {
      pRow->SetMember(qwId, name, bLeader);
      return;
    }
  auto pRow = std::make_unique<CGWPartyMemberWnd>();
  // The member is set before Create because the row's OnCreate takes its text from the stored
  // name.
  pRow->SetMember(qwId, name, bLeader);
  const int y = static_cast<int>(m_Rows.size()) * CGWPartyMemberWnd::kRowHeight;
  // A row that fails to create is dropped, so the next one takes its place without a gap.
  if (pRow->Create(GetUISystem(), nullptr, 0, y, kWidth, CGWPartyMemberWnd::kRowHeight, GWS_CHILD | GWS_VISIBLE, 0,
                   this, this, 0, 0, 0))
    m_Rows.push_back(std::move(pRow));
}

void CGWPartyMemberListWnd::Rebuild(const CPartyDataCl* pParty, uint64_t qwOwnId) {
  Clear();
  for (size_t i = 0; pParty != nullptr && i < pParty->m_Members.size(); ++i) {
    const CPartyMemberCl& member = pParty->m_Members[i];
    if (member.m_qwId != qwOwnId) AddMember(member.m_qwId, member.m_Name, member.m_qwId == pParty->m_qwLeader);
  }
}

int CGWPartyMemberListWnd::OnDestroy() {
  Clear();
  return CGWBase::OnDestroy();
}
