/*
 * Fetches message texts, formats lines into fixed buffers, and strips markup from chat text.
 * Lookups fall back to an empty text, so callers need not test for null.
 */
#include "MsgText.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"

#include <win32.h>

#include <string_view>

namespace {

constexpr char16_t kMarkupDelimiter = 0x0006;
// A lone closing bracket is in the list too, so it is enough to make a piece count as markup.
constexpr const char16_t* kMarkupTags[] = {u"<c=",  u"</c>", u"<l=",  u"</l>", u"<a=",
                                           u"</a>", u"<h=",  u"</h>", u">"};

template <int N>
int FormatCut(char16_t (&buffer)[N], const char16_t* pszFormat, va_list args) {
  const int result = _vsnwprintf(buffer, N, pszFormat, args);
  // _vsnwprintf writes no terminator when the text fills the buffer exactly (result N) or is cut
  // (negative). The last unit is then given up for it, and the result is passed on unchanged.
  if (result < 0 || result == N) buffer[N - 1] = 0;
  return result;
}

bool HasMarkup(std::u16string_view piece) {
  for (const char16_t* tag : kMarkupTags)
    if (piece.find(tag) != std::u16string_view::npos) return true;
  return false;
}

}  // namespace

std::u16string GetMsgText(uint32_t nNumber) {
  const CStaticGameDataCl* data = g_pGameInterface ? g_pGameInterface->m_pStaticData : nullptr;
  const char16_t* text = data ? data->GetMessage(nNumber) : nullptr;
  return text ? text : u"";
}

uint32_t ChatTypeToMask(int nChatType) {
  // Type 1 gives 1, type 3 gives 4 and type 6 gives 32; the range test also keeps the shift from
  // going negative.
  return nChatType >= 1 && nChatType <= 6 ? 1u << (nChatType - 1) : 0;
}

int FormatWText2048(char16_t (&buffer)[kSysLineUnits], const char16_t* pszFormat, va_list args) {
  return FormatCut(buffer, pszFormat, args);
}

int FormatBalloonText(char16_t (&buffer)[kBalloonLineUnits], const char16_t* pszFormat, va_list args) {
  return FormatCut(buffer, pszFormat, args);
}

// The source is copied first, so pszDest may be the same buffer. It needs room for the source's
// length plus a terminator, as the result is never longer.
void StripChatMarkup(char16_t* pszDest, const char16_t* pszSource, int /*nSize*/) {
  const std::u16string work(pszSource ? pszSource : u"");
  std::u16string result;
  size_t start = work.find(kMarkupDelimiter);
  const bool markedUp =
      start != std::u16string::npos && work.find(kMarkupDelimiter, start + 1) != std::u16string::npos;
  // Without two delimiters the text is kept whole, a single delimiter included.
  if (!markedUp) {
    result = work;
  } else {
    // Each delimiter ends one piece and opens the next. With | as delimiter, x|one|a>b|two|y
    // becomes onetwo: x and y lie outside the outer delimiters, and a>b counts as markup.
    for (size_t end; (end = work.find(kMarkupDelimiter, start + 1)) != std::u16string::npos; start = end) {
      const std::u16string_view piece = std::u16string_view(work).substr(start + 1, end - start - 1);
      if (!HasMarkup(piece)) result += piece;
    }
  }
  result.copy(pszDest, result.size());
  pszDest[result.size()] = 0;
}

// Adds one part per set flag in this fixed order; with none of the three set the text is empty.
std::u16string BuildRestrictionText(uint32_t dwFlags) {
  std::u16string text;
  if (dwFlags & kRestrictSay) text += u"say shout " + GetMsgText(5104);
  if (dwFlags & kRestrictMove) text += u"移動 " + GetMsgText(5105);
  if (dwFlags & kRestrictItemOp) text += u"アイテム操作" + GetMsgText(5106);
  return text;
}
