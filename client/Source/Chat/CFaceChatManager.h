// Face chat: the portraits of recent speakers per chat window (1 to 3), made
// for chat lines and emotes of the kinds the window's filter shows, and drawn
// above the window, at most four at a time.
#pragma once

#include "CFaceChatOne.h"
#include "CGWDrawContext.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFaceChatManager {
 public:
  static constexpr size_t kMaxSpeakers = 8;
  static constexpr int kSlots = 4;
  static constexpr uint32_t kIgnoredExpression = 62;
  static constexpr uint32_t kNpcExpression = 4;

  CFaceChatManager() = default;
  CFaceChatManager(const CFaceChatManager&) = delete;
  CFaceChatManager& operator=(const CFaceChatManager&) = delete;

  // The face skin's parts into the UI system's images; false when it cannot be read.
  bool LoadSkin(const char* pszFile = nullptr) { return LoadFaceSkin(m_Skin, pszFile); }
  // The same for another holder of the face skin (the chat room's face views).
  static bool LoadFaceSkin(CGWUiSkinManager& skin, const char* pszFile = nullptr);
  // A new portrait in the window, or null when it has more than eight speakers.
  CFaceChatOne* AddFace(int nWindow, const std::u16string& name, uint64_t qwSpeaker, uint32_t dwKind,
                        uint32_t dwExpression, bool bNpc);
  // A spoken line: every window that shows the kind gets or restarts the speaker's portrait.
  void Speak(uint64_t qwSpeaker, const std::u16string& name, const std::u16string& text, uint32_t dwKind,
             bool bNpc, uint32_t dwExpression);
  // An emote's expression for the speaker's portraits of that kind.
  void Express(uint64_t qwSpeaker, const std::u16string& name, uint32_t dwKind, uint32_t dwExpression);
  bool HasFace(uint64_t qwSpeaker, uint32_t dwKind) const;
  // One frame at the time given: lifetimes from the options, unbuilt faces
  // retried, fading and sliding, finished faces deleted.
  void Update(uint32_t dwNow);
  // The window's portraits standing above (x, y).
  void Draw(CGWDrawContext* ctx, int x, int y, int nWindow) const;
  void Clear();

  const std::vector<std::unique_ptr<CFaceChatOne>>& Faces(int nWindow) const;
  // The portraits Draw would show and the x offset of each: slot i at x + 96 i − offset.
  struct t_Slot {
    const CFaceChatOne* pFace;
    int nX;
  };
  std::vector<t_Slot> VisibleSlots(int nWindow) const;
  // Seconds a face stays fully shown for a FaceTime choice.
  static uint32_t Lifetime(int nChoice);

 private:
  CGWUiSkinManager m_Skin;
  std::map<int, std::vector<std::unique_ptr<CFaceChatOne>>> m_Faces;
};

using CGWFaceChatManager = CFaceChatManager;
