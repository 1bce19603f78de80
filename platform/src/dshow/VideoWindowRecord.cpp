#include "VideoWindowRecord.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace layer::dshow {
namespace {

std::mutex& ListLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::shared_ptr<VideoWindowRecord>>& List() {
  static std::vector<std::shared_ptr<VideoWindowRecord>> list;
  return list;
}

}  // namespace

VideoWindowLock::VideoWindowLock() {
  ListLock().lock();
}

VideoWindowLock::~VideoWindowLock() {
  ListLock().unlock();
}

std::shared_ptr<VideoWindowRecord> AddVideoWindow() {
  auto record = std::make_shared<VideoWindowRecord>();
  VideoWindowLock lock;
  List().push_back(record);
  return record;
}

void DropVideoWindow(const std::shared_ptr<VideoWindowRecord>& record) {
  VideoWindowLock lock;
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), record), list.end());
}

}  // namespace layer::dshow

namespace layer {

std::vector<VideoWindowState> VideoWindows() {
  std::vector<VideoWindowState> out;
  dshow::VideoWindowLock lock;
  for (const auto& record : dshow::List()) {
    if (record->state.owner == nullptr) continue;
    VideoWindowState state = record->state;
    if (state.fullScreen) GetClientRect(state.owner, &state.rect);
    out.push_back(std::move(state));
  }
  return out;
}

}  // namespace layer
