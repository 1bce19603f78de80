/*
 * Steps a macro through its lines against a frame countdown. Start picks the number; Update counts
 * down and, at zero, looks the macro up again, sets the next pause and either lengthens it or
 * passes the line to the runner. The run's state is settled before the runner is called, so a line
 * that starts another macro is not overwritten afterwards.
 */
#include "CMacroStateCl.h"

#include "CMacroDataCl.h"

#include <algorithm>

namespace {

constexpr char16_t kWaitWord[] = u"/wait ";
constexpr size_t kWaitWordLength = 6;

char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The decimal integer at the start of the text after white space and a
// sign, 0 without digits; large values stop growing past the wait's cap.
int64_t LeadingInteger(const std::u16string& text, size_t uPos) {
  while (uPos < text.size() && IsSpace(text[uPos])) ++uPos;
  bool bNegative = false;
  if (uPos < text.size() && (text[uPos] == u'+' || text[uPos] == u'-')) bNegative = text[uPos++] == u'-';
  int64_t nValue = 0;
  // The cap also rules out overflow: a step reaches at most 2^40 * 10 + 9.
  for (; uPos < text.size() && text[uPos] >= u'0' && text[uPos] <= u'9'; ++uPos)
    nValue = std::min<int64_t>(nValue * 10 + (text[uPos] - u'0'), int64_t{1} << 40);
  return bNegative ? -nValue : nValue;
}

}  // namespace

void CMacroStateCl::Start(uint32_t dwNumber) {
  m_dwNumber = dwNumber;
  m_nNextLine = 0;
  // A pause left from an earlier run still counts: 3 frames stay 3, while 600 become 6.
  m_nWait = std::min(m_nWait, kLineFrames);
}

void CMacroStateCl::Stop() {
  m_dwNumber = 0;
  m_nNextLine = 0;
  m_nWait = 0;
}

int32_t CMacroStateCl::WaitFrames(const std::u16string& line) {
  if (line.size() < kWaitWordLength) return -1;
  for (size_t i = 0; i < kWaitWordLength; ++i)
    if (Lower(line[i]) != kWaitWord[i]) return -1;
  const int64_t nTenths = LeadingInteger(line, kWaitWordLength);
  // "/wait 5" gives 6 * 5 = 30 frames, which Update adds to the usual 6. The cap is applied before
  // narrowing to 32 bits.
  return nTenths < 0 ? 0 : kLineFrames * static_cast<int32_t>(std::min<int64_t>(nTenths, kMaxWaitTenths));
}

void CMacroStateCl::Update(const CMacroDataCl* pMacros) {
  if (m_nWait > 0) --m_nWait;
  if (m_dwNumber == 0) return;
  const t_MacroData* pMacro = pMacros != nullptr ? pMacros->Find(m_dwNumber) : nullptr;
  if (pMacro == nullptr) {
    Stop();
    return;
  }
  if (m_nWait >= 1) return;
  m_nWait = kLineFrames;
  const std::u16string line = pMacro->GetLine(m_nNextLine);
  // The next line is found before this one runs: running it may change the
  // macros.
  do {
    ++m_nNextLine;
  } while (m_nNextLine < t_MacroData::kLines && pMacro->IsLineEmpty(m_nNextLine));
  const int32_t nFrames = line.empty() ? 0 : WaitFrames(line);
  if (nFrames >= 0) m_nWait += nFrames;
  // Stop also zeroes the countdown, so a wait on the last non-empty line adds no pause.
  if (m_nNextLine >= t_MacroData::kLines) Stop();
  if (nFrames < 0 && m_RunLine) m_RunLine(line);
}

void CMacroStateCl::SetCopy(const t_MacroData& macro) {
  m_pCopy = std::make_unique<t_MacroData>(macro);
}
