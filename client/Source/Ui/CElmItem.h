// One text entry of a drop-down list: text with colour and font, its place in
// the list, words for the owner, and the measuring and word-wrapped drawing of
// entries of several lines.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace qvk {
class CNFont;
}

class CElmItem {
 public:
  CElmItem() : m_tCreated(std::time(nullptr)) {}
  // Copies every member; the copy measures its text again.
  CElmItem(const CElmItem& other);
  CElmItem& operator=(const CElmItem&) = delete;

  /* 0 */ virtual ~CElmItem() = default;
  /* 1 */ virtual void Clear() { m_strText.clear(); }
  /* 2 */ virtual void SetText(const char16_t* text, uint32_t color);
  /* 3 */ virtual void SetText(const char16_t* text);
  /* 4 */ virtual int GetKind() { return -1; }
  // The number of line feeds in the text.
  /* 5 */ virtual int CountLines();
  /* 6 */ virtual int GetTextWidth() { return MeasureWidth(m_strText.c_str()); }
  // Measures the whole text, then counts the lines it takes in the box's width.
  /* 7 */ virtual int CountWrappedLines(const RECT* box);
  /* 8 */ virtual int MeasureWidth(const char16_t* text);
  // Draws the lines in the box with the last measured width; answers their count.
  /* 9 */ virtual int DrawWrapped(CGWDrawContext* ctx, const RECT* box);

  // The place in the list is set once; false when it was set before.
  bool SetIndex(int index);
  int GetIndex() const { return m_nIndex; }
  const char16_t* GetText() const { return m_strText.c_str(); }
  uint32_t GetColor() const { return m_dwColor; }
  void SetColor(uint32_t argb) { m_dwColor = argb; }
  uint32_t GetWord1() const { return m_dwWord1; }
  void SetFontID(uint32_t fontID) { m_nFontID = fontID; }
  int GetMeasuredWidth() const { return m_nTextWidth; }

  uint32_t m_dwWord1 = 0;
  uint32_t m_dwWord2 = 0;
  uint32_t m_dwWord3 = 0;
  uint32_t m_dwWord4 = 0;

 private:
  // Calls line(start, count) for each line the text takes in the width; answers the count.
  int WalkLines(qvk::CNFont* font, int width, const std::function<void(size_t, int)>& line) const;

  uint32_t m_nFontID = 0;
  uint32_t m_dwColor = 0;  // also the owner's data word
  int m_nIndex = -1;
  std::time_t m_tCreated;
  int m_nTextWidth = -1;  // -1: not measured
  std::u16string m_strText;
};
