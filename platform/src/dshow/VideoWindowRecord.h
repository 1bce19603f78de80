// The layer's record of one graph's video window, kept in the list that
// layer::VideoWindows reads.
#pragma once

#include <layer/video.h>

#include <memory>

namespace layer::dshow {

struct VideoWindowRecord {
  VideoWindowState state;
  LONG style = 0;
  bool autoShow = true;
};

// A new record in the list; it leaves the list when dropped.
std::shared_ptr<VideoWindowRecord> AddVideoWindow();
void DropVideoWindow(const std::shared_ptr<VideoWindowRecord>& record);
// Runs edit on the record with the list locked.
template <class Edit>
void EditVideoWindow(VideoWindowRecord& record, Edit edit);

class VideoWindowLock {
 public:
  VideoWindowLock();
  ~VideoWindowLock();
  VideoWindowLock(const VideoWindowLock&) = delete;
  VideoWindowLock& operator=(const VideoWindowLock&) = delete;
};

template <class Edit>
void EditVideoWindow(VideoWindowRecord& record, Edit edit) {
  VideoWindowLock lock;
  edit(record);
}

}  // namespace layer::dshow
