/*
 * Carries out the Win32 file calls on POSIX descriptors. CreateFileA translates the path, checks
 * it against the share modes of files already open in this process, opens it and returns a handle
 * to a FileObject. The calls that take a handle get that object back through FileFor, which also
 * checks access, and then work on its descriptor. Open files stand in one list guarded by the
 * share lock, which is held from the check until the new file is listed, so that two conflicting
 * opens cannot both pass.
 */
#include "FileObject.h"
#include "Path.h"

#include <win32/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>

namespace kernel {
namespace {

// Holds plain pointers and owns nothing: the FileObject constructor adds itself and the destructor
// removes itself. Use it only under the share lock. It is never freed, so files closed during exit
// still find it.
std::list<const FileObject*>& OpenFiles() {
  static auto* files = new std::list<const FileObject*>;
  return *files;
}

struct Access {
  bool read;
  bool write;
};

// Bits other than the generic ones are ignored, so a request may end up with neither access; such
// a handle still serves for sizes and times.
Access AccessOf(DWORD desiredAccess) {
  constexpr DWORD kGenericAll = 0x10000000u;
  return {(desiredAccess & (GENERIC_READ | kGenericAll)) != 0,
          (desiredAccess & (GENERIC_WRITE | kGenericAll)) != 0};
}

int OpenFlags(Access access, DWORD disposition) {
  // With neither access the file is opened read-only, since open needs some mode; FileFor still
  // refuses reads through the handle.
  int flags = O_CLOEXEC | (access.read && access.write ? O_RDWR : access.write ? O_WRONLY : O_RDONLY);
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL covers the gap between stat and open: if another process creates the file in
      // between, open fails with EEXIST.
      return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case TRUNCATE_EXISTING:
      return flags | O_TRUNC;
    default:
      return flags;
  }
}

// Checks the disposition against what exists; the error, or NO_ERROR.
DWORD CheckExisting(const std::string& hostPath, bool exists, const struct stat& info, Access access,
                    DWORD share, DWORD disposition) {
  // Comes first because info is filled only for a file that exists. The other dispositions go on
  // to create it.
  if (!exists) {
    return disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING ? ErrorFromErrno(ENOENT, hostPath)
                                                                            : NO_ERROR;
  }
  // Tested before CREATE_NEW, so an existing folder gives access denied and not "file exists".
  if (S_ISDIR(info.st_mode)) return ERROR_ACCESS_DENIED;
  if (disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  // A read-only file takes no writes, whoever asks (the superuser's open would succeed).
  if (access.write && !(info.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
  if (!FileObject::ShareAllows(info.st_dev, info.st_ino, access.read, access.write, share)) {
    return ERROR_SHARING_VIOLATION;
  }
  return NO_ERROR;
}

uint64_t FileTimeOf(const timespec& time) {
  // The Unix epoch counted in 100-nanosecond steps since 1601. A time of 1 s and 500 ns adds
  // 10,000,000 + 5 to it.
  constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;
  return kUnixEpochFileTime + static_cast<uint64_t>(time.tv_sec) * 10000000ull +
         static_cast<uint64_t>(time.tv_nsec) / 100;
}

void StoreFileTime(const timespec& time, LPFILETIME out) {
  // Lets GetFileTime callers pass null for times they do not want.
  if (out == nullptr) return;
  const uint64_t value = FileTimeOf(time);
  out->dwLowDateTime = static_cast<DWORD>(value);
  out->dwHighDateTime = static_cast<DWORD>(value >> 32);
}

// The file of a handle, checked for the access an operation needs.
std::shared_ptr<FileObject> FileFor(HANDLE handle, bool read, bool write) {
  std::shared_ptr<FileObject> file = FindObject<FileObject>(handle);
  if (file && ((read && !file->CanRead()) || (write && !file->CanWrite()))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return file;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

// Must not take the share lock itself: CreateFileA already holds it, and a std::mutex cannot be
// locked twice by one thread.
FileObject::FileObject(int fd, bool read, bool write, DWORD share, dev_t device, ino_t inode)
    : m_fd(fd), m_read(read), m_write(write), m_share(share), m_device(device), m_inode(inode) {
  OpenFiles().push_back(this);  // the share lock is held by the opener
}

// Takes the share lock, so the last reference must not be dropped by a thread that holds it.
// Unlisting and closing happen under one lock, so no opener sees one without the other.
FileObject::~FileObject() {
  std::lock_guard guard(ShareLock());
  OpenFiles().remove(this);
  close(m_fd);
}

std::mutex& FileObject::ShareLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Tests both directions: the new access against the share mode of each open handle, and the access
// of each open handle against the new share mode. If a file is open for reading with
// FILE_SHARE_READ, a second open for writing fails, and so does one for reading with share mode 0.
// Device and inode identify the file, so different paths to it count as the same.
bool FileObject::ShareAllows(dev_t device, ino_t inode, bool read, bool write, DWORD share) {
  for (const FileObject* open : OpenFiles()) {
    if (open->m_device != device || open->m_inode != inode) continue;
    if ((read && !(open->m_share & FILE_SHARE_READ)) || (write && !(open->m_share & FILE_SHARE_WRITE)) ||
        (open->m_read && !(share & FILE_SHARE_READ)) || (open->m_write && !(share & FILE_SHARE_WRITE))) {
      return false;
    }
  }
  return true;
}

// True when the file is not open at all. The share lock must be held here too.
bool FileObject::DeleteAllowed(dev_t device, ino_t inode) {
  for (const FileObject* open : OpenFiles()) {
    if (open->m_device == device && open->m_inode == inode && !(open->m_share & FILE_SHARE_DELETE))
      return false;
  }
  return true;
}

}  // namespace kernel

using namespace kernel;

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
      (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & GENERIC_WRITE)) ||
      templateFile != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string hostPath;
  if (!TranslatePath(fileName, hostPath)) return INVALID_HANDLE_VALUE;
  const Access access = AccessOf(desiredAccess);
  // Held until return, so the file is listed before another thread can run its own check.
  std::lock_guard guard(FileObject::ShareLock());
  struct stat info {};
  const bool exists = stat(hostPath.c_str(), &info) == 0;
  if (DWORD error = CheckExisting(hostPath, exists, info, access, shareMode, creationDisposition)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  // Matters only if open creates the file. This handle can still write to a new read-only file,
  // because the mode is checked at later opens.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  const int fd = open(hostPath.c_str(), OpenFlags(access, creationDisposition), mode);
  // The second look is needed for a file just created, whose device and inode the earlier stat
  // could not supply.
  if (fd < 0 || fstat(fd, &info) != 0) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, hostPath));
    // Closed after the error is stored, as close may change errno.
    if (fd >= 0) close(fd);
    return INVALID_HANDLE_VALUE;
  }
  auto file =
      std::make_shared<FileObject>(fd, access.read, access.write, shareMode, info.st_dev, info.st_ino);
  // Opening an existing file this way succeeds but still leaves ERROR_ALREADY_EXISTS, so the
  // caller can tell it from a new one.
  const bool reported =
      exists && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  SetLastError(reported ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return AddHandle(std::move(file));
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (overlapped != nullptr || bytesRead == nullptr || (buffer == nullptr && bytesToRead > 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  *bytesRead = 0;
  std::shared_ptr<FileObject> file = FileFor(handle, true, false);
  if (!file) return FALSE;
  char* out = static_cast<char*>(buffer);
  // A single read may return less than asked, so it repeats until the buffer is full or the file
  // ends. Reaching the end is a success with a smaller count, possibly 0.
  while (*bytesRead < bytesToRead) {
    const ssize_t done = read(file->Fd(), out + *bytesRead, bytesToRead - *bytesRead);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return Fail(errno == EISDIR ? ERROR_INVALID_FUNCTION : ERROR_READ_FAULT);
    if (done == 0) break;
    *bytesRead += static_cast<DWORD>(done);
  }
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
  if (overlapped != nullptr || bytesWritten == nullptr || (buffer == nullptr && bytesToWrite > 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  *bytesWritten = 0;
  std::shared_ptr<FileObject> file = FileFor(handle, false, true);
  if (!file) return FALSE;
  const char* in = static_cast<const char*>(buffer);
  while (*bytesWritten < bytesToWrite) {
    const ssize_t done = write(file->Fd(), in + *bytesWritten, bytesToWrite - *bytesWritten);
    if (done < 0 && errno == EINTR) continue;
    // The count keeps what was written before the failure.
    if (done < 0) return Fail(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    *bytesWritten += static_cast<DWORD>(done);
  }
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  std::shared_ptr<FileObject> file = FileFor(handle, false, false);
  if (!file) return INVALID_SET_FILE_POINTER;
  // With a high half, the two parts form one signed 64-bit distance: high 0 and low -1 move
  // forward by 4294967295, high -1 and low -1 move back by one. Without it, the distance is a
  // signed 32-bit number.
  const int64_t move =
      distanceHigh != nullptr
          ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                 static_cast<uint32_t>(distance))
          : distance;
  int64_t base = 0;
  struct stat info {};
  if (moveMethod == FILE_CURRENT) {
    base = lseek(file->Fd(), 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    base = fstat(file->Fd(), &info) == 0 ? info.st_size : -1;
  } else if (moveMethod != FILE_BEGIN) {
    // An unknown method shares the error path of a failed seek.
    base = -1;
  }
  const int64_t target = base + move;
  // Without a high half there is nowhere to report a position above 32 bits, so the move is
  // refused before the file position changes.
  if (base < 0 || (distanceHigh == nullptr && target > 0xFFFFFFFFll)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  lseek(file->Fd(), target, SEEK_SET);
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(target >> 32);
  // A valid low half may equal INVALID_SET_FILE_POINTER; the cleared error tells the caller that
  // the call succeeded.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(target);
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  std::shared_ptr<FileObject> file = FileFor(handle, false, false);
  struct stat info {};
  if (!file || fstat(file->Fd(), &info) != 0) {
    if (file) SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  // A file of 5368709120 bytes gives high 1 and low 0x40000000.
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  std::shared_ptr<FileObject> file = FileFor(handle, false, false);
  if (!file) return FALSE;
  struct statx info {};
  // statx is used because fstat has no birth time.
  if (statx(file->Fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  const auto toTimespec = [](const statx_timestamp& t) {
    return timespec{t.tv_sec, static_cast<long>(t.tv_nsec)};
  };
  // Where the file system records no birth time, the last status change takes its place.
  StoreFileTime(toTimespec((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime), creation);
  StoreFileTime(toTimespec(info.stx_atime), lastAccess);
  StoreFileTime(toTimespec(info.stx_mtime), lastWrite);
  return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
  std::shared_ptr<FileObject> file = FileFor(handle, false, true);
  if (!file) return FALSE;
  // The current position becomes the new end: a file is cut there, or extended with zeros if it
  // was shorter.
  const off_t position = lseek(file->Fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->Fd(), position) != 0) return Fail(ERROR_DISK_FULL);
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  std::shared_ptr<FileObject> file = FileFor(handle, false, true);
  if (!file) return FALSE;
  if (fsync(file->Fd()) != 0) return Fail(ERROR_WRITE_FAULT);
  return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
  std::string hostPath;
  if (!TranslatePath(fileName, hostPath)) return FALSE;
  // Keeps CreateFileA from opening the file between the share check and the unlink.
  std::lock_guard guard(FileObject::ShareLock());
  struct stat info {};
  // Looks at a symbolic link itself, as unlink removes the link and not its target.
  if (lstat(hostPath.c_str(), &info) != 0) return Fail(ErrorFromErrno(errno, hostPath));
  // unlink depends on the folder's permissions, not the file's, so a read-only file has to be
  // refused here.
  if (S_ISDIR(info.st_mode) || !(info.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  if (!FileObject::DeleteAllowed(info.st_dev, info.st_ino)) return Fail(ERROR_SHARING_VIOLATION);
  if (unlink(hostPath.c_str()) != 0) return Fail(ErrorFromErrno(errno, hostPath));
  return TRUE;
}
