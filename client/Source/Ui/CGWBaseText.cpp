// The window object's text helpers: measuring and placing text in the window
// font, cutting it with "...", bounded copies, and the skin loading of controls.
#include "CGWBase.h"

#include "CGWMetrics.h"
#include "CGWUiSkinManager.h"

#include <Bas_GNStr.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

namespace {

constexpr int kPlainFontHeight = 12;
// Longer text is cut to 127 units before any measuring, so the limit also applies when the whole
// text would fit the width.
constexpr size_t kEllipsizeMax = 127;
constexpr char16_t kDots[] = u"...";

size_t Length(const char16_t* text) {
  return text != nullptr ? std::char_traits<char16_t>::length(text) : 0;
}

int TextWidth(qvk::CNFont* font, const char16_t* text, int len) {
  int width = 0;
  if (font != nullptr && text != nullptr && len != 0) font->GetTextExtentW(text, len, 0, &width, nullptr);
  return width;
}

}  // namespace

int CGWBase::GetFontHeight() const {
  qvk::CNFont* font = GetWindowFont();
  return font != nullptr ? font->GetPixelHeight() : kPlainFontHeight;
}

// The result is the number of characters that do not fit, which only right alignment reports. The
// offset d goes negative when the font is taller than the box, so the text then starts above it.
int CGWBase::CalcTextRect(RECT* out, const RECT* box, const char16_t* text, int len, uint32_t align) const {
  const int m = Metric(GWM_TEXT_MARGIN);
  const int l = box->left + m, r = box->right - m, t = box->top, b = box->bottom;
  qvk::CNFont* font = GetWindowFont();
  const int tw = TextWidth(font, text, len);
  const int th = GetFontHeight();
  const int d = (b - t - th) / 2;
  if (align & GW_TEXT_LEFT) {
    *out = {l, t + d, r, b};
  } else if (align & GW_TEXT_RIGHT) {
    // The rectangle keeps the full inner width and is shifted right by the free space: with l=2,
    // r=98 and tw=30 it runs from 68 to 164.
    if (tw < r - l) {
      *out = {r - tw, t + d, 2 * r - tw - l, b};
    } else {
      *out = {l, t + d, r, b};
      const int fit = font != nullptr && text != nullptr ? font->CountFitW(r - l, text, len, 0) : 0;
      return len - fit;
    }
  } else {
    const int x = (l + r) / 2 - tw / 2, y = (t + b) / 2 - th / 2;
    *out = {x, y, x + tw, y + th};
  }
  return 0;
}

// Text that fits stays unchanged; otherwise the dots' width is reserved first, so width 50 with
// dots of 6 leaves 44 for text. When not even the dots fit, they alone remain.
void CGWBase::EllipsizeText(std::u16string* out, const char16_t* text, int maxWidth,
                            qvk::CNFont* font) const {
  out->assign(text != nullptr ? text : u"", std::min(Length(text), kEllipsizeMax));
  if (font == nullptr) font = GetWindowFont();
  if (font == nullptr || out->empty()) return;
  const int len = static_cast<int>(out->size());
  if (TextWidth(font, out->c_str(), len) <= maxWidth) return;
  const int room = maxWidth - TextWidth(font, kDots, 3);
  const int fit = room > 0 ? std::max(font->CountFitW(room, out->c_str(), len, 0), 0) : 0;
  out->resize(size_t(fit));
  out->append(kDots);
}

void CGWBase::CopyText(char16_t (&dst)[GW_TEXT_BUF], const char16_t* src) {
  qvk::NStrCopyW(dst, src != nullptr ? src : u"", GW_TEXT_BUF);
}

void CGWBase::AppendText(char16_t (&dst)[GW_TEXT_BUF], const char16_t* src) {
  // Capping at one less than the buffer leaves at least one unit for the terminator.
  const size_t used = std::min(Length(dst), size_t(GW_TEXT_BUF - 1));
  qvk::NStrCopyW(dst + used, src != nullptr ? src : u"", GW_TEXT_BUF - used);
}

void CGWBase::CopyTextN(char16_t (&dst)[GW_TEXT_BUF], const char16_t* src, int count) {
  // A null source or a negative count gives n = 0, hence an empty string.
  const size_t n = std::min({Length(src), size_t(std::max(count, 0)), size_t(GW_TEXT_BUF - 1)});
  std::copy_n(src != nullptr ? src : u"", n, dst);
  dst[n] = 0;
}

void CGWBase::AppendFormat(char* dst, uint32_t max, const char* fmt, ...) {
  if (dst == nullptr || fmt == nullptr || max == 0) return;
  // The size is rounded up to a multiple of 4, so 10 becomes 12. Formatting into a separate buffer
  // lets dst itself be one of the arguments.
  std::vector<char> text(std::max<size_t>((size_t(max) + 3) / 4 * 4, 4), '\0');
  va_list args;
  va_start(args, fmt);
  qvk::NVSPrintf(text.data(), text.size(), fmt, args);
  va_end(args);
  qvk::NStrCat(dst, text.data(), max);
}

int CGWBase::LoadSkinImages(const char* bcvFile, const CGWSkinPartName* table, CGWUiSkinManager* keep) {
  // Without keep, the manager lives only for this call.
  CGWUiSkinManager local;
  CGWUiSkinManager& skin = keep != nullptr ? *keep : local;
  return skin.LoadWithImages(bcvFile, table, GetImageSrc()) ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}
