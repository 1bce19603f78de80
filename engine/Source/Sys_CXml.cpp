#include "Sys_CXml.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"
#include "Sys_NFileBytes.h"

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace qvk {

namespace {

constexpr DWORD kUtf16MarkSize = 2;

enum class TagScan { Found, NoTag, Unclosed, Bad };
enum class TagKind { Skip, Open, Close, Empty };

// Finds the next tag behind pos: '<' and '>' count only outside double quotes.
TagScan FindTag(std::u16string_view text, size_t pos, size_t& start, size_t& end) {
  bool bInQuotes = false;
  bool bStarted = false;
  for (size_t i = pos; i < text.size(); ++i) {
    char16_t ch = text[i];
    if (ch == u'"') {
      bInQuotes = !bInQuotes;
    } else if (bInQuotes) {
      continue;
    } else if (ch == u'<') {
      if (bStarted) {
        NASSERT_FAIL("ネスト <");
        return TagScan::Bad;
      }
      bStarted = true;
      start = i;
    } else if (ch == u'>') {
      if (!bStarted) {
        NASSERT_FAIL("NoStart >");
        return TagScan::Bad;
      }
      end = i;
      return TagScan::Found;
    }
  }
  return bStarted ? TagScan::Unclosed : TagScan::NoTag;
}

// The kind of a tag from the text between its brackets; inner is what names it.
TagKind KindOf(std::u16string_view content, std::u16string_view& inner) {
  inner = content;
  if (content.empty()) return TagKind::Open;  // fails to split below
  if (content.front() == u'!' || content.front() == u'?') return TagKind::Skip;
  if (content.front() == u'/') {
    inner = content.substr(1);
    return TagKind::Close;
  }
  if (content.back() == u'/') {
    inner = content.substr(0, content.size() - 1);
    return TagKind::Empty;
  }
  return TagKind::Open;
}

bool IsBlank(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n';
}

// Words of a tag: blanks and '=' separate them outside quotes; '=' is a word
// of its own; a quoted stretch keeps its quotes, and "" inside it is one quote.
std::vector<std::u16string> Tokenize(std::u16string_view content) {
  std::vector<std::u16string> tokens;
  std::u16string word;
  bool bInQuotes = false;
  auto flush = [&] {
    if (!word.empty()) tokens.push_back(std::move(word));
    word.clear();
  };
  for (size_t i = 0; i < content.size(); ++i) {
    char16_t ch = content[i];
    if (ch == u'"') {
      if (bInQuotes && i + 1 < content.size() && content[i + 1] == u'"') {
        ++i;
      } else {
        bInQuotes = !bInQuotes;
      }
      word += ch;
    } else if (!bInQuotes && IsBlank(ch)) {
      flush();
    } else if (!bInQuotes && ch == u'=') {
      flush();
      tokens.emplace_back(u"=");
    } else {
      word += ch;
    }
  }
  flush();
  return tokens;
}

// The node of a tag: its name, then groups of name, '=', quoted value; null
// when the words do not come in such groups.
std::unique_ptr<CNXML_Tag> SplitTag(std::u16string_view content) {
  std::vector<std::u16string> tokens = Tokenize(content);
  if (tokens.empty() || (tokens.size() - 1) % 3 != 0) return nullptr;
  auto pTag = std::make_unique<CNXML_Tag>();
  pTag->m_strName = tokens[0];
  for (size_t i = 1; i < tokens.size(); i += 3) {
    if (tokens[i + 1] != u"=") return nullptr;
    const std::u16string& value = tokens[i + 2];
    // The value loses its first and last character, quotes or not.
    pTag->m_vecAttributes.emplace_back(
        tokens[i], value.size() <= 2 ? std::u16string() : value.substr(1, value.size() - 2));
  }
  return pTag;
}

// The text of a file: UTF-16LE behind its mark, else UTF-8 (its mark
// skipped) or code page 932 as the sniffer finds. False when it cannot be read.
bool ReadText(CNFile& file, DWORD dwSize, std::u16string& text) {
  std::vector<BYTE> bytes;
  int iTextType = file.ReadBOM();
  if (iTextType == 1) {
    if (!NReadFileFrom(file, kUtf16MarkSize, dwSize, bytes)) return false;
    text = NUtf16FromBytes(bytes, false);
    return true;
  }
  // Big-endian UTF-16 is not supported: such a file is read as 8-bit text.
  NASSERT(iTextType != 2);
  int nMarkSize = 0;
  bool bUtf8 = file.DetectTextEncoding(&nMarkSize, 0) == NTEXT_ENC_UTF8;
  if (!NReadFileFrom(file, bUtf8 ? nMarkSize : 0, dwSize, bytes)) return false;
  std::string raw(bytes.begin(), bytes.end());
  text = bUtf8 ? NUtf8ToWString(raw.c_str()) : NToWString(raw);
  return true;
}

}  // namespace

bool CXml::Load(const char* pszFileName, int* pnFileSize) {
  if (pnFileSize != nullptr) *pnFileSize = -1;
  try {
    CNFile file;
    if (IsStrEmpty(pszFileName) || !file.OpenRead(pszFileName, nullptr)) return Fail(NXML_ERROR_FILE);
    DWORD dwSize = file.GetSize(nullptr);
    if (dwSize == INVALID_FILE_SIZE) return Fail(NXML_ERROR_FILE);
    if (pnFileSize != nullptr) *pnFileSize = static_cast<int>(dwSize);
    std::u16string text;
    if (dwSize < 2 || !ReadText(file, dwSize, text)) return Fail(NXML_ERROR_FILE);
    return Parse(text.c_str());
  } catch (const std::exception&) {
    NASSERT(0);
    return Fail(NXML_ERROR_EXCEPTION);
  }
}

bool CXml::Parse(const char16_t* pwszText) {
  Clear();
  m_nError = NXML_ERROR_NONE;
  if (pwszText == nullptr) return Fail(NXML_ERROR_NO_TAG);
  std::u16string_view text(pwszText);
  CNXML_Tag* pCur = nullptr;
  CNXML_Tag* pLast = nullptr;
  bool bLastOpen = false;
  std::vector<CNXML_Tag*> openTags;  // its size is the depth
  size_t pos = 0;
  for (;;) {
    size_t start = 0, end = 0;
    TagScan scan = FindTag(text, pos, start, end);
    if (scan == TagScan::NoTag) {
      if (pLast == nullptr) return Fail(NXML_ERROR_NO_TAG);
      pLast->m_bTerminate = 1;
      return true;
    }
    if (scan == TagScan::Unclosed) return Fail(NXML_ERROR_UNCLOSED);
    if (scan == TagScan::Bad) return Fail(NXML_ERROR_BAD_TAG);
    pos = end + 1;

    std::u16string_view inner;
    TagKind kind = KindOf(text.substr(start + 1, end - start - 1), inner);
    if (kind == TagKind::Skip) continue;
    std::unique_ptr<CNXML_Tag> pNew = SplitTag(inner);
    if (!pNew) return Fail(NXML_ERROR_BAD_TAG);
    if (kind == TagKind::Close && openTags.empty()) return Fail(NXML_ERROR_UNBALANCED);
    if (kind == TagKind::Empty && pCur == nullptr) return Fail(NXML_ERROR_EMPTY_ROOT);

    CNXML_Tag* pTag = pNew.get();
    if (m_pRoot == nullptr) {
      m_pRoot = pNew.release();
      m_pRoot->m_pParent = m_pRoot;
    } else if (bLastOpen) {
      pCur->AddChild(pNew.release(), false);  // content goes below its opening tag
    } else {
      pCur->AddSibling(pNew.release(), false);
    }
    if (kind == TagKind::Open) {
      pTag->m_bOpen = 1;
      openTags.push_back(pTag);
      pCur = pTag;
    } else if (kind == TagKind::Close) {
      pTag->m_bClose = 1;
      pCur = openTags.back();
      openTags.pop_back();
    } else {
      pCur = pTag;
    }
    bLastOpen = kind == TagKind::Open;
    pLast = pTag;
  }
}

void CXml::Clear() {
  std::vector<CNXML_Tag*> pending;
  if (m_pRoot != nullptr) pending.push_back(m_pRoot);
  m_pRoot = nullptr;
  // Without recursion, so that deep nesting cannot exhaust the stack.
  while (!pending.empty()) {
    CNXML_Tag* pTag = pending.back();
    pending.pop_back();
    if (pTag->m_pChild != nullptr) pending.push_back(pTag->m_pChild);
    if (pTag->m_pNext != nullptr) pending.push_back(pTag->m_pNext);
    delete pTag;
  }
}

bool CXml::Fail(int nError) {
  Clear();
  m_nError = nError;
  return false;
}

}  // namespace qvk
