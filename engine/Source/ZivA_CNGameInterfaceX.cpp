/*
 * Defines the global interface pointer and checks, on destruction, that eleven subsystem pointers
 * were cleared beforehand; the destructor body itself releases nothing.
 */
#include "ZivA_CNGameInterfaceX.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNGameInterfaceX* g_pNGameInterface = nullptr;

CNGameInterfaceX::~CNGameInterfaceX() {
  NASSERT(m_pGraphics == 0);
  NASSERT(m_pRenderMan == 0);
  NASSERT(m_pFontMan == 0);
  NASSERT(m_pIconMan == 0);
  NASSERT(m_pInput == 0);
  NASSERT(m_pKeyMapMan == 0);
  NASSERT(m_pKeyMapperMan == 0);
  NASSERT(m_pImageMap == 0);
  NASSERT(m_pColorMap == 0);
  NASSERT(m_pSound == 0);
  NASSERT(m_pSound2 == 0);
}

}  // namespace qvk
