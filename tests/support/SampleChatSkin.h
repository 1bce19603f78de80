// The sample data's chat window skin, painted in code: the window's frame
// (a dark head band under the window's label, a light parchment ground that
// the log's dark text reads on, a rim and a resize grip), a light input bar, the mode icons and the small buttons in "UI/chat.bcv", cut from
// "UI/image/sample_chat.tga".
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

// The frame's parts: corners and edges 6 pixels thick, the top ones as high
// as the head band.
constexpr int kChatFrameEdge = 6, kChatFrameHead = 24;
constexpr uint32_t kChatFrameGround = 0xF0F4ECD8, kChatFrameHeadBand = 0xFF3C342C, kChatFrameRim = 0xFF6E604C;

void WriteChatSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
