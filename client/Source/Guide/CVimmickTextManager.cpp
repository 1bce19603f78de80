/*
 * Lays marked-up text out into pieces, one for each character or image, and draws those revealed
 * so far. Parse runs the MarkupReader, which calls back into AddText, AddImage and NewLine; these
 * share the pen, the line height and the wrap width, and Append stores each piece with its box.
 * Tick raises the number of revealed pieces and Draw paints that many from the front, so they
 * appear in the order they were laid out. Parse adds to what is there, so Clear comes before a new
 * text.
 */
#include "CVimmickTextManager.h"

#include "VimmickCells.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>

#include <algorithm>

namespace {

constexpr uint32_t kDefaultColour = 0xFF000000;
constexpr int32_t kUnderlineLines = 256;  // 512 vertices

// Marks that stay on a full line rather than open the next.
bool IsClosingMark(char16_t c) {
  // The ideographic, fullwidth and halfwidth forms of the comma and full stop, then the plain
  // ones.
  switch (c) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF64:
    case 0xFF61:
    case u',':
    case u'.':
      return true;
    default:
      return false;
  }
}

qvk::CNFont* FontOf(uint32_t dwFontId) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  return game != nullptr && game->m_pFontMan != nullptr ? game->m_pFontMan->GetFont(int(dwFontId)) : nullptr;
}

bool IsValueEnd(char16_t c) {
  return c == u' ' || c == u',' || c == u'=' || c == u'>';
}

uint32_t HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

std::u16string Upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

// Reads the markup left to right; the reading never passes the text's end.
class MarkupReader {
 public:
  MarkupReader(CVimmickTextManager& text, std::u16string s) : m_Text(text), m_s(std::move(s)) {}

  void Run() {
    while (m_i < m_s.size()) {
      const char16_t c = m_s[m_i];
      if (c == u'\n') {
        Flush();
        m_Text.NewLine();
        ++m_i;
      } else if (c == u'<') {
        // The text read so far goes out before the tag is read, so it keeps the colour and
        // underline that were in force until here.
        Flush();
        m_bInTag = true;
        ++m_i;
      } else if (c == u'>') {
        m_bInTag = false;
        ++m_i;
      } else if (!m_bInTag) {
        m_Run += c;
        ++m_i;
      } else if (c == u' ' || c == u'\t') {
        ++m_i;
      } else {
        // Each call takes at least one character, which keeps the loop moving: a stray comma gives
        // an empty name and is then taken by Consume.
        Tag();
      }
    }
    Flush();
    m_Text.NewLine();
  }

 private:
  std::u16string Value() {
    const size_t start = m_i;
    while (m_i < m_s.size() && !IsValueEnd(m_s[m_i])) ++m_i;
    return m_s.substr(start, m_i - start);
  }
  // The character after a name or value; false at the end of the text.
  bool Consume(char16_t& c) {
    if (m_i >= m_s.size()) return false;
    c = m_s[m_i++];
    return true;
  }
  void Tag() {
    const std::u16string name = Upper(Value());
    if (name == u"BR") {
      m_Text.NewLine();
      return;
    }
    char16_t next = 0;
    if (!Consume(next) || next != u'=') return;
    if (name == u"IMAGE") {
      m_Text.AddImage(VimmickCells::ToNarrow(Value()), nullptr);
    } else if (name == u"IMAGE_UVWH") {
      int32_t v[4];
      for (int32_t& n : v) {
        // One separator after each number is skipped. The numbers 10,20,32,16 give a source from
        // 10,20 to 42,36, and what follows them is the image's name.
        n = VimmickCells::ParseInt(Value());
        char16_t sep = 0;
        Consume(sep);
      }
      const RECT src{v[0], v[1], VimmickCells::Add(v[0], v[2]), VimmickCells::Add(v[1], v[3])};
      m_Text.AddImage(VimmickCells::ToNarrow(Value()), &src);
    } else if (name == u"COLOR") {
      uint32_t colour = 0;
      for (int n = 0; n < 4; ++n) {
        char16_t hi = 0, lo = 0;
        Consume(hi);
        Consume(lo);
        // Two characters make a byte, the top byte first, so FFFF0000 gives 0xFFFF0000. A
        // character that is no hex digit, or one past the text's end, counts as 0.
        colour = colour << 8 | HexDigit(hi) << 4 | HexDigit(lo);
      }
      m_dwColour = colour;
    } else if (name == u"UNDERLINE") {
      m_bUnderline = Upper(Value()) == u"ON";
    }
  }
  void Flush() {
    if (m_Run.empty()) return;
    m_Text.AddText(m_Run, m_dwColour, m_bUnderline, CVimmickTextManager::kFontId);
    m_Run.clear();
  }

  CVimmickTextManager& m_Text;
  std::u16string m_s;
  size_t m_i = 0;
  bool m_bInTag = false;
  uint32_t m_dwColour = kDefaultColour;
  bool m_bUnderline = false;
  std::u16string m_Run;
};

}  // namespace

void CVimmickTextManager::Clear() {
  m_Pieces.clear();
  m_Pending.clear();
  // The wrap width goes to 0 as well and has to be set again before Parse; at 0 each character but
  // a closing mark would open a new line.
  m_nWidth = m_nHeight = m_nPenX = m_nPenY = m_nWrapWidth = m_nLineHeight = 0;
  m_dwClock = 0;
  m_nRevealed = m_nPieceCount = 0;
}

void CVimmickTextManager::Parse(const char16_t* pszText) {
  std::u16string text = pszText != nullptr ? pszText : u"";
  if (text.size() > kMaxText) text.resize(kMaxText);
  if (text.empty()) {
    // An empty text still lays out one space, which gives it the height of a line when the font is
    // there.
    AddText(u" ", 0, false, kFontId);
    NewLine();
    return;
  }
  MarkupReader(*this, std::move(text)).Run();
}

void CVimmickTextManager::AddText(const std::u16string& text, uint32_t dwColor, bool bUnderline,
                                  uint32_t dwFontId) {
  qvk::CNFont* font = FontOf(dwFontId);
  if (font == nullptr) return;
  for (char16_t c : text) {
    int w = 0, h = 0;
    font->GetTextExtentW(&c, 1, 0, &w, &h);
    // Reaching the width already wraps: at width 100 and pen 90 a character 10 wide moves down,
    // one 9 wide stays. The line height is carried over, so the next line counts as at least as
    // tall.
    if (m_nPenX + w >= m_nWrapWidth && !IsClosingMark(c)) {
      m_nPenX = 0;
      m_nPenY += m_nLineHeight;
    }
    auto piece = std::make_unique<CVimmickTextData>();
    piece->m_dwColor = dwColor;
    piece->m_dwFontId = dwFontId;
    piece->m_Char[0] = c;
    piece->m_bUnderline = bUnderline;
    Append(std::move(piece), w, h);
  }
}

void CVimmickTextManager::AddImage(const std::string& name, const RECT* pSrc) {
  auto image = std::make_shared<CGWTexture>();
  image->Load(name.c_str(), 0, true);
  if (image->m_pImage == nullptr) return;
  RECT src{0, 0, 0, 0};
  if (pSrc != nullptr) {
    src = *pSrc;
  } else {
    if (image->m_pImage->m_pTexture == nullptr) image->m_pImage->UpdateLoad();
    const qvk::CNDxStdTexture* texture = image->m_pImage->m_pTexture;
    // Without a source rectangle the size comes from the texture, so an image that is not loaded
    // yet gets no piece and is only held in m_Pending.
    if (texture == nullptr) {
      m_Pending.push_back(std::move(image));
      return;
    }
    src = {0, 0, LONG(texture->GetWidth()), LONG(texture->GetHeight())};
  }
  const int32_t w = src.right - src.left, h = src.bottom - src.top;
  const int32_t nPenBefore = m_nPenX;
  auto piece = std::make_unique<CVimmickTextData>();
  piece->m_pImage = std::move(image);
  piece->m_Src = src;
  Append(std::move(piece), w, h);
  // The line ends when a second image of the same width would reach the wrap width. At width 300
  // an image 100 wide at pen 0 gives 200 and the line goes on; the next, at pen 100, gives 300 and
  // ends it. The sum is in 64 bits so that the doubling cannot overflow.
  if (int64_t(nPenBefore) + 2 * int64_t(w) >= m_nWrapWidth) {
    m_nPenX = 0;
    m_nPenY += m_nLineHeight;
    m_nLineHeight = 0;
  }
}

void CVimmickTextManager::Append(std::unique_ptr<CVimmickTextData> piece, int32_t w, int32_t h) {
  piece->m_Rect = {m_nPenX, m_nPenY, m_nPenX + w, m_nPenY + h};
  m_Pieces.push_back(std::move(piece));
  ++m_nPieceCount;
  m_nPenX += w;
  m_nWidth = std::max(m_nWidth, m_nPenX);
  m_nLineHeight = std::max(m_nLineHeight, h);
  m_nHeight = std::max(m_nHeight, m_nPenY + m_nLineHeight);
}

void CVimmickTextManager::NewLine() {
  // On an empty line the height is 0, so a second break in a row moves nothing down.
  m_nPenY += m_nLineHeight;
  m_nPenX = 0;
  m_nLineHeight = 0;
  m_nHeight = std::max(m_nHeight, m_nPenY);
}

void CVimmickTextManager::Tick() {
  // Calls 1, 3 and 5 after Clear reveal pieces 1, 2 and 3; the count stops at the last piece.
  if (m_dwClock++ % 2 == 0) m_nRevealed = std::min(m_nRevealed + 1, m_nPieceCount);
}

void CVimmickTextManager::Draw(qvk::CNDxGraphics* pGraphics, int32_t x, int32_t y, bool bCentred) {
  if (pGraphics == nullptr) return;
  IDirect3DDevice9* device = pGraphics->GetD3DDevice();
  if (m_pUnderline == nullptr) {
    m_pUnderline = std::make_unique<qvk::CNDrawVertexBuffer>();
    m_pUnderline->Create(kUnderlineLines);
  }
  m_pUnderline->Begin(device);
  const size_t count = std::min(size_t(std::max(m_nRevealed, 0)), m_Pieces.size());
  for (size_t n = 0; n < count; ++n) {
    CVimmickTextData& p = *m_Pieces[n];
    // A piece 16 high in a line box of 24 moves down by 4, and its underline moves with it.
    const int32_t off = bCentred ? (m_nLineBoxHeight - (p.m_Rect.bottom - p.m_Rect.top)) / 2 : 0;
    const int32_t left = x + p.m_Rect.left, top = y + p.m_Rect.top + off;
    if (p.m_bUnderline) {
      const float ly = float(y + p.m_Rect.bottom + off);
      m_pUnderline->AddLine(float(left), ly, float(x + p.m_Rect.right), ly, 1.0f, p.m_dwColor);
    }
    if (p.m_pImage != nullptr) {
      const RECT dst{left, top, left + (p.m_Src.right - p.m_Src.left), top + (p.m_Src.bottom - p.m_Src.top)};
      p.m_pImage->Draw(pGraphics, &dst, nullptr, &p.m_Src);
    } else if (qvk::CNFont* font = FontOf(p.m_dwFontId)) {
      font->DrawTextW(device, left, top, nullptr, p.m_Char, 1, p.m_dwColor);
    }
  }
  // Ends the batch opened by Begin, in which the loop gathered the underlines.
  m_pUnderline->Flush();
}
