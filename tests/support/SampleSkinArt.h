// The sample data's title-screen skins, painted in code: parchment panels in
// gold-and-ink frames under dark caption bars, raised button faces, check
// boxes, the character slot's and the making window's grounds. Dark text
// (0xFF504640) lies on light grounds and light text on dark wells, each at a
// contrast of at least 4.5 : 1. Every part is cut from one atlas,
// "UI/image/sample_skin.tga", at the size it is drawn, so little is stretched.
// They replace the test sets' one-colour skins of UiSkinSet in the sample set only.
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

// Colours the skins are painted in, for the tests that read the screens.
struct SampleSkinColours {
  static constexpr uint32_t kPanelTop = 0xFFFBF6E8, kPanelBottom = 0xFFEFE2C4;  // window and box grounds
  // The buttons' faces are flat in their middle half, lighter above and darker below.
  static constexpr uint32_t kFaceUp = 0xFFF2E0B0, kFacePressed = 0xFF2A6420, kFaceHovered = 0xFFFFF6D0;
  static constexpr uint32_t kWell = 0xFF18201A;  // the making window's value wells
};

// Writes below folder/relative: UI/image/sample_skin.tga and the skins "UI/ttlfrm0.bcv" to
// "UI/ttlfrm4.bcv", "UI/btn02.bcv" to "UI/btn05.bcv" and "UI/chkbox02.bcv".
void WriteSkinArt(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
