// One character resource set: its part table and motion table, read from
// files below its folder, and its own cache of the sprite animations they
// name.
#pragma once

#include "CAtdTable.h"
#include "CCpdTable.h"
#include "CSprAnimMap.h"

#include <string>

class CCharaResManager;

class CCharaResSet {
 public:
  CCharaResSet(int nId, CCharaResManager* pManager, const char* pszFolder, const char* pszName)
      : m_iId(nId),
        m_pManager(pManager),
        m_strFolder(pszFolder ? pszFolder : ""),
        m_strName(pszName ? pszName : "") {}

  CCpdTable m_PartTable;
  CAtdTable m_MotionTable;
  int m_iId;
  bool m_bFailed = false;
  CCharaResManager* m_pManager;
  std::string m_strFolder;
  std::string m_strName;
  CSprAnimMap m_AnimMap;
};
