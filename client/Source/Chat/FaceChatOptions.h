// The face-chat player options of each chat window: window 1 uses options
// 6 to 9, window 2 options 18 to 21 and window 3 options 22 to 25.
#pragma once

#include <cstdint>

constexpr uint32_t kOptDrawFaceChat = 6, kOptDrawMyFaceChat = 7, kOptDrawOtherFaceChat = 8, kOptFaceTime = 9;

uint32_t ResolveFaceChatOptionId(uint32_t dwChatWindow, uint32_t dwOption);
