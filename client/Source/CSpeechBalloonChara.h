// The speech balloon of one character: its messages, oldest first, typed out
// one character a frame and then kept for a while, drawn in frames above
// the character.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

// One message of a speech balloon.
struct t_SpeechBalloonMsg {
  uint32_t dwFontId = 0;  // 0: font 35
  std::u16string strText;
  uint32_t dwRevealed = 0;  // characters shown so far
  int32_t iCountdown = 0;   // frames to stay once the text is shown
  bool bDone = false;
  bool bAutoClose = false;  // done once the countdown has run out
  bool bPageSign = false;   // waits for the answer to a selection
};

class CBalloonImageManager;

class CSpeechBalloonChara {
 public:
  // The longest a message stays once it is shown.
  static constexpr int32_t kMaxCountdown = 300;

  explicit CSpeechBalloonChara(uint64_t qwId) : m_qwId(qwId) {}

  void ClearMessages() { m_Messages.clear(); }
  // Appends a message: the text without its trailing line feeds, a countdown
  // of (length + 12) x 10 frames, at most 300.
  void AddMessage(uint32_t dwFontId, const char16_t* pszText, bool bAutoClose, bool bPageSign);
  // One frame: done messages go; the first message still typing shows one
  // more character and holds back the rest; shown ones count down and, with
  // auto close, are done at 0.
  void Update();
  // Removes the messages with the page sign; how many.
  int RemovePageMessages();
  // The balloon with its bottom centre near the screen position: each
  // message in a frame, its revealed part wrapped in black; confined to the
  // viewport rectangle when one is given. Nothing without font 35.
  void Draw(IDirect3DDevice9* pDevice, float x, float y, const RECT* pViewport) const;
  // The frames and the page sign come from the manager's images.
  void SetImages(CBalloonImageManager* pImages) { m_pImages = pImages; }

  uint64_t GetId() const { return m_qwId; }
  const std::vector<t_SpeechBalloonMsg>& GetMessages() const { return m_Messages; }

 private:
  std::vector<t_SpeechBalloonMsg> m_Messages;
  uint64_t m_qwId;
  CBalloonImageManager* m_pImages = nullptr;
};
