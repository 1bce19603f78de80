// Kernel component: files, folders, directory listings and paths.
//
// Paths are 8-bit text in code page 932 with '\' (or '/') separators, shorter
// than MAX_PATH. Every call below translates them the same way: CP932 becomes
// UTF-8, separators become '/', "." and ".." are folded lexically, trailing
// dots and spaces of a name are dropped, and the drive "C:" is the Linux root
// ("C:\tmp\x" is /tmp/x; other drive letters do not exist). A name that does
// not exist as spelled is looked up without regard to case, one folder level
// at a time; a file that is created keeps the caller's spelling of its name.
#pragma once

#include "kernel_handle.h"
#include "types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

// Asynchronous I/O does not exist here: every OVERLAPPED argument must be null.
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// Opens or creates a file. Access GENERIC_READ and/or GENERIC_WRITE; the share
// mode is enforced between the handles of this process (not against other
// processes). CREATE_NEW fails with ERROR_FILE_EXISTS on an existing file;
// CREATE_ALWAYS and OPEN_ALWAYS succeed with ERROR_ALREADY_EXISTS when the file
// was there. Attributes and flags other than the read-only attribute are
// accepted and ignored; the template must be null. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to the count; at the end of the file TRUE with 0 bytes.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
// Writes the whole count unless the disk fails.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
// Moves the file position; returns its low 32 bits (high ones in *distanceHigh
// when given), INVALID_SET_FILE_POINTER on failure (ERROR_NEGATIVE_SEEK before 0).
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
// The size's low 32 bits (high ones in *sizeHigh when given); INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Creation (birth time where the file system keeps it, else the status change
// time), last access and last write times, as UTC file times.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
// Cuts or extends the file at the current position.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// Fails with ERROR_SHARING_VIOLATION while a handle of this process has the
// file open without FILE_SHARE_DELETE.
BOOL DeleteFileA(LPCSTR fileName);
// An existing folder fails with ERROR_ALREADY_EXISTS; a missing parent with ERROR_PATH_NOT_FOUND.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// As CreateDirectoryA; the template folder must exist (its attributes are not copied).
BOOL CreateDirectoryExA(LPCSTR templateDirectory, LPCSTR newDirectory,
                        LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);
// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_NORMAL for files
// (FILE_ATTRIBUTE_READONLY when the owner may not write); INVALID_FILE_ATTRIBUTES when missing.
DWORD GetFileAttributesA(LPCSTR fileName);

// Lists the entries of one folder that match the last part of the pattern
// ('*' and '?', "*.*" matching every name, compared without regard to case),
// "." and ".." included, sorted as NTFS would (upper-cased names, ordinal).
// Names that code page 932 cannot spell are left out (they could not be opened).
// FindFirstFileA gives INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when
// nothing matches; FindNextFileA gives FALSE with ERROR_NO_MORE_FILES at the end.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);

// Looks for a file in the folders of the ';'-separated search path, or, when
// it is null, in the current folder only (there is no Windows or system folder).
// The extension is added when the name has none. Returns the full path's length,
// the size needed (with the NUL) when the buffer is too small, or 0 with
// ERROR_FILE_NOT_FOUND.
DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength, LPSTR buffer,
                  LPSTR* filePart);

// The current folder in Windows form ("C:\..."): its length, or the size needed
// (with the NUL) when the buffer is too small.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
// The absolute Windows form of a path, folded lexically without looking at the
// disk; a trailing separator is kept. Length or size needed, as above.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
