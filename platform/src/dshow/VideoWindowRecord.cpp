/*
 * Holds the shared list of video window records and draws their current frames into a presented
 * window. Adding, dropping and editing records happen under VideoWindowLock. VideoWindows copies
 * the states out under that lock, and CompositeVideoWindows scales and draws the copies without
 * it, so drawing does not hold up threads that edit records.
 */
#include "VideoWindowRecord.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace layer::dshow {
namespace {

// Built on first use, so it works during static initialisation. The mutex is not recursive: code
// holding a VideoWindowLock must not add, drop, edit or list records.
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

// A record that is not in the list is ignored, so dropping twice does no harm.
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
    // Only the copy gets the owner's client area; the record keeps its windowed rectangle.
    if (state.fullScreen) GetClientRect(state.owner, &state.rect);
    out.push_back(std::move(state));
  }
  return out;
}

namespace {

// Where the video lies in the presented frame: its owner's client corner
// seen from the window, scaled from the window's client area to the frame.
bool PlaceInFrame(HWND window, const VideoWindowState& video, int width, int height, RECT* place) {
  if (video.owner != window && !IsChild(window, video.owner)) return false;
  RECT client{};
  // A client rectangle starts at 0, so right and bottom are its size; zero would break the
  // divisions below.
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return false;
  POINT corner{0, 0};
  ClientToScreen(video.owner, &corner);
  ScreenToClient(window, &corner);
  const auto scaleX = [&](LONG x) {
    // Widened so the product cannot overflow: x 100 in an 800-wide client and a 1600-wide frame
    // gives 200.
    return static_cast<LONG>(static_cast<int64_t>(x) * width / client.right);
  };
  const auto scaleY = [&](LONG y) {
    return static_cast<LONG>(static_cast<int64_t>(y) * height / client.bottom);
  };
  *place = RECT{scaleX(corner.x + video.rect.left), scaleY(corner.y + video.rect.top),
                scaleX(corner.x + video.rect.right), scaleY(corner.y + video.rect.bottom)};
  // Scaling can shrink a thin rectangle to nothing, and DrawFrame divides by its size.
  return place->right > place->left && place->bottom > place->top;
}

// Nearest-pixel scaling of the frame into the place, clipped to the target.
void DrawFrame(const VideoFrame& frame, const RECT& place, uint32_t* pixels, int width, int height) {
  const LONG w = place.right - place.left;
  const LONG h = place.bottom - place.top;
  for (LONG y = std::max<LONG>(place.top, 0); y < std::min<LONG>(place.bottom, height); ++y) {
    // Measured from the unclipped edge, so a place starting above the target shows the right part
    // of the frame.
    const int sy = static_cast<int>(static_cast<int64_t>(y - place.top) * frame.height / h);
    for (LONG x = std::max<LONG>(place.left, 0); x < std::min<LONG>(place.right, width); ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x - place.left) * frame.width / w);
      pixels[static_cast<size_t>(y) * width + x] = frame.argb[static_cast<size_t>(sy) * frame.width + sx];
    }
  }
}

}  // namespace

// Windows are drawn in list order, so a later one covers an earlier one where they overlap.
bool CompositeVideoWindows(HWND window, uint32_t* pixels, int width, int height) {
  bool drawn = false;
  for (const VideoWindowState& video : VideoWindows()) {
    RECT place{};
    if (video.visible && !video.frame.argb.empty() && PlaceInFrame(window, video, width, height, &place)) {
      DrawFrame(video.frame, place, pixels, width, height);
      drawn = true;
    }
  }
  return drawn;
}

}  // namespace layer
