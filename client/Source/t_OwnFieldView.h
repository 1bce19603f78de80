// The own character's view of the field, kept by its movement every frame
// and copied into the current floor's field view by the play screen's draw.
// The view rectangle (View_X, View_Y, width, height) is the own character
// data's m_nView* words.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>

struct t_OwnFieldView {
  int32_t m_anCollectCentre[2] = {};  // whole world units: the actors around it are drawn
  qvk::CNVec2 m_ViewCentre;           // the world point the camera looks at
  float m_fZoom = 1.0f;
  qvk::CNVec2 m_CentreOffset;         // of the view centre from the own actor
  int32_t m_anAnchorOffset[2] = {};   // of the screen anchor from the view's middle
  uint32_t m_adwEffectWords[2] = {};  // handed on to the effect view
};
