// A file object over a Win32 file handle, with the text helpers that the
// engine's readers and writers share. The handle is null (never
// INVALID_HANDLE_VALUE) while no file is open; every open closes a file that
// is still open first and stores null when it fails.
#pragma once

#include <win32.h>

#include "Sys_NFileFunc.h"

namespace qvk {

// Codes of CNFile::DetectTextEncoding.
constexpr int NTEXT_ENC_ERROR = -1;   // the file position could not be read or set
constexpr int NTEXT_ENC_BINARY = 0;   // a zero byte where text has none
constexpr int NTEXT_ENC_ANSI = 1;     // 8-bit text that is not UTF-8 (code page 932)
constexpr int NTEXT_ENC_ASCII = 2;    // 7-bit text, or an empty file
constexpr int NTEXT_ENC_UTF8 = 3;     // the mark EF BB BF, or UTF-8 sequences
constexpr int NTEXT_ENC_UTF16LE = 4;  // the mark FF FE
constexpr int NTEXT_ENC_UTF16BE = 5;  // the mark FE FF
constexpr int NTEXT_ENC_UTF32BE = 7;  // the mark 00 00 FE FF

class CNFile {
 public:
  CNFile() = default;
  // Closes the file.
  virtual ~CNFile();
  CNFile(const CNFile&) = delete;
  CNFile& operator=(const CNFile&) = delete;

  // CreateFileA with exactly these values; true on success.
  bool Open(const char* path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES securityAttributes,
            DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
  // An existing file for reading, shared for reading.
  bool OpenRead(const char* path, LPSECURITY_ATTRIBUTES securityAttributes = nullptr);
  // A file for writing, shared for reading, emptied when it exists. The
  // everyone flag asks for access by every user of the machine; the platform
  // creates files with the default permissions, so it changes nothing here.
  bool OpenWrite(const char* path, bool everyone);
  // A file for reading and writing, shared for reading, created when missing
  // and emptied when the truncate flag is set.
  bool OpenReadWrite(const char* path, bool everyone, bool truncate);
  // Closes an open file.
  void Close();

  bool IsOpen() const { return m_hFile != nullptr; }
  HANDLE GetHandle() const { return m_hFile; }

  // ReadFile and WriteFile; true on success.
  bool Read(void* buffer, DWORD bytes, DWORD* bytesRead, LPOVERLAPPED overlapped = nullptr);
  bool Write(const void* buffer, DWORD bytes, DWORD* bytesWritten, LPOVERLAPPED overlapped = nullptr);
  // SetFilePointer: the new position's low 32 bits, 0xFFFFFFFF on failure.
  DWORD Seek(LONG distance, PLONG distanceHigh, DWORD origin);
  // GetFileSize: the size's low 32 bits.
  DWORD GetSize(LPDWORD sizeHigh);

  // One line of UTF-16LE text, ended by CR (a CR LF pair is consumed whole),
  // into `buffer` of `capacity` units with its NUL. A line longer than the
  // buffer comes back in pieces with *cut set on all but the last. Null at the
  // end of the file or on a read failure.
  char16_t* ReadLineW(char16_t* buffer, int capacity, bool* cut);
  // Writes the text with every LF as CR LF; the bytes written, -1 on failure.
  int WriteText(const char* text);
  int WriteTextW(const char16_t* text);
  // 0 no byte-order mark, 1 FF FE, 2 FE FF, -1 the first two bytes could not
  // be read, -2 the position could not be put back. The position is kept.
  int ReadBOM();
  // Seeks to the start and writes FE FF when bigEndian is 1, else FF FE; 2 on
  // success, -1 on failure.
  int WriteBOM(int bigEndian);
  // Guesses the text encoding from the first `scanLimit` bytes (the whole file
  // when below 4 or beyond its size); NTEXT_ENC_* code; *bomLength gets the
  // length of a byte-order mark found. The position is kept.
  int DetectTextEncoding(int* bomLength, DWORD scanLimit);

 private:
  template <typename Char>
  int WriteTextLines(const Char* text);
  bool WriteAll(const void* data, DWORD bytes);

  HANDLE m_hFile = nullptr;
};

}  // namespace qvk
