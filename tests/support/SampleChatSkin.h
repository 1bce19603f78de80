// The sample data's chat window skin, painted in code: the window's frame
// (a dark translucent ground with a light rim and a resize grip), the input
// bar, the mode icons and the small buttons in "UI/chat.bcv", cut from
// "UI/image/sample_chat.tga".
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

// The frame's parts: corners and edges 6 pixels thick.
constexpr int kChatFrameEdge = 6;
constexpr uint32_t kChatFrameGround = 0xA0182028, kChatFrameRim = 0xFFB8A888;

void WriteChatSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
