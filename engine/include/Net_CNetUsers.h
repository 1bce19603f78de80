// The peer table: one record per user of a connection set (the server, the
// other peers and the own user), in order of addition, which must be the
// ascending order of their user ids. A record's number is its position.
#pragma once

#include <win32.h>

#include "Net_CNetUserSys.h"

namespace qvk {

class CNNetMember;

// Called with the record's extension and the registered value.
typedef void (*NNETUSERS_FUNC)(t_NNetUserBase* pUser, void* pValue);

class CNNetUsers {
 public:
  CNNetUsers();
  // The table must be empty, without own user.
  virtual ~CNNetUsers();
  CNNetUsers(const CNNetUsers&) = delete;
  CNNetUsers& operator=(const CNNetUsers&) = delete;

  // Deletes every record and frees the array.
  virtual void Shutdown();

  // Empties the table, clears the callbacks, sizes the array.
  bool Init(int iNetUserExtensionBufSize, int iUserNumMax);
  // Replaces the array (only while the table is empty).
  bool SetUserNumMax(int n);
  // Adds a record from an add-user entry; its extension, or null when the
  // table is full or the record cannot be made.
  t_NNetUserBase* AddUser(int iSendDataSize, int eNetType, CNNetMember* pMem,
                          const t_NNetDataAddUserOne& AddUser, bool bMyUser);
  // -1 for a negative index; else deletes the record, 1 when it was the server's.
  int DeleteUser(int index);
  // Deletes from the last to the first, the own user's only when bAll.
  int DeleteUsers(bool bAll);
  int DeleteAllUsers();

  CNNetUserSys* GetNetUserSysByUID(DWORD uid) const;
  t_NNetUserBase* GetUserByUID(DWORD uid) const;
  t_NNetUserBase* GetUserByUID(DWORD uid, int iHint) const;
  CNNetUserSys* GetNetUserSysBySock(SOCKET s) const;

  CNNetUserSys* GetNetUserSys(int i) const;
  CNNetUserSys* GetMyNetUserSys() const { return m_pMyUserSys; }
  t_NNetUserBase* GetMyUser() const { return m_pMyUserSys ? m_pMyUserSys->m_pExt : nullptr; }
  int GetUserNum() const { return m_UserNum; }
  int GetUserNumMax() const { return m_UserNumMax; }
  SHORT GetMyNetUserNo() const { return m_tyMyNetUserNo; }

  void SetAddUserFuncCall(NNETUSERS_FUNC pFunc, void* pValue);
  void SetDeleteUserFuncCall(NNETUSERS_FUNC pFunc, void* pValue);
  void SetDisconnectUserFuncCall(NNETUSERS_FUNC pFunc, void* pValue);

 protected:
  // Tells the owner that a record lost its connection.
  void CallDisconnectUser(CNNetUserSys* pUserSys);

  int m_UserNum = 0;
  CNNetUserSys** m_pUserSys = nullptr;
  CNNetUserSys* m_pMyUserSys = nullptr;
  SHORT m_tyMyNetUserNo = -1;
  int m_UserNumMax = 0;
  int iNetUserExtensionBufSize = 0;

 private:
  struct Callback {
    NNETUSERS_FUNC pFunc = nullptr;
    void* pValue = nullptr;
    void operator()(t_NNetUserBase* p) const {
      if (pFunc) pFunc(p, pValue);
    }
  };
  Callback m_AddUser;
  Callback m_DeleteUser;
  Callback m_DisconnectUser;

  friend struct t_NNetUserBase;
};

}  // namespace qvk
