/*
 * Keeps macros in a map by number and plays them back as records. Answer stores a save or places a
 * macro on the shortcut bar, and both paths end in the same kind of command answer. Records walks
 * the map in rising number order, so what it returns reflects the saves taken so far.
 */
#include "loopback/MacroStore.h"

#include "loopback/CommandAnswer.h"
#include "loopback/WireText.h"

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;

namespace loopback {

namespace {

constexpr size_t kSaveSize = 716, kDropSize = 48;
constexpr size_t kTitleUnits = 15, kLineUnits = 63;
constexpr uint32_t kFirstMacro = 1, kLastMacro = 100;
constexpr uint32_t kDropToBar = 0x200, kMacroKind = 4;
constexpr size_t kMacroValueAt = 40;

void AppendText(std::vector<uint8_t>& out, uint16_t ushId, uint32_t dwNumber, uint32_t dwLine,
                const std::u16string& text) {
  // 16 bytes of head, then the text and a terminator that the zeroed body already supplies.
  uint8_t* r = AppendRecord(out, ushId, 16 + 2 * (text.size() + 1));
  NPutLE32(r + 4, dwNumber);
  NPutLE32(r + 8, dwLine);
  for (size_t i = 0; i < text.size(); ++i) NPutLE16(r + 16 + 2 * i, text[i]);
}

}  // namespace

std::vector<uint8_t> MacroStore::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ShortcutAnswers& bar) {
  // A request too short to hold a type counts as type 0, which ends in the empty answer below.
  const uint16_t ushType = request.size() >= 3 ? NGetLE16(&request[1]) : 0;
  if (ushType == kSave && request.size() >= kSaveSize) {
    const uint32_t dwNumber = NGetLE32(&request[28]);
    // A number outside 1 to 100 is not stored, yet the request gets the same answer.
    if (dwNumber >= kFirstMacro && dwNumber <= kLastMacro) {
      t_Macro& macro = m_Macros[dwNumber];
      macro.m_dwIconGroup = NGetLE32(&request[32]);
      macro.m_ushIcon = NGetLE16(&request[36]);
      macro.m_dwValue = NGetLE32(&request[40]);
      macro.m_Title = GetText(request, 44, kTitleUnits);
      // Lines lie 128 bytes apart from 76 on; the fifth starts at 588 and ends at 716, the full
      // request size.
      for (size_t i = 0; i < 5; ++i) macro.m_aLines[i] = GetText(request, 76 + 128 * i, kLineUnits);
    }
    return EndCommandAnswer(BeginCommandAnswer(request, dwMsgNo));
  }
  if (ushType != kToShortcut || request.size() < kDropSize) return {};
  std::vector<uint8_t> answer = BeginCommandAnswer(request, dwMsgNo);
  const uint32_t dwNumber = NGetLE32(&request[28]);
  // A drop with another target changes no slot and is answered without the shortcut record.
  if (NGetLE32(&request[40]) == kDropToBar && dwNumber >= kFirstMacro && dwNumber <= kLastMacro) {
    const uint32_t dwKey = NGetLE32(&request[44]);
    bar.m_Slots[dwKey] = ShortcutAnswers::t_Slot{kMacroKind, {}, dwNumber};
    bar.m_bChanged = true;
    AppendShortcutSet(answer, dwKey, kMacroKind, kMacroValueAt, dwNumber);
  }
  return EndCommandAnswer(std::move(answer));
}

std::vector<uint8_t> MacroStore::Records() const {
  std::vector<uint8_t> out;
  AppendRecord(out, 182, 4);
  for (const auto& [dwNumber, macro] : m_Macros) {
    uint8_t* r = AppendRecord(out, 183, 20);
    NPutLE32(r + 4, dwNumber);
    NPutLE32(r + 8, macro.m_dwIconGroup);
    NPutLE16(r + 12, macro.m_ushIcon);
    NPutLE32(r + 16, macro.m_dwValue);
    AppendText(out, 184, dwNumber, 0, macro.m_Title);
    for (uint32_t i = 0; i < 5; ++i)
      if (!macro.m_aLines[i].empty()) AppendText(out, 185, dwNumber, i, macro.m_aLines[i]);
  }
  AppendRecord(out, 186, 4);
  return out;
}

}  // namespace loopback
