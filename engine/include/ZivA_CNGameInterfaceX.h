// The service locator with the graphics, input and sound services, and the
// process-wide pointer through which engine code reaches it.
#pragma once

#include "Gam_CNGameInterface.h"

namespace qvk {

class CNDxGraphics;
class CNRenderManager;
class CNFontManager;
class CNIconManager;
class CNDxInput;
class CNKeyMapManager;
class CNKeyMapperManager;
class CNImageMap;
class CNColorMapper;
class CNGameSound;
class CNGameSound2;

class CNGameInterfaceX : public CNGameInterface {
 public:
  // Reports every graphics, input and sound service still set.
  ~CNGameInterfaceX() override;

  CNDxGraphics* m_pGraphics = nullptr;
  CNRenderManager* m_pRenderMan = nullptr;
  CNFontManager* m_pFontMan = nullptr;
  CNIconManager* m_pIconMan = nullptr;
  CNDxInput* m_pInput = nullptr;
  CNKeyMapManager* m_pKeyMapMan = nullptr;
  CNKeyMapperManager* m_pKeyMapperMan = nullptr;
  CNImageMap* m_pImageMap = nullptr;
  CNColorMapper* m_pColorMap = nullptr;
  CNGameSound* m_pSound = nullptr;
  CNGameSound2* m_pSound2 = nullptr;
};

// The program's interface object, seen by the engine. The program sets it
// right after constructing the object and clears it after deleting it.
extern CNGameInterfaceX* g_pNGameInterface;

}  // namespace qvk
