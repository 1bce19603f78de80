// The message box of the title screens: the modeless box drawn with the
// title skins ("ui/ttlfrm0.bcv" for the frame, "ui/btn02.bcv" for its
// buttons), and the error box every title window shows through it.
#pragma once

#include "CGWModelessMsgBox.h"

class CGWSkinModelessMsgBox : public CGWModelessMsgBox {
 public:
  // Adds the frame parts to the box's images and the button parts to each
  // created button's; false when either file does not load.
  bool LoadSkins(const char* pszFrameBcv, const char* pszButtonBcv);
  // The title look: skin files, text and button colours.
  bool ApplyTitleLook();

  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int DrawSkinBackground(CGWDrawContext*) override { return 1; }
  int DrawNonClient(CGWDrawContext*, uint32_t) override { return 1; }
  int DrawFrame(CGWDrawContext* ctx) override;
};

// A skinned box owned by the window, with text margins 24 and the flags plus
// 0x3210; false when it cannot be made. The box answers the owner with
// notification 85 (a = 0, b = the button's result).
bool ShowTtlMsgBox(CGWBase* pOwner, const char16_t* pszText, const char16_t* pszCaption, uint32_t dwFlags);
// The error box of the title windows: caption "Error", one button.
bool ShowTtlErrorBox(CGWBase* pOwner, const char16_t* pszText);
