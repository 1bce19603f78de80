#include "RasterWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace layer::d3d9 {
namespace {

int DefaultThreads() {
  if (const char* text = std::getenv("ZORV_RASTER_THREADS")) {
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && count >= 1)
      return static_cast<int>(std::min<long>(count, kMostRasterThreads));
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, kMostRasterThreads);
}

// The calling thread and threads - 1 workers. A run's bands are taken from
// one counter, so a thread that finishes early takes the next band, and the
// calling thread waits only for bands being drawn: a worker that wakes late
// (on a busy machine) finds them all taken, or the run over.
class Workers {
 public:
  explicit Workers(int threads) {
    for (int i = 1; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()) + 1; }

  int64_t Run(int bands, void (*band)(void*, int), void* context) {
    uint32_t run;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      band_ = band;
      context_ = context;
      bands_ = bands;
      finished_ = 0;
      run = ++run_;
      next_.store(uint64_t{run} << 32, std::memory_order_relaxed);
    }
    wake_.notify_all();
    Take(run, band, context, bands);
    const auto waitFrom = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_ == bands; });
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - waitFrom)
        .count();
  }

 private:
  // Draws bands of the run numbered `run` while it has bands left.
  void Take(uint32_t run, void (*band)(void*, int), void* context, int bands) {
    int taken = 0;
    for (;;) {
      // The counter holds the run's number over the next band's.
      uint64_t next = next_.load(std::memory_order_relaxed);
      do {
        if (next >> 32 != run || static_cast<int>(next & 0xFFFFFFFFu) >= bands) {
          if (taken > 0) Finish(taken);
          return;
        }
      } while (!next_.compare_exchange_weak(next, next + 1, std::memory_order_relaxed));
      band(context, static_cast<int>(next & 0xFFFFFFFFu));
      ++taken;
    }
  }

  void Finish(int taken) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ += taken;
    if (finished_ == bands_) done_.notify_one();
  }

  void Work() {
    uint32_t seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || run_ != seen; });
      if (stop_) return;
      seen = run_;
      const auto band = band_;
      void* const context = context_;
      const int bands = bands_;
      lock.unlock();
      Take(seen, band, context, bands);
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint32_t run_ = 0;  // the number of the latest run
  bool stop_ = false;
  void (*band_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int bands_ = 0;
  int finished_ = 0;  // bands of the run drawn
  std::atomic<uint64_t> next_{0};
};

struct Pool {
  int chosen = 0;  // 0: the default
  std::unique_ptr<Workers> workers;
};

// Never destroyed: surfaces that outlive static destruction still run the queue.
Pool& ThePool() {
  static Pool* s_pool = new Pool;
  return *s_pool;
}

}  // namespace

int RasterThreads() {
  static const int s_default = DefaultThreads();
  const int chosen = ThePool().chosen;
  return chosen > 0 ? std::min(chosen, kMostRasterThreads) : s_default;
}

void SetRasterThreads(int count) {
  ThePool().chosen = std::max(count, 0);
}

int64_t RunBands(int bands, void (*band)(void*, int), void* context) {
  Pool& pool = ThePool();
  const int threads = RasterThreads();
  if (threads == 1 || bands == 1) {
    for (int i = 0; i < bands; ++i) band(context, i);
    return 0;
  }
  if (pool.workers == nullptr || pool.workers->Threads() != threads) {
    pool.workers.reset();
    pool.workers = std::make_unique<Workers>(threads);
  }
  return pool.workers->Run(bands, band, context);
}

void StopRasterThreads() {
  ThePool().workers.reset();
}

}  // namespace layer::d3d9
