#include "KernelObject.h"
#include "MutexObject.h"

#include <win32/kernel.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace kernel {
namespace {

// The named mutexes of this process, so that a second create or open shares the object.
struct Registry {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<MutexObject>> byName;
};

Registry& Names() {
  static Registry* registry = new Registry;
  return *registry;
}

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
    return runtime;
  return "/tmp";
}

// The lock file's path: the name with every byte outside [A-Za-z0-9._-] escaped.
std::string LockPath(const std::string& name, const char* suffix) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string path = LockFolder() + "/zorv-mutex-" + std::to_string(getuid()) + "-";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
      path += static_cast<char>(c);
    } else {
      path += '%';
      path += kHex[c >> 4];
      path += kHex[c & 15];
    }
  }
  return path + suffix;
}

DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

// Serialises the check-and-take of a name's lock file between processes.
class Gate {
 public:
  explicit Gate(const std::string& name)
      : m_fd(open(LockPath(name, ".gate").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
  }
  ~Gate() {
    if (m_fd >= 0) close(m_fd);
  }
  bool Ok() const { return m_fd >= 0; }

 private:
  int m_fd;
};

// Every process that holds the name open keeps a shared lock on its file, so
// a process that can take the exclusive lock knows nobody holds the name.
// Returns the file holding a shared lock, or -1; `existed` says whether
// another process held the name.
int TakeName(const std::string& name, bool create, bool& existed) {
  Gate gate(name);
  if (!gate.Ok()) {
    SetLastError(ErrorOfErrno(errno));
    return -1;
  }
  int fd =
      open(LockPath(name, ".lock").c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
  if (fd < 0) {
    SetLastError(ErrorOfErrno(errno));
    return -1;
  }
  existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!existed && !create) {
    close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return -1;
  }
  flock(fd, LOCK_SH);
  return fd;
}

}  // namespace

MutexObject::~MutexObject() {
  if (m_lockFile >= 0) close(m_lockFile);
}

}  // namespace kernel

using namespace kernel;

namespace {

bool ValidName(LPCSTR name) {
  if (name != nullptr && std::char_traits<char>::length(name) < MAX_PATH) return true;
  SetLastError(ERROR_FILENAME_EXCED_RANGE);
  return false;
}

// The handle of a name this process already holds, or null.
HANDLE ShareLocal(Registry& registry, const std::string& name) {
  auto found = registry.byName.find(name);
  if (found == registry.byName.end()) return nullptr;
  std::shared_ptr<MutexObject> mutex = found->second.lock();
  if (!mutex) {
    registry.byName.erase(found);
    return nullptr;
  }
  SetLastError(ERROR_ALREADY_EXISTS);
  return AddHandle(mutex);
}

}  // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  std::shared_ptr<MutexObject> mutex;
  bool existed = false;
  if (name == nullptr) {
    mutex = std::make_shared<MutexObject>();
  } else {
    if (!ValidName(name)) return nullptr;
    Registry& registry = Names();
    std::lock_guard guard(registry.lock);
    if (HANDLE shared = ShareLocal(registry, name)) return shared;
    int fd = TakeName(name, true, existed);
    if (fd < 0) return nullptr;
    mutex = std::make_shared<MutexObject>(name, fd);
    registry.byName[name] = mutex;
  }
  if (initialOwner && !existed) {
    std::lock_guard guard(SyncMutex());
    mutex->Acquire(CurrentThread());
  }
  HANDLE handle = AddHandle(mutex);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!ValidName(name)) return nullptr;
  Registry& registry = Names();
  std::lock_guard guard(registry.lock);
  if (HANDLE shared = ShareLocal(registry, name)) {
    SetLastError(NO_ERROR);
    return shared;
  }
  bool existed = false;
  int fd = TakeName(name, false, existed);
  if (fd < 0) return nullptr;
  auto mutex = std::make_shared<MutexObject>(name, fd);
  registry.byName[name] = mutex;
  SetLastError(NO_ERROR);
  return AddHandle(mutex);
}
