/*
 * Wraps a Win32 file handle and adds UTF-16 line reading, text output with CR LF line ends,
 * byte-order marks and a guess at a file's text encoding. A null m_hFile means closed, and Open
 * closes an earlier file first. The file pointer is shared by the methods: ReadLineW and the
 * writers move it on, WriteBOM leaves it behind the mark, and ReadBOM and DetectTextEncoding put
 * it back.
 */
#include "Sys_CNFile.h"

#include <cstring>

namespace qvk {
namespace {

constexpr DWORD kLineBlockBytes = 2048;

// The UTF-8 scan of DetectTextEncoding: sequences of two or three bytes.
class Utf8Scan {
 public:
  // False when the byte settles the result at once; `result` then holds it.
  bool Feed(unsigned char byte, int& result) {
    // State 0 expects the start of a character, state 1 the second byte of a sequence, and the
    // default case the third.
    switch (m_state) {
      case 0:
        // Lead bytes 0xC0 to 0xDF announce two bytes, those from 0xE0 on three. 0x80 to 0xBF
        // cannot start a sequence, so they settle on ANSI.
        if (byte >= 0xC0) {
          m_expected = byte >= 0xE0 ? 3 : 2;
          m_state = 1;
          m_sevenBit = false;
        } else if (byte >= 0x80) {
          result = NTEXT_ENC_ANSI;
          return false;
        }
        return true;
      case 1:
        if (byte < 0x80) {
          Interrupt();
        } else if (m_expected == 2) {
          // A pair is weaker evidence than a triple: C3 A9 sets a flag that an interrupted
          // sequence can still withdraw, while E2 82 AC settles on UTF-8 at its last byte.
          m_utf8 = true;
          m_state = 0;
        } else {
          m_state = 2;
        }
        return true;
      default:
        if (byte >= 0x80) {
          result = NTEXT_ENC_UTF8;
          return false;
        }
        Interrupt();
        return true;
    }
  }
  int Verdict() const { return m_utf8 ? NTEXT_ENC_UTF8 : m_sevenBit ? NTEXT_ENC_ASCII : NTEXT_ENC_ANSI; }

 private:
  void Interrupt() {
    m_utf8 = false;
    m_sevenBit = false;
  }

  int m_state = 0;
  int m_expected = 0;
  bool m_utf8 = false;
  bool m_sevenBit = true;
};

// The byte-order marks, tested as the bytes arrive: true with code and length when one is complete.
bool MarkAt(const unsigned char* head, DWORD offset, int& code, int& length) {
  // The offset is that of the byte just stored, so each mark is tested once, when its last byte
  // arrives. The comma expressions set both outputs and return true.
  if (offset == 1 && head[0] == 0xFF && head[1] == 0xFE) return code = NTEXT_ENC_UTF16LE, length = 2, true;
  if (offset == 1 && head[0] == 0xFE && head[1] == 0xFF) return code = NTEXT_ENC_UTF16BE, length = 2, true;
  if (offset == 2 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
    return code = NTEXT_ENC_UTF8, length = 3, true;
  if (offset == 3 && head[0] == 0 && head[1] == 0 && head[2] == 0xFE && head[3] == 0xFF) {
    return code = NTEXT_ENC_UTF32BE, length = 4, true;
  }
  return false;
}

// Whether the first bytes hold a zero byte that cannot open the mark 00 00 FE FF.
bool ZeroInHead(const unsigned char* head, DWORD offset, DWORD fileSize) {
  static const unsigned char kUtf32Mark[] = {0, 0, 0xFE, 0xFF};
  // In a file of at most four bytes a zero counts at once, even if it could begin the mark.
  if (fileSize <= 4) return head[offset] == 0;
  bool zero = false;
  bool markPrefix = true;
  // The whole head is looked at again for each byte, so a zero excused earlier counts once the
  // mark fails: 00 00 passes, but 00 00 41 returns true.
  for (DWORD i = 0; i <= offset; ++i) {
    zero |= head[i] == 0;
    markPrefix &= head[i] == kUtf32Mark[i];
  }
  return zero && !markPrefix;
}

}  // namespace

CNFile::~CNFile() {
  Close();
}

bool CNFile::Open(const char* path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES securityAttributes,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  Close();
  HANDLE handle = CreateFileA(path, access, shareMode, securityAttributes, creationDisposition,
                              flagsAndAttributes, templateFile);
  // CreateFileA reports failure as INVALID_HANDLE_VALUE; turning it into null leaves one value
  // that means closed.
  m_hFile = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
  return m_hFile != nullptr;
}

bool CNFile::OpenRead(const char* path, LPSECURITY_ATTRIBUTES securityAttributes) {
  return Open(path, GENERIC_READ, FILE_SHARE_READ, securityAttributes, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
              nullptr);
}

bool CNFile::OpenWrite(const char* path, bool) {
  // CREATE_ALWAYS empties an existing file.
  return Open(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool CNFile::OpenReadWrite(const char* path, bool, bool truncate) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
              truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void CNFile::Close() {
  if (m_hFile == nullptr) return;
  CloseHandle(m_hFile);
  m_hFile = nullptr;
}

bool CNFile::Read(void* buffer, DWORD bytes, DWORD* bytesRead, LPOVERLAPPED overlapped) {
  return ReadFile(m_hFile, buffer, bytes, bytesRead, overlapped) != FALSE;
}

bool CNFile::Write(const void* buffer, DWORD bytes, DWORD* bytesWritten, LPOVERLAPPED overlapped) {
  return WriteFile(m_hFile, buffer, bytes, bytesWritten, overlapped) != FALSE;
}

DWORD CNFile::Seek(LONG distance, PLONG distanceHigh, DWORD origin) {
  return SetFilePointer(m_hFile, distance, distanceHigh, origin);
}

DWORD CNFile::GetSize(LPDWORD sizeHigh) {
  return GetFileSize(m_hFile, sizeHigh);
}

// Returns the next line without its line end, or null at the end of the file or on a read error. A
// CR ends the line; an LF by itself stays in the text. It reads ahead in blocks and then moves the
// file pointer back, so the file must be seekable.
char16_t* CNFile::ReadLineW(char16_t* buffer, int capacity, bool* cut) {
  if (cut != nullptr) *cut = false;
  if (buffer == nullptr || capacity <= 0) return nullptr;
  std::memset(buffer, 0, static_cast<size_t>(capacity) * sizeof(char16_t));
  char* bytes = reinterpret_cast<char*>(buffer);
  // One unit is held back for the closing NUL.
  const DWORD roomBytes = static_cast<DWORD>(capacity - 1) * sizeof(char16_t);
  DWORD filled = 0;
  while (filled < roomBytes) {
    const DWORD ask = roomBytes - filled < kLineBlockBytes ? roomBytes - filled : kLineBlockBytes;
    DWORD got = 0;
    if (!Read(bytes + filled, ask, &got)) return nullptr;
    if (got == 0) return filled > 0 ? buffer : nullptr;
    // After an odd number of bytes the scan starts again at the half-filled unit: with 5 bytes
    // filled it resumes at unit 2, whose second byte has just come in.
    const DWORD firstUnit = filled / 2;
    filled += got;
    for (DWORD unit = firstUnit; unit < filled / 2; ++unit) {
      if (buffer[unit] != u'\r') continue;
      // Zeroing from the CR on ends the string there and removes the text read ahead. With 20
      // bytes filled and the CR in unit 3, the seek below goes back 20 - 8 = 12 bytes.
      std::memset(bytes + unit * 2, 0, filled - unit * 2);
      // Back to just behind the CR, then past its LF when one follows.
      Seek(-static_cast<LONG>(filled - (unit + 1) * 2), nullptr, FILE_CURRENT);
      char16_t next = 0;
      DWORD nextBytes = 0;
      // One unit is read to look for the LF. Anything else, including a single odd byte at the end
      // of the file, is given back for the next call.
      if (Read(&next, sizeof next, &nextBytes) && nextBytes > 0 && !(nextBytes == 2 && next == u'\n')) {
        Seek(-static_cast<LONG>(nextBytes), nullptr, FILE_CURRENT);
      }
      return buffer;
    }
  }
  // The buffer filled up before a CR was seen. The next call goes on with the rest of the line.
  buffer[capacity - 1] = 0;
  if (cut != nullptr) *cut = true;
  return buffer;
}

bool CNFile::WriteAll(const void* data, DWORD bytes) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    DWORD done = 0;
    // A write may take fewer bytes than asked, hence the loop; one that takes none counts as
    // failure, or the loop would not end.
    if (!Write(p, bytes, &done) || done == 0) return false;
    p += done;
    bytes -= done;
  }
  return true;
}

// Writes each '\n' as CR LF in the width of Char and returns the number of bytes, not characters:
// "a\nb" gives 4 as char and 8 as char16_t. Null text gives 0 and a failed write -1.
template <typename Char>
int CNFile::WriteTextLines(const Char* text) {
  static const Char kLineEnd[] = {'\r', '\n'};
  if (text == nullptr) return 0;
  int total = 0;
  for (const Char* piece = text;;) {
    const Char* end = piece;
    while (*end != 0 && *end != '\n') ++end;
    const DWORD bytes = static_cast<DWORD>((end - piece) * sizeof(Char));
    if (!WriteAll(piece, bytes)) return -1;
    total += static_cast<int>(bytes);
    if (*end == 0) return total;
    if (!WriteAll(kLineEnd, sizeof kLineEnd)) return -1;
    total += static_cast<int>(sizeof kLineEnd);
    piece = end + 1;
  }
}

int CNFile::WriteText(const char* text) {
  return WriteTextLines(text);
}

int CNFile::WriteTextW(const char16_t* text) {
  return WriteTextLines(text);
}

// Returns 1 for a little-endian UTF-16 mark, 2 for big-endian, 0 for neither, -1 when two bytes
// cannot be read and -2 when the file pointer cannot be queried or restored.
int CNFile::ReadBOM() {
  LONG high = 0;
  const DWORD low = Seek(0, &high, FILE_CURRENT);
  // INVALID_SET_FILE_POINTER can also be the valid low half of a large position, so GetLastError
  // has to decide.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -2;
  unsigned char head[2] = {};
  DWORD got = 0;
  const bool read = Seek(0, nullptr, FILE_BEGIN) == 0 && Read(head, sizeof head, &got) && got == sizeof head;
  LONG restoreHigh = high;
  // The position is restored before a failed read is reported, so that path leaves the pointer
  // unchanged too.
  if (Seek(static_cast<LONG>(low), &restoreHigh, FILE_BEGIN) != low) return -2;
  if (!read) return -1;
  if (head[0] == 0xFF && head[1] == 0xFE) return 1;
  if (head[0] == 0xFE && head[1] == 0xFF) return 2;
  return 0;
}

int CNFile::WriteBOM(int bigEndian) {
  static const unsigned char kLittle[] = {0xFF, 0xFE};
  static const unsigned char kBig[] = {0xFE, 0xFF};
  if (Seek(0, nullptr, FILE_BEGIN) != 0) return -1;
  // Any value other than 1 selects the little-endian mark.
  return WriteAll(bigEndian == 1 ? kBig : kLittle, 2) ? 2 : -1;
}

int CNFile::DetectTextEncoding(int* bomLength, DWORD scanLimit) {
  if (bomLength != nullptr) *bomLength = 0;
  LONG high = 0;
  const DWORD saved = Seek(0, &high, FILE_CURRENT);
  if ((saved == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ||
      Seek(0, nullptr, FILE_BEGIN) != 0) {
    return NTEXT_ENC_ERROR;
  }
  const DWORD fileSize = GetSize(nullptr);
  // A limit below 4 or beyond the file means the whole file.
  const DWORD limit = scanLimit < 4 || scanLimit > fileSize ? fileSize : scanLimit;
  unsigned char head[4] = {};
  Utf8Scan scan;
  // The NTEXT_ENC codes must differ from this value, since both loops run on while it stands.
  int code = -2;  // not settled
  unsigned char block[4096];
  for (DWORD offset = 0; offset < limit && code == -2;) {
    DWORD got = 0;
    const DWORD ask = limit - offset < sizeof block ? limit - offset : static_cast<DWORD>(sizeof block);
    if (!Read(block, ask, &got) || got == 0) break;
    for (DWORD i = 0; i < got && code == -2; ++i, ++offset) {
      const unsigned char byte = block[i];
      if (offset < 4) head[offset] = byte;
      int length = 0;
      if (offset < 4 && MarkAt(head, offset, code, length)) {
        if (bomLength != nullptr) *bomLength = length;
      } else if (offset < 4 ? ZeroInHead(head, offset, fileSize) : byte == 0) {
        code = NTEXT_ENC_BINARY;
      } else if (!scan.Feed(byte, code)) {
        break;
      }
    }
  }
  // Reached without a decision at the limit, the end of the file or a failed read. An empty file
  // comes out as ASCII.
  if (code == -2) code = scan.Verdict();
  LONG restoreHigh = high;
  if (Seek(static_cast<LONG>(saved), &restoreHigh, FILE_BEGIN) != saved) return NTEXT_ENC_ERROR;
  return code;
}

}  // namespace qvk
