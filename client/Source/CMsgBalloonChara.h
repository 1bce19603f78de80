// The message balloon of one character: notices of up to three lines, each
// in its own colour, shown whole and counted down together.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

// One notice.
struct t_MsgBalloonMsg {
  uint32_t dwFontId = 0;  // 0: font 35
  std::u16string astrText[3];
  uint32_t adwColor[3] = {};  // ARGB
  bool bAutoClose = false;    // done once the countdown has run out
  int32_t iCountdown = 0;     // frames
  bool bDone = false;
};

class CMsgBalloonChara {
 public:
  static constexpr int32_t kDefaultCountdown = 180;
  static constexpr int32_t kMaxCountdown = 3600;

  explicit CMsgBalloonChara(uint64_t qwId) : m_qwId(qwId) {}

  void ClearMessages() { m_Messages.clear(); }
  // Appends a notice (null texts are empty); a countdown below 1 becomes
  // 180 frames, one above 3,600 becomes 3,600.
  void AddMessage(uint32_t dwFontId, const char16_t* const (&apszText)[3], const uint32_t (&adwColor)[3],
                  int32_t iCountdown, bool bAutoClose);
  // One frame: done notices go; the others count down and, with auto close,
  // are done at 0.
  void Update();
  // The notices on a translucent dark box whose bottom centre is near the
  // screen position, each text whole on its own line in its colour; confined
  // to the viewport rectangle when one is given. Nothing without font 35.
  void Draw(IDirect3DDevice9* pDevice, float x, float y, const RECT* pViewport) const;

  uint64_t GetId() const { return m_qwId; }
  const std::vector<t_MsgBalloonMsg>& GetMessages() const { return m_Messages; }

 private:
  std::vector<t_MsgBalloonMsg> m_Messages;
  uint64_t m_qwId;
};
