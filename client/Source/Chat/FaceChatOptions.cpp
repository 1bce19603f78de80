/*
 * Shifts a face-chat option to its window's own block: option 7 becomes 23 in window 3.
 */
#include "FaceChatOptions.h"

uint32_t ResolveFaceChatOptionId(uint32_t dwChatWindow, uint32_t dwOption) {
  if (dwOption < kOptDrawFaceChat || dwOption > kOptFaceTime) return dwOption;
  if (dwChatWindow == 2) return dwOption + 12;
  if (dwChatWindow == 3) return dwOption + 16;
  return dwOption;
}
