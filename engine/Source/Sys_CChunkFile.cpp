/*
 * Reads a file of nested chunks, either binary or XML, through one cursor and one set of calls.
 * Open loads the file and sets the cursor on the first chunk; Peek tells what is there and Next
 * moves on. The ReadData methods check the chunk's id and type, convert its value and then
 * advance, while EnterChunk and LeaveChunk go into and out of open chunks and keep the outer ids
 * on a stack. Binary chunks are matched by number and XML tags by name, so callers pass both.
 */
#include "Sys_CChunkFile.h"

#include "Bas_GNStr.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

namespace qvk {

namespace {

// The binary head is four 4-byte words: magic, version, flags and the offset of the first chunk.
constexpr size_t kHeadSize = 16;
// Bytes 0 and 1 of a chunk hold its id, byte 2 its size in units and byte 3 its type.
constexpr size_t kChunkHeadSize = 4;
constexpr size_t kSeqOffset = 4;
constexpr size_t kValueOffset = 8;
constexpr size_t kStrTextOffset = 4;  // the text follows the length, within the value
constexpr size_t kUnitSize = 4;       // chunk sizes count 4-byte units
constexpr int32_t kWalkLimit = 1000000;

// Indexed by the NCHUNK_TYPE constants, so the order must follow them; a tag's Type attribute is
// compared with these names.
constexpr std::u16string_view kTypeNames[NCHUNK_TYPE_COUNT] = {
    u"terminate", u"open", u"close", u"int", u"float", u"dword",  u"uint",    u"vec2",
    u"vec3",      u"vec4", u"str",   u"bin", u"int64", u"double", u"dword64", u"wstr"};

struct Entity {
  std::u16string_view text;
  char16_t ch;
};
constexpr Entity kEntities[] = {{u"&quot;", u'"'}, {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}};

// Reading byte by byte works at odd addresses and on either byte order.
WORD ReadLE16(const BYTE* p) {
  return static_cast<WORD>(p[0] | p[1] << 8);
}
DWORD ReadLE32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

// A terminate chunk counts as data here; Peek tests for it before calling this.
int KindOfType(int nType) {
  if (nType == NCHUNK_TYPE_OPEN) return NCHUNK_KIND_OPEN;
  if (nType == NCHUNK_TYPE_CLOSE) return NCHUNK_KIND_CLOSE;
  return NCHUNK_KIND_DATA;
}

// A missing tag counts as the end, so a cursor that ran out of the tree needs no extra test.
int KindOfTag(const CNXML_Tag* pTag) {
  if (pTag == nullptr || pTag->m_bTerminate) return NCHUNK_KIND_END;
  if (pTag->m_bOpen) return NCHUNK_KIND_OPEN;
  if (pTag->m_bClose) return NCHUNK_KIND_CLOSE;
  return NCHUNK_KIND_DATA;
}

// The text of an attribute, or null when the tag lacks it.
const std::u16string* AttributeText(const CNXML_Tag* pTag, const char16_t* pwszName) {
  const CNXML_Tag::Attribute* pAttr = pTag->FindAttribute(pwszName);
  return pAttr != nullptr ? &pAttr->second : nullptr;
}

DWORD AttributeDecimal(const CNXML_Tag* pTag, const char16_t* pwszName) {
  const std::u16string* pText = AttributeText(pTag, pwszName);
  return pText != nullptr ? static_cast<DWORD>(_wtoi(pText->c_str())) : 0;
}

// Malformed files are noted in the engine's log when one is open.
template <class... Args>
void LogBadFile(const char* pszFormat, Args... args) {
  if (CNLogFile* pLog = NGetGlobalLog()) pLog->Printf(pszFormat, args...);
}

}  // namespace

CChunkFile::CChunkFile(bool bText) : m_bText(bText) {}

CChunkFile::~CChunkFile() = default;

// Callers recognise failure by a result below 0, so the codes passed here have to be negative.
int CChunkFile::Fail(int nResult) {
  SetLastError(static_cast<DWORD>(nResult));
  return nResult;
}

// Only memory owned by this object is freed; an attached buffer is merely forgotten.
void CChunkFile::FreeBuffer() {
  m_pOwnBuffer.reset();
  m_binary.m_pBuffer = nullptr;
  m_nBufSize = 0;
}

// In binary mode the caller keeps ownership of the buffer, which must outlive its use here. The
// size is rounded down to whole units, so 1003 bytes count as 1000. In text mode the arguments are
// not used and only the old tree is dropped.
int CChunkFile::Attach(void* pBuffer, DWORD nBufSize) {
  if (m_bText) {
    NASSERT(m_text.m_pData == 0);
    m_text.m_pData.reset();
  } else {
    NASSERT(m_binary.m_pBuffer == 0);
    NASSERT(nBufSize < 2147483647);
    FreeBuffer();
    m_binary.m_pBuffer = static_cast<BYTE*>(pBuffer);
    m_nBufSize = pBuffer != nullptr ? (nBufSize & ~(kUnitSize - 1)) : 0;
  }
  Reset();
  return NCHUNK_OK;
}

// Rounds the size up to whole units, so 1001 bytes become 1004. Text mode has nothing to allocate,
// as OpenText builds the tree itself.
bool CChunkFile::Create(DWORD nSize) {
  Reset();
  if (m_bText) {
    m_text.m_pData.reset();
    return true;
  }
  FreeBuffer();
  size_t nRounded = (static_cast<size_t>(nSize) + kUnitSize - 1) & ~(kUnitSize - 1);
  m_pOwnBuffer.reset(new (std::nothrow) BYTE[nRounded]);
  if (!m_pOwnBuffer) return false;
  m_binary.m_pBuffer = m_pOwnBuffer.get();
  m_nBufSize = nRounded;
  return true;
}

// Forgets position, head and nesting but keeps the buffer or tree, so a created or attached buffer
// can take the next file.
void CChunkFile::Reset() {
  m_pFileHead = nullptr;
  m_nFileSize = 0;
  m_nCurChunk = kNoChunk;
  m_usCurID = kNoID;
  m_vecIDStack.clear();
  m_pCurTag = nullptr;
  m_strCurName.clear();
  m_vecNameStack.clear();
}

int CChunkFile::Open(const char* pszFileName, DWORD dwMagic, const char16_t* pwszRootName) {
  if (IsStrEmpty(pszFileName)) {
    NASSERT(0);
    return NCHUNK_ERR_NO_NAME;
  }
  return m_bText ? OpenText(pszFileName, pwszRootName) : OpenBinary(pszFileName, dwMagic);
}

// Uses the present buffer if there is one and allocates to fit otherwise. A file that cannot be
// opened or is too large for the buffer returns before Reset and leaves the earlier reading state.
int CChunkFile::OpenBinary(const char* pszFileName, DWORD dwMagic) {
  CNFile file;
  if (!file.OpenRead(pszFileName, nullptr)) return NCHUNK_ERR_OPEN;
  DWORD dwSize = file.GetSize(nullptr);
  if (dwSize == INVALID_FILE_SIZE) return NCHUNK_ERR_READ;
  if (m_binary.m_pBuffer != nullptr) {
    if (dwSize > m_nBufSize) {
      NASSERT(dwSize <= m_nBufSize);
      return NCHUNK_ERR_BUFFER_SMALL;
    }
    Reset();
  } else if (!Create(dwSize)) {
    NASSERT(0);
    return NCHUNK_ERR_CREATE;
  }
  DWORD dwRead = 0;
  if (!file.Read(m_binary.m_pBuffer, dwSize, &dwRead, nullptr) || dwRead != dwSize) return NCHUNK_ERR_READ;
  // Must come before the head is decoded, since a shorter file would leave part of these 16 bytes
  // unfilled.
  if (dwSize < kHeadSize) {
    LogBadFile("Error, chunk file %s: %u bytes hold no head.", pszFileName, dwSize);
    return NCHUNK_ERR_READ;
  }
  const BYTE* pHead = m_binary.m_pBuffer;
  m_head.dwMagic = ReadLE32(pHead);
  m_head.dwVersion = ReadLE32(pHead + 4);
  m_head.dwFlags = ReadLE32(pHead + 8);
  m_head.dwFirstChunk = ReadLE32(pHead + 12);
  if (m_head.dwMagic != dwMagic) return NCHUNK_ERR_MAGIC;
  // Subtracting from the size, known to be at least 16, cannot wrap, whereas adding to an offset
  // from the file could. In a file of 100 bytes the last offset accepted is 96.
  if (m_head.dwFirstChunk > dwSize - kChunkHeadSize) {
    LogBadFile("Error, chunk file %s: the first chunk at %u lies outside the file.", pszFileName,
               m_head.dwFirstChunk);
    return NCHUNK_ERR_READ;
  }
  m_nFileSize = dwSize;
  m_nCurChunk = m_head.dwFirstChunk;
  // Set last, so after a failed check GetVersion has no head to report.
  m_pFileHead = &m_head;
  return NCHUNK_OK;
}

int CChunkFile::OpenText(const char* pszFileName, const char16_t* pwszRootName) {
  Reset();
  m_text.m_pData.reset(new (std::nothrow) CXml);
  if (!m_text.m_pData) {
    NASSERT(0);
    return NCHUNK_ERR_CREATE;
  }
  CXml& xml = *m_text.m_pData;
  if (!xml.Load(pszFileName, nullptr)) {
    NASSERT(0);
    LogBadFile("Error, chunk file %s: XML error %d.", pszFileName, xml.m_nError);
    return xml.m_nError == NXML_ERROR_EXCEPTION ? NCHUNK_ERR_CREATE : NCHUNK_ERR_READ;
  }
  const CNXML_Tag* pRoot = xml.m_pRoot;
  // The root's name plays the part of the magic number; without a name to compare, the file is
  // refused.
  if (pwszRootName == nullptr || pRoot->m_strName != pwszRootName) return NCHUNK_ERR_MAGIC;
  m_head = t_NChunkFileHead();
  m_pCurTag = pRoot->m_pChild;
  // The Header tag is optional. Without it there is no file head, and the cursor stays on the
  // first child.
  if (m_pCurTag != nullptr && m_pCurTag->m_strName == u"Header") {
    m_head.dwVersion = AttributeDecimal(m_pCurTag, u"Version");
    m_head.dwFlags = AttributeDecimal(m_pCurTag, u"Flag");
    m_pFileHead = &m_head;
    Next();
  }
  return NCHUNK_OK;
}

DWORD CChunkFile::GetVersion() const {
  if (m_pFileHead == nullptr) {
    NASSERT(m_pFileHead != 0);
    return 0;
  }
  return m_pFileHead->dwVersion;
}

// The three readers below need a cursor other than kNoChunk. OpenBinary and Next leave at least
// four bytes of file behind the cursor, which covers the chunk head.
WORD CChunkFile::CurID() const {
  return ReadLE16(m_binary.m_pBuffer + m_nCurChunk);
}
int CChunkFile::CurType() const {
  return m_binary.m_pBuffer[m_nCurChunk + 3];
}
// The size includes the chunk's own head. One byte of units allows at most 255 * 4 = 1020 bytes.
size_t CChunkFile::CurSize() const {
  return m_binary.m_pBuffer[m_nCurChunk + 2] * kUnitSize;
}

// Looks without moving the cursor. Text mode fills only the name and binary mode only the id, so
// the other output keeps its old value.
int CChunkFile::Peek(WORD* pusID, char16_t* pwszName, int cchName) {
  if (m_bText) {
    if (pwszName != nullptr && cchName > 0) {
      NStrCopyW(pwszName, m_pCurTag != nullptr ? m_pCurTag->m_strName.c_str() : u"", cchName);
    }
    return KindOfTag(m_pCurTag);
  }
  bool bEnd = m_nCurChunk == kNoChunk || CurType() == NCHUNK_TYPE_TERMINATE;
  if (pusID != nullptr) *pusID = bEnd ? kNoID : CurID();
  return bEnd ? NCHUNK_KIND_END : KindOfType(CurType());
}

// Returns the kind of chunk arrived at. A binary chunk at 16 with a size byte of 3 leads to 28.
int CChunkFile::Next() {
  if (m_bText) {
    if (m_pCurTag == nullptr || m_pCurTag->m_bTerminate) {
      m_pCurTag = nullptr;
      return NCHUNK_KIND_END;
    }
    m_pCurTag = NextTag(m_pCurTag);
    return KindOfTag(m_pCurTag);
  }
  if (m_nCurChunk == kNoChunk || CurType() == NCHUNK_TYPE_TERMINATE) {
    m_nCurChunk = kNoChunk;
    return NCHUNK_KIND_END;
  }
  size_t nSize = CurSize();
  size_t nNext = m_nCurChunk + nSize;
  // A chunk of size 0 would hold the cursor in place for ever.
  if (nSize == 0 || nNext + kChunkHeadSize > m_nFileSize) {
    LogBadFile("Error, chunk file: the chunk at %u runs past the end.", static_cast<DWORD>(m_nCurChunk));
    // Dropping the cursor makes later calls report the end instead of meeting the bad chunk again.
    m_nCurChunk = kNoChunk;
    return Fail(NCHUNK_ERR_PAST_END);
  }
  m_nCurChunk = nNext;
  // The terminating chunk counts as data here; Peek then reports the end.
  return KindOfType(CurType());
}

// Walks the tree in reading order: first child, then next sibling, then the next sibling of the
// nearest ancestor that has one. After the last tag inside A comes the tag that follows A.
CNXML_Tag* CChunkFile::NextTag(CNXML_Tag* pTag) {
  if (pTag->m_pChild != nullptr) return pTag->m_pChild;
  int32_t nSteps = 0;
  for (CNXML_Tag* pUp = pTag;; pUp = pUp->m_pParent) {
    if (pUp->m_pNext != nullptr) return pUp->m_pNext;
    CNXML_Tag* pNextChunk = pUp->m_pParent;
    if (pNextChunk == nullptr) {
      NASSERT(pNextChunk != 0);
      return nullptr;
    }
    // The root is its own parent: climbing past it never ends.
    if (nSteps + 1 >= kWalkLimit) {
      NASSERT_FAIL("無限ループの可能性");
    }
    CheckInfinityLoop(nSteps, kWalkLimit, __FILE__, __LINE__);
  }
}

// Needs a valid cursor, which callers establish first through CheckChunk's test or a Peek.
bool CChunkFile::IsCurrent(WORD usID, const char16_t* pwszID) const {
  if (m_bText) return pwszID != nullptr && m_pCurTag->m_strName == pwszID;
  return CurID() == usID;
}

// Tests presence, then id, then type, and never moves the cursor, so after a failure the same
// chunk can be tried again under another id.
int CChunkFile::CheckChunk(WORD usID, const char16_t* pwszID, int nType) {
  bool bHasChunk = m_bText ? m_pCurTag != nullptr : m_nCurChunk != kNoChunk;
  if (!bHasChunk) {
    NASSERT(bHasChunk);
    return Fail(NCHUNK_ERR_NO_CHUNK);
  }
  bool bSameChunk = IsCurrent(usID, pwszID);
  if (!bSameChunk) {
    NASSERT(bSameChunk);
    return Fail(NCHUNK_ERR_ID);
  }
  if (m_bText) {
    // Close and terminate chunks are known by their name alone.
    if (nType == NCHUNK_TYPE_TERMINATE || nType == NCHUNK_TYPE_CLOSE) return NCHUNK_OK;
    const std::u16string* pType = AttributeText(m_pCurTag, u"Type");
    // A tag without a Type attribute passes for any type. A wrong type gives NCHUNK_ERR_ID in text
    // mode but NCHUNK_ERR_TYPE in binary mode.
    bool bSameTypeName =
        pType == nullptr || (nType >= 0 && nType < NCHUNK_TYPE_COUNT && *pType == kTypeNames[nType]);
    if (!bSameTypeName) {
      NASSERT(bSameTypeName);
      return Fail(NCHUNK_ERR_ID);
    }
    return NCHUNK_OK;
  }
  bool bSameType = CurType() == nType;
  if (!bSameType) {
    NASSERT(bSameType);
    return Fail(NCHUNK_ERR_TYPE);
  }
  return NCHUNK_OK;
}

// The enclosing id is put on the stack and the opened one becomes current, for LeaveChunk to
// restore. A failed check changes nothing; otherwise the result is that of the step to the first
// chunk inside.
int CChunkFile::EnterChunk(WORD usID, const char16_t* pwszID) {
  int nResult = CheckChunk(usID, pwszID, NCHUNK_TYPE_OPEN);
  if (nResult < 0) return nResult;
  if (m_bText) {
    NASSERT(pwszID != 0);
    m_vecNameStack.push_back(std::move(m_strCurName));
    m_strCurName = m_pCurTag->m_strName;
  } else {
    m_vecIDStack.push_back(m_usCurID);
    m_usCurID = CurID();
  }
  return Next();
}

// Skips whatever is left unread up to the matching close and steps past it. Nested chunks are
// counted, so an A inside A raises the depth to 1 and its close does not end the search. Reaching
// the end of the file returns without restoring the outer id.
int CChunkFile::LeaveChunk(WORD usID, const char16_t* pwszID) {
  if (!m_bText && m_usCurID == kNoID) return 0;
  int nDepth = 0;
  for (;;) {
    WORD usDummy = 0;
    int nKind = Peek(&usDummy);
    if (nKind == NCHUNK_KIND_END) return nKind;
    if (nKind == NCHUNK_KIND_OPEN) {
      ++nDepth;
    } else if (nKind == NCHUNK_KIND_CLOSE) {
      if (nDepth == 0 && IsCurrent(usID, pwszID)) break;
      // At depth 0 a close with another id belongs to some other chunk, so the nesting does not
      // fit the caller's.
      if (--nDepth < 0) return Fail(NCHUNK_ERR_LEAVE);
    }
    // The result can be ignored, as a failed step drops the cursor and the next Peek reports the
    // end.
    Next();
  }
  if (m_bText) {
    m_strCurName = m_vecNameStack.empty() ? std::u16string() : std::move(m_vecNameStack.back());
    if (!m_vecNameStack.empty()) m_vecNameStack.pop_back();
  } else {
    m_usCurID = m_vecIDStack.empty() ? kNoID : m_vecIDStack.back();
    if (!m_vecIDStack.empty()) m_vecIDStack.pop_back();
  }
  return Next();
}

int CChunkFile::SkipChunk() {
  WORD usID = 0;
  // Data takes a single step; an open chunk is entered and left again, which passes over its
  // contents.
  if (Peek(&usID) != NCHUNK_KIND_OPEN) return Next();
  std::u16string strName = m_bText ? m_pCurTag->m_strName : std::u16string();
  int nResult = EnterChunk(usID, strName.c_str());
  if (nResult < 0) return nResult;
  return LeaveChunk(usID, strName.c_str());
}

// Finds the value without moving the cursor. The result points into the buffer or the tag and
// holds only as long as they do.
int CChunkFile::FindValue(WORD usID, const char16_t* pwszID, int nType, size_t nMinBytes, t_Value& value,
                          WORD* pusSeq) {
  int nResult = CheckChunk(usID, pwszID, nType);
  if (nResult < 0) return nResult;
  if (m_bText) {
    // A tag without a Value attribute still succeeds; pText is then null and the caller's output
    // stays as it was.
    value.pText = AttributeText(m_pCurTag, u"Value");
    const std::u16string* pSeq = AttributeText(m_pCurTag, u"Seq");
    if (pusSeq != nullptr && pSeq != nullptr) *pusSeq = static_cast<WORD>(_wtoi(pSeq->c_str()));
    return NCHUNK_OK;
  }
  // Next only makes sure that the chunk's head lies in the file, so the end is also limited by the
  // file size. A chunk at 100 of 12 bytes has its value at 108 and 4 bytes there: enough for an
  // int, too few for a vec2.
  size_t nEnd = std::min(m_nCurChunk + CurSize(), m_nFileSize);
  size_t nValue = m_nCurChunk + kValueOffset;
  if (nValue + nMinBytes > nEnd) {
    LogBadFile("Error, chunk file: the value at %u runs past its chunk.", static_cast<DWORD>(nValue));
    return Fail(NCHUNK_ERR_PAST_END);
  }
  value.pBytes = m_binary.m_pBuffer + nValue;
  value.nAvail = nEnd - nValue;
  // Read after the range check, which also covers these bytes because they lie before the value.
  if (pusSeq != nullptr) *pusSeq = ReadLE16(m_binary.m_pBuffer + m_nCurChunk + kSeqOffset);
  return NCHUNK_OK;
}

// Whichever of pBytes and pText is set picks the converter. The cursor advances only after a
// successful find, even when pOut is null, which allows skipping a value. What Next returns goes
// to pnNext alone, so an error in that step does not make this read fail.
template <class T, class FromBytes, class FromText>
int CChunkFile::ReadValue(WORD usID, const char16_t* pwszID, int nType, size_t nMinBytes, T* pOut,
                          WORD* pusSeq, int* pnNext, FromBytes fromBytes, FromText fromText) {
  t_Value value;
  int nResult = FindValue(usID, pwszID, nType, nMinBytes, value, pusSeq);
  if (nResult < 0) return nResult;
  if (pOut != nullptr && value.pBytes != nullptr) fromBytes(value, *pOut);
  if (pOut != nullptr && value.pText != nullptr) fromText(*value.pText, *pOut);
  int nNext = Next();
  if (pnNext != nullptr) *pnNext = nNext;
  return NCHUNK_OK;
}

// In text mode a value that is no number reads as 0.
int CChunkFile::ReadDataInt(WORD usID, const char16_t* pwszID, int* pnValue, WORD* pusSeq, int* pnNext) {
  return ReadValue(
      usID, pwszID, NCHUNK_TYPE_INT, sizeof(int32_t), pnValue, pusSeq, pnNext,
      [](const t_Value& v, int& n) { n = static_cast<int32_t>(ReadLE32(v.pBytes)); },
      [](const std::u16string& text, int& n) { n = _wtoi(text.c_str()); });
}

// Binary values carry the float's bit pattern, so the word is reinterpreted and not converted.
int CChunkFile::ReadDataFloat(WORD usID, const char16_t* pwszID, float* pfValue, WORD* pusSeq, int* pnNext) {
  return ReadValue(
      usID, pwszID, NCHUNK_TYPE_FLOAT, sizeof(float), pfValue, pusSeq, pnNext,
      [](const t_Value& v, float& f) { f = std::bit_cast<float>(ReadLE32(v.pBytes)); },
      [](const std::u16string& text, float& f) { f = static_cast<float>(wcstod(text.c_str(), nullptr)); });
}

// Base 0 lets the text choose its notation: 0x10 reads as 16 and 010 as 8.
int CChunkFile::ReadDataDword(WORD usID, const char16_t* pwszID, DWORD* pdwValue, WORD* pusSeq, int* pnNext) {
  return ReadValue(
      usID, pwszID, NCHUNK_TYPE_DWORD, sizeof(DWORD), pdwValue, pusSeq, pnNext,
      [](const t_Value& v, DWORD& dw) { dw = ReadLE32(v.pBytes); },
      [](const std::u16string& text, DWORD& dw) { dw = wcstoul(text.c_str(), nullptr, 0); });
}

int CChunkFile::ReadDataVec2(WORD usID, const char16_t* pwszID, CNVec2* pvValue, WORD* pusSeq, int* pnNext) {
  return ReadValue(
      usID, pwszID, NCHUNK_TYPE_VEC2, 2 * sizeof(float), pvValue, pusSeq, pnNext,
      [](const t_Value& v, CNVec2& vec) {
        vec.x = std::bit_cast<float>(ReadLE32(v.pBytes));
        vec.y = std::bit_cast<float>(ReadLE32(v.pBytes + sizeof(float)));
      },
      [](const std::u16string& text, CNVec2& vec) {
        size_t nComma = text.find(u',');
        // The text form is two numbers with a comma, so 1.5,2 gives x 1.5 and y 2. Without a comma
        // the vector is left unchanged, yet the read still succeeds and advances.
        if (nComma == std::u16string::npos) return;
        vec.x = static_cast<float>(wcstod(text.substr(0, nComma).c_str(), nullptr));
        vec.y = static_cast<float>(wcstod(text.c_str() + nComma + 1, nullptr));
      });
}

int CChunkFile::ReadDataString(WORD usID, const char16_t* pwszID, char* pszValue, int cchValue, WORD* pusSeq,
                               int* pnNext) {
  bool bHasBuffer = pszValue != nullptr && cchValue > 0;
  // Binary mode refuses before the cursor moves; text mode goes on and just skips the value.
  if (!m_bText && !bHasBuffer) return NCHUNK_ERR_NO_BUFFER;
  // Tells a missing value, which leaves the caller's buffer untouched, from an empty string, which
  // is copied.
  std::optional<std::string> strValue;
  int nResult = ReadValue(
      usID, pwszID, NCHUNK_TYPE_STR, kStrTextOffset, &strValue, pusSeq, pnNext,
      [](const t_Value& v, std::optional<std::string>& str) {
        // The text ends at its NUL, or at the end of its chunk when that is missing.
        const char* pszText = reinterpret_cast<const char*>(v.pBytes + kStrTextOffset);
        // The four length bytes are stepped over, not used. FindValue was asked for at least that
        // many, so the subtraction cannot wrap.
        size_t nMax = v.nAvail - kStrTextOffset;
        const void* pNul = std::memchr(pszText, '\0', nMax);
        str.emplace(pszText, pNul != nullptr ? static_cast<const char*>(pNul) - pszText : nMax);
      },
      [](const std::u16string& text, std::optional<std::string>& str) {
        std::u16string strDecoded;
        if (!DecodeEntities(text, strDecoded))
          LogBadFile("Error, chunk file: an unknown entity was dropped.");
        str = NToString(strDecoded);
      });
  if (nResult == NCHUNK_OK && bHasBuffer && strValue) NStrCopy(pszValue, strValue->c_str(), cchValue);
  return nResult;
}

// Turns the four known entities back into characters. In x&lt;y the semicolon is found at 4, the
// four characters from 1 give <, and the loop goes on at y. An unknown entity is dropped and makes
// the result false, while a lone & is dropped without that.
bool CChunkFile::DecodeEntities(std::u16string_view text, std::u16string& out) {
  out.clear();
  bool bKnown = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out += text[i];
      continue;
    }
    size_t nSemicolon = text.find(u';', i);
    if (nSemicolon == std::u16string_view::npos) {
      NASSERT_FAIL("&...;ルールになっていない");
      continue;  // the lone '&' is dropped
    }
    std::u16string_view entity = text.substr(i, nSemicolon - i + 1);
    const Entity* pFound = nullptr;
    for (const Entity& e : kEntities) {
      if (e.text == entity) pFound = &e;
    }
    if (pFound != nullptr) {
      out += pFound->ch;
    } else {
      bKnown = false;
    }
    // The loop's own increment then moves past the semicolon.
    i = nSemicolon;
  }
  return bKnown;
}

}  // namespace qvk
