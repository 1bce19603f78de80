/*
 * Plays a skit message as a queue of commands on a stage of background, characters, balloons and
 * sprites under a colour fade. StartSkit copies the message and notes where each record begins;
 * Update runs records until one asks to wait, and goes on when the stage is idle. Once the queue
 * is used up and the stage idle, Update drops the copy and sends the end request. The pictures
 * stay on the stage until StopSkit clears them.
 */
#include "CEventSkitManagerCl.h"

#include "NetRequestSenders.h"

#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Dx8_CNSeManager2.h>
#include <Gam_CNGameSound2.h>
#include <Net_LeBytes.h>
#include <ZivA_CNGameInterfaceX.h>
#include <win32.h>

#include <algorithm>

namespace {

constexpr uint16_t kFirstCommand = 211;
constexpr uint16_t kLastCommand = 224;
constexpr size_t kNameAt = 8;
constexpr uint32_t kSoundTable = 4;
constexpr float kSoundVolume = 10.0f;
constexpr RECT kScreen{0, 0, 800, 600};

// Command 222: the sound effect at the place the sound manager keeps.
void PlaySkitSound(uint32_t dwSoundId) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pSound2 == nullptr || game->m_pSound2->m_pSeManager == nullptr) return;
  qvk::CNSeManager2& se = *game->m_pSound2->m_pSeManager;
  const qvk::CNVec3 at = se.GetListenerPos();
  se.Play(kSoundTable, static_cast<int>(dwSoundId), &at, kSoundVolume, 0);
}

// The stage is layered by draw order alone, so depth test and depth writes are off.
void SetStageStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_LIGHTING, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, D3DZB_FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 1);
}

}  // namespace

CEventSkitManagerCl::CEventSkitManagerCl() = default;

CEventSkitManagerCl::~CEventSkitManagerCl() = default;

bool CEventSkitManagerCl::CreateParts(CFaceDataManager* pFaces, CGWImageSrcManager* pImages) {
  m_Charas.Create(pFaces, pImages);
  return m_Balloons.Create() && m_Sprites.Create() && m_Background.Create();
}

void CEventSkitManagerCl::Draw(IDirect3DDevice9* pDevice, int32_t x, int32_t y) {
  if (pDevice == nullptr) return;
  SetStageStates(pDevice);
  m_Background.Draw(pDevice, x, y);
  m_Charas.Draw(pDevice, x, y);
  m_Balloons.Draw(pDevice, x, y, m_Charas);
  m_Sprites.Draw(pDevice, x, y, m_Charas);
  const uint32_t fade = m_Fade.Get();
  // The top byte is the alpha; a fully transparent fade is not drawn. The fill comes last to cover
  // the whole stage, and it ignores x and y.
  if ((fade >> 24) != 0) qvk::NDxFillRectR(pDevice, &kScreen, 0.0f, fade);
  // Only these two states are set again; the sampler, lighting and depth states stay as
  // SetStageStates left them.
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 255);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_CCW);
}

// The capacity counts the terminator: with 8, appending "xyz" to "abcde" gives "abcdexy" and the
// closing 0.
char16_t* CEventSkitManagerCl::WcsCatN(char16_t* pszDest, size_t uCapacity, const char16_t* pszSrc,
                                       size_t uCount) {
  if (uCapacity == 0) return pszDest;
  size_t uEnd = 0;
  while (uEnd < uCapacity && pszDest[uEnd] != 0) ++uEnd;
  // No terminator within the capacity: the last character is given up for one and nothing is
  // appended.
  if (uEnd == uCapacity) {
    pszDest[uCapacity - 1] = 0;
    return pszDest;
  }
  for (size_t i = 0; i < uCount && pszSrc[i] != 0 && uEnd + 1 < uCapacity; ++i) pszDest[uEnd++] = pszSrc[i];
  pszDest[uEnd] = 0;
  return pszDest;
}

bool CEventSkitManagerCl::StartSkit(const uint8_t* pMsg, size_t uSize) {
  if (uSize < kFirstRecordAt) {
    ClearQueue();
    return false;
  }
  // Id and value end at byte 32, where the records begin, so the size test above covers both
  // reads.
  m_dwSkitId = qvk::NGetLE32(pMsg + 24);
  m_nSkitValue = static_cast<int32_t>(qvk::NGetLE32(pMsg + 28));
  m_dwThird = 0;
  return LoadCommands(pMsg, uSize);
}

void CEventSkitManagerCl::ClearQueue() {
  m_Copy.clear();
  m_Records.clear();
  m_uNext = 0;
}

bool CEventSkitManagerCl::LoadCommands(const uint8_t* pMsg, size_t uSize) {
  ClearQueue();
  // The header's size, within what arrived.
  const size_t uTotal = std::min<size_t>(qvk::NGetLE16(pMsg + 3), uSize);
  if (uTotal == 0) return false;
  // A message without a single valid record still counts as playing, so Update sends its end
  // request.
  m_Copy.assign(pMsg, pMsg + uTotal);
  // The run ends at an id of 0 or at a record that would pass the copy's
  // end; the 16-bit message size bounds the number of records.
  for (size_t uAt = kFirstRecordAt; uAt + 4 <= m_Copy.size();) {
    // The length counts 32-bit words and includes the record's own 4-byte head: a record at 32
    // with length 8 is followed by one at 64. A length of 0 has to end the run, as the loop would
    // not advance.
    const size_t uLength = size_t{qvk::NGetLE16(&m_Copy[uAt + 2])} * 4;
    if (qvk::NGetLE16(&m_Copy[uAt]) == 0 || uLength < 4 || uAt + uLength > m_Copy.size()) break;
    m_Records.push_back(uAt);
    uAt += uLength;
  }
  m_uNext = 0;
  return true;
}

size_t CEventSkitManagerCl::RecordSize(size_t uAt) const {
  return size_t{qvk::NGetLE16(&m_Copy[uAt + 2])} * 4;
}

// Ends at a zero byte, at uBytes or at the record's end, whichever comes first: a field of 40
// bytes at offset 8 of a 20-byte record gives at most 12 characters.
std::string CEventSkitManagerCl::Text(size_t uAt, size_t uOffset, size_t uBytes) const {
  std::string text;
  for (size_t i = 0; i < uBytes && uOffset + i < RecordSize(uAt); ++i) {
    const char c = static_cast<char>(m_Copy[uAt + uOffset + i]);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// The field must lie wholly inside the record: in one of 12 bytes, offset 8 is read and offset 12
// gives 0. A wait flag missing from a short record therefore means no wait.
uint32_t CEventSkitManagerCl::U32(size_t uAt, size_t uOffset) const {
  return uOffset + 4 <= RecordSize(uAt) ? qvk::NGetLE32(&m_Copy[uAt + uOffset]) : 0;
}

uint16_t CEventSkitManagerCl::U16(size_t uAt, size_t uOffset) const {
  return uOffset + 2 <= RecordSize(uAt) ? qvk::NGetLE16(&m_Copy[uAt + uOffset]) : 0;
}

uint8_t CEventSkitManagerCl::U8(size_t uAt, size_t uOffset) const {
  return uOffset < RecordSize(uAt) ? m_Copy[uAt + uOffset] : 0;
}

bool CEventSkitManagerCl::IsStageBusy() {
  bool bBusy = m_Charas.IsBusy();
  // The call stands left of the || so that each part is asked even when an earlier one is busy.
  bBusy = m_Balloons.IsBusy(m_Charas) || bBusy;
  bBusy = m_Sprites.IsBusy() || bBusy;
  bBusy = m_Background.IsBusy() || bBusy;
  m_Fade.Get();
  bBusy = bBusy || m_Fade.GetStepCount() != 0;
  if (m_dwWaitUntil != 0) {
    // The signed difference works across a clock wrap. The wait includes its last millisecond:
    // with an end of 1000 it still holds at 1000 and is over at 1001.
    if (static_cast<int32_t>(timeGetTime() - m_dwWaitUntil) <= 0) return true;
    m_dwWaitUntil = 0;
  }
  return bBusy;
}

void CEventSkitManagerCl::Update() {
  if (m_Copy.empty() || IsStageBusy()) return;
  if (m_uNext >= m_Records.size()) {
    // Emptying the copy first makes the next Update return at once, so the end request goes out
    // once. Skit id and value are kept for GetEndWords.
    ClearQueue();
    NetSendSkitEnd();
    return;
  }
  while (m_uNext < m_Records.size()) {
    // The index moves on before the command runs, so a command that waits is not run again on the
    // next Update.
    const size_t uAt = m_Records[m_uNext++];
    const uint16_t ushId = qvk::NGetLE16(&m_Copy[uAt]);
    if (ushId < kFirstCommand || ushId > kLastCommand) continue;
    if (RunCommand(uAt)) return;
  }
}

// Most commands carry a byte that says whether to wait for the stage; 212 and 215 never wait, and
// 219 always does.
bool CEventSkitManagerCl::RunCommand(size_t uAt) {
  const auto s16 = [&](size_t off) { return static_cast<int16_t>(U16(uAt, off)); };
  const auto s32 = [&](size_t off) { return static_cast<int32_t>(U32(uAt, off)); };
  switch (qvk::NGetLE16(&m_Copy[uAt])) {
    case 211:
      // The start colour goes in as a step, then the colour at offset 8 follows with the record's
      // own kind of tween.
      m_Fade.Push(kTweenStep, 0, U32(uAt, 4));
      m_Fade.Push(U32(uAt, 12), U32(uAt, 16), U32(uAt, 8));
      return U8(uAt, 20) != 0;
    case 212:
      // The part gets a bare pointer instead of using the checked accessors, so the record's
      // length is tested here.
      if (RecordSize(uAt) >= 28) m_Charas.RegisterFace(U32(uAt, 4), &m_Copy[uAt]);
      return false;
    case 213:
      m_Charas.Add(U32(uAt, 4), U32(uAt, 8), s32(12), s16(20), s16(22), U32(uAt, 24));
      return U8(uAt, 28) != 0;
    case 214:
      m_Charas.FadeOut(U32(uAt, 4), U32(uAt, 8));
      return U8(uAt, 12) != 0;
    case 215: {
      std::u16string name;
      // U16 gives 0 past the record, so a name without a terminator ends there too.
      for (size_t off = kNameAt; U16(uAt, off) != 0; off += 2) name += static_cast<char16_t>(U16(uAt, off));
      m_Charas.SetName(U32(uAt, 4), name);
      return false;
    }
    case 216:
      m_Charas.Move(U32(uAt, 4), s16(8), s16(10), U32(uAt, 12), U32(uAt, 16));
      return U8(uAt, 20) != 0;
    case 217:
      m_Charas.Change(U32(uAt, 4), s32(8), U32(uAt, 12), s32(16), s32(20), U32(uAt, 24), U32(uAt, 28));
      return U8(uAt, 32) != 0;
    case 218:
      if (RecordSize(uAt) >= CSkitBalloonPart::kRecordBytes) m_Balloons.AddLine(m_Charas, &m_Copy[uAt]);
      return U8(uAt, 240) != 0;
    case 219:
      m_dwWaitUntil = timeGetTime() + U32(uAt, 4);
      // 0 stands for no wait, so a sum that wraps to exactly 0 becomes 1.
      if (m_dwWaitUntil == 0) m_dwWaitUntil = 1;
      return true;
    case 220:
      m_Sprites.Show(m_Charas, U32(uAt, 4), Text(uAt, 8, 40), s16(48), s16(50), U32(uAt, 52), s32(56));
      return U8(uAt, 60) != 0;
    case 221:
      m_Sprites.Remove(U32(uAt, 4));
      return U8(uAt, 8) != 0;
    case 222:
      PlaySkitSound(U32(uAt, 4));
      return U8(uAt, 8) != 0;
    case 223:
      m_Background.Show(Text(uAt, 4, 44));
      return U8(uAt, 48) != 0;
    case 224:
      m_Background.Remove();
      return U8(uAt, 8) != 0;
    default:
      return U8(uAt, 8) != 0;
  }
}

void CEventSkitManagerCl::StopSkit(uint32_t dwSkitId) {
  // An end meant for another skit leaves the present one alone.
  if (dwSkitId != 0 && dwSkitId != m_dwSkitId) return;
  m_dwSkitId = 0;
  m_dwThird = 0;
  m_nSkitValue = -1;
  m_Balloons.Clear();
  m_Charas.Clear();
  m_Sprites.Clear();
  m_Background.Clear();
}

// With no skit the words are 0, 0xFFFFFFFF and 0, since the value rests at -1.
void CEventSkitManagerCl::GetEndWords(uint32_t (&adwWords)[3]) const {
  adwWords[0] = m_dwSkitId;
  adwWords[1] = static_cast<uint32_t>(m_nSkitValue);
  adwWords[2] = m_dwThird;
}
