// The skit player: copies the server's skit message and plays its command
// records in order on the stage, each either followed by the next in the
// same frame or waiting until the stage is idle, then asks the server to end
// the skit; the server's event end clears the stage.
#pragma once

#include "CSkitBalloonPart.h"
#include "CSkitBgPart.h"
#include "CSkitCharaPart.h"
#include "CSkitSpritePart.h"
#include "CTweenTrack.h"

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFaceDataManager;
class CGWImageSrcManager;

class CEventSkitManagerCl {
 public:
  static constexpr size_t kFirstRecordAt = 32;
  static constexpr size_t kNameCapacity = 124;

  CEventSkitManagerCl();
  virtual ~CEventSkitManagerCl();
  CEventSkitManagerCl(const CEventSkitManagerCl&) = delete;
  CEventSkitManagerCl& operator=(const CEventSkitManagerCl&) = delete;

  // The stage's parts, the portraits' parts from the face manager and the face
  // windows from the UI images (none without them); false at the first part
  // that cannot be made.
  bool CreateParts(CFaceDataManager* pFaces, CGWImageSrcManager* pImages = nullptr);
  // Message 423: keeps the skit id and value and loads the commands; false
  // for a message of size 0.
  bool StartSkit(const uint8_t* pMsg, size_t uSize);
  void Update();
  // The server's event end with its skit id (0 stops any skit).
  void StopSkit(uint32_t dwSkitId);
  // The stage with its top-left at (x, y), the field view's.
  void Draw(IDirect3DDevice9* pDevice, int32_t x, int32_t y);
  // Closes the balloons that close on input; true when the input is used up.
  bool SkipTextOnInput() { return m_Balloons.SkipTextOnInput(); }
  // The words of the end request: skit id, value, third word.
  void GetEndWords(uint32_t (&adwWords)[3]) const;

  // Appends at most count characters and always terminates the buffer.
  static char16_t* WcsCatN(char16_t* pszDest, size_t uCapacity, const char16_t* pszSrc, size_t uCount);
  static char16_t* AppendName(char16_t* pszDest, const char16_t* pszSrc) {
    return WcsCatN(pszDest, kNameCapacity, pszSrc, kNameCapacity);
  }

  bool IsPlaying() const { return !m_Copy.empty(); }
  const CSkitCharaPart& GetCharas() const { return m_Charas; }
  const CSkitBalloonPart& GetBalloons() const { return m_Balloons; }
  const CSkitSpritePart& GetSprites() const { return m_Sprites; }
  const CSkitBgPart& GetBackground() const { return m_Background; }
  uint32_t GetFadeColour() { return m_Fade.Get(); }

 private:
  bool LoadCommands(const uint8_t* pMsg, size_t uSize);
  void ClearQueue();
  bool IsStageBusy();
  // Runs one record; true when the player stops for this frame.
  bool RunCommand(size_t uAt);
  // A field of the record at uAt; 0 when it lies past the record.
  uint32_t U32(size_t uAt, size_t uOffset) const;
  uint16_t U16(size_t uAt, size_t uOffset) const;
  uint8_t U8(size_t uAt, size_t uOffset) const;
  // An 8-bit text field of at most uBytes bytes.
  std::string Text(size_t uAt, size_t uOffset, size_t uBytes) const;
  size_t RecordSize(size_t uAt) const;

  uint32_t m_dwSkitId = 0;
  int32_t m_nSkitValue = -1;
  uint32_t m_dwThird = 0;
  CSkitCharaPart m_Charas;
  CSkitBalloonPart m_Balloons;
  CSkitSpritePart m_Sprites;
  CSkitBgPart m_Background;
  CTweenColor m_Fade{0};
  uint32_t m_dwWaitUntil = 0;
  std::vector<uint8_t> m_Copy;
  std::vector<size_t> m_Records;
  size_t m_uNext = 0;
};
