// The party view's member list: one row per member other than the own
// character, each 33 pixels high under the one before.
#pragma once

#include "CGWBase.h"
#include "CGWPartyMemberWnd.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPartyDataCl;

class CGWPartyMemberListWnd : public CGWBase {
 public:
  static constexpr int kWidth = 136;
  static constexpr int kMinRows = 3;

  // Every row removed, then one per member of the party other than qwOwnId,
  // in member order; none without a party.
  void Rebuild(const CPartyDataCl* pParty, uint64_t qwOwnId);
  void Clear();
  size_t RowCount() const { return m_Rows.size(); }
  CGWPartyMemberWnd* Row(size_t n) const { return m_Rows[n].get(); }
  // Room for at least three rows.
  int Height() const;

  int OnDestroy() override;

 private:
  // The row of that member updated, or a new row under the others.
  void AddMember(uint64_t qwId, const std::u16string& name, bool bLeader);

  std::vector<std::unique_ptr<CGWPartyMemberWnd>> m_Rows;
};
