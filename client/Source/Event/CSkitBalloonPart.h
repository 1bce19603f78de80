// The speech balloons of the skit stage: each character's lines, revealed
// character by character, copied once into the chat windows, closed by
// their time or by the player's input, and drawn with a tail toward the
// speaker. A speaker talks (its face's mouth moves) while it has lines.
#pragma once

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBalloonImageManager;
class CSkitCharaPart;

struct t_SkitLine {
  uint32_t dwStart = 0;  // 0: not started
  uint32_t dwShown = 0;
  bool bFinished = false;
  uint32_t dwFontId = 35;
  int16_t x = 0;
  int16_t y = 0;
  std::u16string text;
  uint32_t dwMsPerChar = 0;
  bool bCloseOnInput = false;
  uint32_t dwCloseAfter = 0;  // 0: never by time
  std::string strVoice;
  uint32_t dwVoice = 0;  // the voice's play handle; 0: none
};

class CSkitBalloonPart {
 public:
  static constexpr size_t kRecordBytes = 244;

  CSkitBalloonPart();
  ~CSkitBalloonPart();
  CSkitBalloonPart(const CSkitBalloonPart&) = delete;
  CSkitBalloonPart& operator=(const CSkitBalloonPart&) = delete;

  // The balloon frames; false when they cannot be made.
  bool Create();
  // Record 218 (at least kRecordBytes long): only for a character on the stage.
  void AddLine(CSkitCharaPart& charas, const uint8_t* pRecord);
  // Reveals and closes the lines, then drops what has finished.
  bool IsBusy(CSkitCharaPart& charas);
  // Closes every line that closes on input; true when there was one.
  bool SkipTextOnInput();
  void Clear();
  void Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY, const CSkitCharaPart& charas);

  const std::vector<t_SkitLine>* FindLines(uint32_t dwCharaId) const;

 private:
  // True while the line is shown and not finished.
  static bool UpdateLine(t_SkitLine& line, CSkitCharaPart& charas, uint32_t dwCharaId);
  void DrawLine(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY, const t_SkitLine& line,
                const CSkitCharaPart& charas, uint32_t dwCharaId);

  // Stops the voices of the lines that are finished and drops those lines.
  static void DropFinished(std::vector<t_SkitLine>& lines);

  std::unique_ptr<CBalloonImageManager> m_pImages;
  std::map<uint32_t, std::vector<t_SkitLine>> m_Speakers;
};
