/*
 * Builds the part, loading the cursor's files only when the game interface exists.
 */
#include "Battle/CMyCharaBattlePart.h"

#include "CGameInterfaceCl.h"

CMyCharaBattlePart::CMyCharaBattlePart() {
  if (g_pGameInterface != nullptr)
    m_Cursor.Load(g_pGameInterface->m_pFileSys, g_pGameInterface->m_pPkdFileMap, g_pGameInterface->m_pImageBankMap);
}
