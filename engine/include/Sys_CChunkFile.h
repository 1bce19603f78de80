// Reader of chunk files: tagged, nestable data made of open chunks that
// begin a group, close chunks that end it, data chunks holding one typed
// value and a terminating chunk. One interface serves two forms chosen at
// construction: a compact binary form held in one buffer, and an XML text
// form read through CXml. Every reading call takes both identities of the
// chunk it expects: the 16-bit ID (binary form) and the tag name (text form).
#pragma once

#include "Sys_CNVec.h"
#include "Sys_CXml.h"

#include <win32.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvk {

// Chunk types; the text form names them in its "Type" attribute.
constexpr int NCHUNK_TYPE_TERMINATE = 0;
constexpr int NCHUNK_TYPE_OPEN = 1;
constexpr int NCHUNK_TYPE_CLOSE = 2;
constexpr int NCHUNK_TYPE_INT = 3;
constexpr int NCHUNK_TYPE_FLOAT = 4;
constexpr int NCHUNK_TYPE_DWORD = 5;
constexpr int NCHUNK_TYPE_UINT = 6;
constexpr int NCHUNK_TYPE_VEC2 = 7;
constexpr int NCHUNK_TYPE_VEC3 = 8;
constexpr int NCHUNK_TYPE_VEC4 = 9;
constexpr int NCHUNK_TYPE_STR = 10;
constexpr int NCHUNK_TYPE_BIN = 11;
constexpr int NCHUNK_TYPE_INT64 = 12;
constexpr int NCHUNK_TYPE_DOUBLE = 13;
constexpr int NCHUNK_TYPE_DWORD64 = 14;
constexpr int NCHUNK_TYPE_WSTR = 15;
constexpr int NCHUNK_TYPE_COUNT = 16;

// Kinds reported by Peek and Next.
constexpr int NCHUNK_KIND_END = 0;
constexpr int NCHUNK_KIND_DATA = 1;
constexpr int NCHUNK_KIND_OPEN = 2;
constexpr int NCHUNK_KIND_CLOSE = 3;

// Results; reading errors are also stored as the thread's last error.
constexpr int NCHUNK_OK = 1;
constexpr int NCHUNK_ERR_NO_BUFFER = -1;      // a binary string read without a buffer
constexpr int NCHUNK_ERR_NO_CHUNK = -4;       // no current chunk
constexpr int NCHUNK_ERR_ID = -5;             // another ID, tag name or type name
constexpr int NCHUNK_ERR_TYPE = -6;           // another type
constexpr int NCHUNK_ERR_LEAVE = -7;          // a close chunk out of order while leaving
constexpr int NCHUNK_ERR_PAST_END = -8;       // a chunk runs past the end of the file's bytes
constexpr int NCHUNK_ERR_MAGIC = -9;          // another magic or root name
constexpr int NCHUNK_ERR_READ = -10;          // the file cannot be read or parsed
constexpr int NCHUNK_ERR_BUFFER_SMALL = -11;  // the attached buffer is smaller than the file
constexpr int NCHUNK_ERR_CREATE = -12;        // no buffer or reader can be made
constexpr int NCHUNK_ERR_OPEN = -13;          // the file cannot be opened
constexpr int NCHUNK_ERR_NO_NAME = -14;       // no file name

// The head of a binary file; the text form fills version and flags from its
// "Header" element.
struct t_NChunkFileHead {
  DWORD dwMagic = 0;
  DWORD dwVersion = 0;
  DWORD dwFlags = 0;
  DWORD dwFirstChunk = 0;  // offset of the first chunk from the start of the file
};

class CChunkFile {
 public:
  // An empty reader of the binary form, or of the text form when bText.
  explicit CChunkFile(bool bText = false);
  ~CChunkFile();
  CChunkFile(const CChunkFile&) = delete;
  CChunkFile& operator=(const CChunkFile&) = delete;

  // Binary: reads files into the caller's buffer (not owned; its capacity is
  // nBufSize rounded down to a multiple of 4). Text: frees a loaded document.
  // Resets the cursor; 1.
  int Attach(void* pBuffer, DWORD nBufSize);
  // Binary: an owned buffer of nSize bytes rounded up to a multiple of 4,
  // false when it cannot be allocated. Text: frees a loaded document. Resets
  // the cursor.
  bool Create(DWORD nSize);
  // Opens a file whose binary head starts with dwMagic, or whose XML root is
  // named pwszRootName; NCHUNK_OK or a negative NCHUNK_ERR_* code.
  int Open(const char* pszFileName, DWORD dwMagic, const char16_t* pwszRootName);
  // The head's version; 0 without a head.
  DWORD GetVersion() const;

  // The kind of the current chunk (NCHUNK_KIND_*). Binary: its ID, 0xFFFF at
  // the end. Text: its tag name, cut to cchName units with the NUL.
  int Peek(WORD* pusID, char16_t* pwszName = nullptr, int cchName = 0);
  // Moves to the next chunk in file order; its kind as Peek gives it, or
  // NCHUNK_ERR_PAST_END.
  int Next();
  // NCHUNK_OK when the current chunk has this identity and type, else
  // NCHUNK_ERR_NO_CHUNK, _ID or _TYPE. A text element without "Type" passes.
  int CheckChunk(WORD usID, const char16_t* pwszID, int nType);
  // Steps into the open chunk here; Next's result, or the check's error.
  int EnterChunk(WORD usID, const char16_t* pwszID);
  // Skips to the close chunk of this identity, leaving nested groups whole,
  // and steps past it; Next's result, 0 at the end (binary: also outside any
  // entered group), or NCHUNK_ERR_LEAVE.
  int LeaveChunk(WORD usID, const char16_t* pwszID);
  // Steps over the current chunk, an open chunk with all it holds.
  int SkipChunk();

  // Each checks the current chunk for its identity and type, stores its value
  // and sequence number (every output optional), steps past it and stores
  // Next's result in *pnNext; NCHUNK_OK, or an error without moving.
  int ReadDataInt(WORD usID, const char16_t* pwszID, int* pnValue, WORD* pusSeq, int* pnNext);
  int ReadDataFloat(WORD usID, const char16_t* pwszID, float* pfValue, WORD* pusSeq, int* pnNext);
  int ReadDataDword(WORD usID, const char16_t* pwszID, DWORD* pdwValue, WORD* pusSeq, int* pnNext);
  int ReadDataVec2(WORD usID, const char16_t* pwszID, CNVec2* pvValue, WORD* pusSeq, int* pnNext);
  // Copies at most cchValue - 1 characters of code page 932 text.
  int ReadDataString(WORD usID, const char16_t* pwszID, char* pszValue, int cchValue, WORD* pusSeq,
                     int* pnNext);

  // Forgets the open file's head and cursor; the buffer and document stay.
  void Reset();

  // Replaces the entities &quot; &amp; &lt; &gt; of a text value; false when
  // it held another entity (dropped).
  static bool DecodeEntities(std::u16string_view text, std::u16string& out);
  // The tag after pTag in document order: its first child, else the next
  // sibling of it or of the nearest ancestor that has one. Throws
  // CNInfinityLoopException when the links climb without end.
  static CNXML_Tag* NextTag(CNXML_Tag* pTag);

 private:
  static constexpr size_t kNoChunk = static_cast<size_t>(-1);
  static constexpr WORD kNoID = 0xFFFF;

  struct t_Binary {
    BYTE* m_pBuffer = nullptr;
  };
  struct t_Text {
    std::unique_ptr<CXml> m_pData;
  };

  // Stores a negative result as the thread's last error and returns it.
  static int Fail(int nResult);

  int OpenBinary(const char* pszFileName, DWORD dwMagic);
  int OpenText(const char* pszFileName, const char16_t* pwszRootName);
  void FreeBuffer();
  // Binary: the chunk's fields at the cursor, which always has a whole head.
  WORD CurID() const;
  int CurType() const;
  size_t CurSize() const;
  // True when the current chunk has this ID (binary) or tag name (text).
  bool IsCurrent(WORD usID, const char16_t* pwszID) const;
  // Where a data chunk keeps its value: binary, nAvail bytes at pBytes
  // inside the chunk and the file; text, the "Value" attribute (null when
  // missing).
  struct t_Value {
    const BYTE* pBytes = nullptr;
    size_t nAvail = 0;
    const std::u16string* pText = nullptr;
  };
  // Checks a data chunk of nType and finds its value (binary: at least
  // nMinBytes of it) and its sequence number.
  int FindValue(WORD usID, const char16_t* pwszID, int nType, size_t nMinBytes, t_Value& value, WORD* pusSeq);
  // The frame of every read: finds the value, converts it into *pOut when
  // asked (fromBytes or fromText), steps past the chunk.
  template <class T, class FromBytes, class FromText>
  int ReadValue(WORD usID, const char16_t* pwszID, int nType, size_t nMinBytes, T* pOut, WORD* pusSeq,
                int* pnNext, FromBytes fromBytes, FromText fromText);

  bool m_bText;
  const t_NChunkFileHead* m_pFileHead = nullptr;  // &m_head while a file is open
  t_NChunkFileHead m_head;

  // Binary form.
  t_Binary m_binary;
  std::unique_ptr<BYTE[]> m_pOwnBuffer;  // m_binary.m_pBuffer when the reader made it
  size_t m_nBufSize = 0;
  size_t m_nFileSize = 0;
  size_t m_nCurChunk = kNoChunk;  // offset of the cursor
  WORD m_usCurID = kNoID;         // the innermost entered group
  std::vector<WORD> m_vecIDStack;

  // Text form.
  t_Text m_text;
  CNXML_Tag* m_pCurTag = nullptr;
  std::u16string m_strCurName;  // the innermost entered group
  std::vector<std::u16string> m_vecNameStack;
};

}  // namespace qvk
