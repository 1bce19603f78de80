// The net module over its own user record type.
#pragma once

#include "NF1_CNetModBase1.h"
#include "NF1_CNetUserClToX.h"

namespace qvk {

// Fits the shared module to one user record type; UserRecordSize and the casts must name the same
// NETUSER.
template <class NETUSER>
class CNNetModBase : public CNNetModBase1 {
 public:
  void OnAddUser(t_NNetUserBase* pUser) override {
    // Runs before the base call, since a later InitUser could wipe data the game's callback
    // attached.
    static_cast<NETUSER*>(pUser)->InitUser();
    CNNetModBase1::OnAddUser(pUser);
  }
  void OnDeleteUser(t_NNetUserBase* pUser) override {
    // The game's last chance to clear m_pvoData before the check below.
    if (m_pfnDeleteUser) m_pfnDeleteUser(pUser);
    NCheckUserDataReleased(static_cast<NETUSER*>(pUser)->m_pvoData);
    if (m_pNetMsg) m_pNetMsg->DeleteByUser(pUser->GetNetUID());
  }
  NETUSER* GetUser(int iNo) const { return static_cast<NETUSER*>(GetUserBase(iNo)); }

 protected:
  int UserRecordSize() const override { return static_cast<int>(sizeof(NETUSER)); }
};

}  // namespace qvk
