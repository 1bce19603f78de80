/*
 * Turns speech records into timed text lines grouped by speaker and draws each as a balloon.
 * AddLine decodes a record and starts its voice at once, whereas the text starts, grows and closes
 * in IsBusy, so it advances only when that is polled. SkipTextOnInput merely marks lines as
 * finished and leaves their removal to the next IsBusy. Characters are looked up by id on each
 * use, so the lines of one that has left the stage end by themselves.
 */
#include "CSkitBalloonPart.h"

#include "BalloonDraw.h"
#include "CBalloonImageManager.h"
#include "CGameSoundCl.h"
#include "CSkitCharaPart.h"
#include "SysMsgOutput.h"
#include "TextLines.h"

#include <Net_LeBytes.h>
#include <ZivA_CNFont.h>
#include <win32.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kChatType = 1;
constexpr uint32_t kColourId = 5;
constexpr int32_t kFrameMargin = 16;
constexpr int32_t kFaceCentre = 48;
constexpr size_t kVoiceAt = 8;
constexpr size_t kVoiceBytes = 24;
constexpr size_t kTextAt = 40;
// Ninety 16-bit units from byte 40 end at byte 220, where the time per character begins.
constexpr size_t kTextUnits = 90;

enum : int32_t { kSideTop = 0, kSideRight = 1, kSideBottom = 2, kSideLeft = 3 };

t_SkitLine LineOf(const uint8_t* p) {
  t_SkitLine line;
  const char* voice = reinterpret_cast<const char*>(p + kVoiceAt);
  // A name may fill all 24 bytes without a terminator, so the length is bounded.
  line.strVoice.assign(voice, strnlen(voice, kVoiceBytes));
  line.dwFontId = qvk::NGetLE32(p + 32);
  line.x = static_cast<int16_t>(qvk::NGetLE16(p + 36));
  line.y = static_cast<int16_t>(qvk::NGetLE16(p + 38));
  for (size_t i = 0; i < kTextUnits; ++i) {
    const char16_t c = static_cast<char16_t>(qvk::NGetLE16(p + kTextAt + 2 * i));
    if (c == 0) break;
    line.text += c;
  }
  line.dwMsPerChar = qvk::NGetLE32(p + 220);
  line.bCloseOnInput = p[232] != 0;
  line.dwCloseAfter = qvk::NGetLE32(p + 236);
  return line;
}

// The side of the balloon that faces the speaker: the one the line from the
// balloon's centre to the speaker's crosses.
int32_t TailSide(const RECT& frame, int32_t speakerX, int32_t speakerY) {
  const int32_t dx = speakerX - (frame.left + frame.right) / 2;
  const int32_t dy = speakerY - (frame.top + frame.bottom) / 2;
  // Compares |dx| / width with |dy| / height, cross-multiplied to avoid division. For a frame 200
  // wide and 100 high with dx = 120 and dy = 50, 12000 > 10000 picks the right side. A tie goes to
  // the top or bottom.
  if (std::abs(dx) * (frame.bottom - frame.top) > std::abs(dy) * (frame.right - frame.left))
    return dx > 0 ? kSideRight : kSideLeft;
  return dy < 0 ? kSideTop : kSideBottom;
}

}  // namespace

CSkitBalloonPart::CSkitBalloonPart() = default;
CSkitBalloonPart::~CSkitBalloonPart() = default;

bool CSkitBalloonPart::Create() {
  m_pImages = std::make_unique<CBalloonImageManager>();
  m_pImages->Init();
  return true;
}

void CSkitBalloonPart::AddLine(CSkitCharaPart& charas, const uint8_t* pRecord) {
  const uint32_t dwCharaId = qvk::NGetLE32(pRecord + 4);
  CSkitChara* pChara = charas.Find(dwCharaId);
  if (pChara == nullptr) return;
  auto [speaker, bNew] = m_Speakers.try_emplace(dwCharaId);
  // The mouth is started for a speaker's first line only; further lines join the entry that
  // already exists.
  if (bNew && pChara->m_pFace != nullptr) pChara->m_pFace->SetMouthLoop(-1);
  t_SkitLine& line = speaker->second.emplace_back(LineOf(pRecord));
  line.dwVoice = PlaySoundByName(line.strVoice.c_str());
}

bool CSkitBalloonPart::UpdateLine(t_SkitLine& line, CSkitCharaPart& charas, uint32_t dwCharaId) {
  const CSkitChara* pChara = charas.Find(dwCharaId);
  // Marking the line finished here also makes the next check return before pChara is used, so a
  // missing character is never dereferenced.
  if (pChara == nullptr || pChara->m_bRemoveWhenIdle) line.bFinished = true;
  if (line.bFinished) return false;
  const uint32_t now = timeGetTime();
  if (line.dwStart == 0) {
    line.dwStart = now != 0 ? now : 1;
    if (!pChara->m_Name.empty()) PutSysMsgF(kChatType, kColourId, u"%s:", pChara->m_Name.c_str());
    const uint8_t byShow = line.dwFontId == 36 || line.dwFontId == 37 ? 1 : 0;
    PutSysMsgFEx(kChatType, kColourId, byShow, u"%s", line.text.c_str());
  }
  const auto length = static_cast<uint32_t>(line.text.size());
  // At 50 ms per character, 230 ms after the start gives 230 / 50 = 4 characters.
  if (line.dwShown < length) {
    // No time per character shows the whole text at once.
    const uint32_t shown = line.dwMsPerChar != 0 ? (now - line.dwStart) / line.dwMsPerChar : length;
    line.dwShown = shown < length ? shown : length;
    // The clock restarts once the whole text is out, so the closing delay counts from then and not
    // from the first character. An empty text never gets here, and its delay runs from the start.
    if (line.dwShown == length) line.dwStart = now != 0 ? now : 1;
  }
  if (line.dwShown == length && line.dwCloseAfter != 0 && now - line.dwStart >= line.dwCloseAfter)
    line.bFinished = true;
  return !line.bFinished;
}

bool CSkitBalloonPart::IsBusy(CSkitCharaPart& charas) {
  bool bBusy = false;
  for (auto it = m_Speakers.begin(); it != m_Speakers.end();) {
    bool bSpeakerBusy = false;
    // UpdateLine stands before the || so that it runs for each line; the other way round, one busy
    // line would freeze those after it.
    for (t_SkitLine& line : it->second) bSpeakerBusy = UpdateLine(line, charas, it->first) || bSpeakerBusy;
    // Finished lines wait until the speaker has no busy line left, so their voices are not stopped
    // while another of the speaker's lines is still open.
    if (!bSpeakerBusy) DropFinished(it->second);
    if (!bSpeakerBusy && it->second.empty()) {
      if (CSkitChara* pChara = charas.Find(it->first); pChara != nullptr && pChara->m_pFace != nullptr)
        pChara->m_pFace->SetMouthLoop(0);
      it = m_Speakers.erase(it);
      continue;
    }
    bBusy = bBusy || bSpeakerBusy;
    ++it;
  }
  return bBusy;
}

bool CSkitBalloonPart::SkipTextOnInput() {
  bool bClosed = false;
  for (auto& [id, lines] : m_Speakers) {
    for (t_SkitLine& line : lines) {
      if (!line.bCloseOnInput || line.bFinished) continue;
      // Draw leaves the line out from now on, but its voice plays until IsBusy drops it.
      line.bFinished = true;
      bClosed = true;
    }
  }
  return bClosed;
}

void CSkitBalloonPart::DropFinished(std::vector<t_SkitLine>& lines) {
  for (const t_SkitLine& line : lines)
    if (line.bFinished) StopSoundByHandle(line.dwVoice);
  std::erase_if(lines, [](const t_SkitLine& line) { return line.bFinished; });
}

void CSkitBalloonPart::Clear() {
  for (const auto& [id, lines] : m_Speakers)
    for (const t_SkitLine& line : lines) StopSoundByHandle(line.dwVoice);
  m_Speakers.clear();
}

const std::vector<t_SkitLine>* CSkitBalloonPart::FindLines(uint32_t dwCharaId) const {
  const auto found = m_Speakers.find(dwCharaId);
  return found != m_Speakers.end() ? &found->second : nullptr;
}

void CSkitBalloonPart::Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY,
                            const CSkitCharaPart& charas) {
  for (const auto& [id, lines] : m_Speakers)
    for (const t_SkitLine& line : lines)
      if (!line.bFinished) DrawLine(pDevice, nOriginX, nOriginY, line, charas, id);
}

void CSkitBalloonPart::DrawLine(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY,
                                const t_SkitLine& line, const CSkitCharaPart& charas, uint32_t dwCharaId) {
  qvk::CNFont* pFont = FindBalloonFont(line.dwFontId);
  if (pFont == nullptr) return;
  const int32_t nWrap = BalloonWrapWidth(*pFont);
  int32_t w = 0;
  int32_t h = 0;
  // The whole text is measured, not just the revealed part, so the balloon keeps its size while
  // characters appear.
  MeasureWrappedText(line.text.c_str(), static_cast<int32_t>(line.text.size()), static_cast<int32_t>(line.dwFontId),
                     0, nWrap, &w, &h);
  // The record's point is the middle of the text's bottom edge, moved by 2 pixels. With origin 0,
  // x = 400 and w = 200, left is 302 and the frame spans 286 to 518.
  const int32_t left = nOriginX + line.x - w / 2 + 2;
  const int32_t top = nOriginY + line.y - h + 2;
  const RECT frame{left - kFrameMargin, top - kFrameMargin, left + w + kFrameMargin, top + h + kFrameMargin};
  if (m_pImages != nullptr && m_pImages->IsLoaded()) {
    int32_t nSide = kSideBottom;
    if (CSkitChara* pChara = charas.Find(dwCharaId)) {
      const t_TweenPoint at = pChara->DrawPoint(nOriginX, nOriginY);
      nSide = TailSide(frame, at.x + kFaceCentre, at.y + kFaceCentre);
    }
    // The tail goes to the middle of its side, so the length is the width for top and bottom and
    // the height for left and right.
    const int32_t nLength = nSide == kSideTop || nSide == kSideBottom ? frame.right - frame.left
                                                                        : frame.bottom - frame.top;
    m_pImages->DrawFrameEx(pDevice, frame, nLength / 2, nSide);
  }
  float y = static_cast<float>(top);
  DrawRevealedText(pDevice, *pFont, nWrap, line.text, static_cast<int32_t>(line.dwShown), left, y);
}
