// Open files, and the share modes that the handles of this process enforce
// on one another.
#pragma once

#include "KernelObject.h"

#include <sys/types.h>

#include <string>

namespace kernel {

class FileObject : public KernelObject {
 public:
  FileObject(int fd, bool read, bool write, DWORD share, dev_t device, ino_t inode);
  ~FileObject() override;

  int Fd() const { return m_fd; }
  bool CanRead() const { return m_read; }
  bool CanWrite() const { return m_write; }

  // Whether the file (by device and inode) may be opened with this access
  // and share mode beside the handles open now. The share lock must be held.
  static bool ShareAllows(dev_t device, ino_t inode, bool read, bool write, DWORD share);
  // Whether every open handle of the file allows it to be deleted.
  static bool DeleteAllowed(dev_t device, ino_t inode);
  // Guards the check-and-open of files against each other.
  static std::mutex& ShareLock();

 private:
  int m_fd;
  bool m_read;
  bool m_write;
  DWORD m_share;
  dev_t m_device;
  ino_t m_inode;
};

}  // namespace kernel
