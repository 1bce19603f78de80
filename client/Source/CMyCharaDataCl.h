// What the client knows of the player's own character in the field; so far
// the place of the play area on the screen, which the escape gauge follows.
#pragma once

#include <cstdint>

class CMyCharaDataCl {
 public:
  // The play area's offset and size on the screen.
  int32_t m_nViewX = 0;
  int32_t m_nViewY = 0;
  int32_t m_nViewWidth = 800;
  int32_t m_nViewHeight = 600;
};
