// The sample's window frame skin, painted in code: the UI image list's frame
// pieces (window edges, caption bars and boxes, the frame background and the
// white frame), the scroll bar pieces, the tab faces, the popup menu's frame
// and marks and the guide's minimise button in "UI/image/ui_003.tga", and the frame background's faint grain in
// "UI/image/ui_000.tga".
#pragma once

#include "ScratchFolder.h"

#include <cstdint>
#include <string>

namespace zorvtest {

// Known colours of the skin.
constexpr uint32_t kFrameGround = 0xFFF2E8D2;     // the frame background's parchment
constexpr uint32_t kFrameEdgeWood = 0xFF6A4A2C;   // the middle of the window edges
constexpr uint32_t kCaptionInactive = 0xFF4E4438;  // the middle rows of an inactive caption bar
constexpr uint32_t kCaptionActive = 0xFF2C4A78;    // the middle rows of an active caption bar
constexpr uint32_t kTabCurrent = 0xFF3A5A9A;       // the lower rows of the current tab's face
constexpr uint32_t kTabOther = 0xFFE6D8B8;         // the faces of the other tabs

void WriteFrameSkin(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
