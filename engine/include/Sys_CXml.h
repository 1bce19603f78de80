// A small reader of XML-like text: keeps tags and their attributes as a tree
// of CNXML_Tag in document order and skips text content, comments,
// declarations and processing instructions. End-tag names are not matched
// with their opening tags.
#pragma once

#include "Sys_CNXML_Tag.h"

namespace qvk {

// Error codes of CXml::m_nError.
constexpr int NXML_ERROR_NONE = 0;
constexpr int NXML_ERROR_EXCEPTION = 1;   // memory ran out while loading
constexpr int NXML_ERROR_NO_TAG = 2;      // the text holds no tag
constexpr int NXML_ERROR_UNCLOSED = 3;    // a '<' without its '>'
constexpr int NXML_ERROR_BAD_TAG = 4;     // a nested '<', a '>' without '<', or a tag that cannot be split
constexpr int NXML_ERROR_FILE = 5;        // the file cannot be opened or read, or is shorter than 2 bytes
constexpr int NXML_ERROR_EMPTY_ROOT = 6;  // the document begins with an empty element
constexpr int NXML_ERROR_UNBALANCED = 8;  // more end tags than opening tags

class CXml {
 public:
  CXml() = default;
  CXml(const CXml&) = delete;
  CXml& operator=(const CXml&) = delete;
  ~CXml() { Clear(); }

  // Reads and parses a file in UTF-16LE (with its mark), UTF-8 or code page
  // 932; *pnFileSize (optional) is the file's size, -1 until it is known.
  bool Load(const char* pszFileName, int* pnFileSize);
  // Replaces the tree with the parse of a NUL-terminated text.
  bool Parse(const char16_t* pwszText);
  // Deletes the whole tree.
  void Clear();

  CNXML_Tag* m_pRoot = nullptr;  // the first element; null when empty
  int m_nError = NXML_ERROR_NONE;

 private:
  // Sets the error, deletes the tree and gives false.
  bool Fail(int nError);
};

}  // namespace qvk
