// Counts the writes of the files of one folder as the kernel reports them
// (inotify): a file closed after writing, or renamed into the folder, is one
// write of that name. Tells a save that rewrites a file once per key from one
// that writes it once.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

class FolderWrites {
 public:
  explicit FolderWrites(const std::filesystem::path& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd >= 0) inotify_add_watch(m_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~FolderWrites() {
    if (m_fd >= 0) close(m_fd);
  }
  FolderWrites(const FolderWrites&) = delete;
  FolderWrites& operator=(const FolderWrites&) = delete;

  bool Watching() const { return m_fd >= 0; }
  // The writes of the file named so far (events read up to now).
  int Of(const std::string& name) {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = read(m_fd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) ++m_counts[event->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return m_counts[name];
  }

 private:
  int m_fd;
  std::map<std::string, int> m_counts;
};
