#include "RasterWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
// one counter, so a thread that finishes early takes the next band.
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

  void Run(int bands, void (*band)(void*, int), void* context) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      band_ = band;
      context_ = context;
      bands_ = bands;
      next_.store(0, std::memory_order_relaxed);
      busy_ = static_cast<int>(threads_.size());
      ++generation_;
    }
    wake_.notify_all();
    Take(band, context, bands);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
  }

 private:
  void Take(void (*band)(void*, int), void* context, int bands) {
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < bands;
         i = next_.fetch_add(1, std::memory_order_relaxed))
      band(context, i);
  }

  void Work() {
    uint64_t seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      const auto band = band_;
      void* const context = context_;
      const int bands = bands_;
      lock.unlock();
      Take(band, context, bands);
      lock.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint64_t generation_ = 0;
  bool stop_ = false;
  int busy_ = 0;  // workers still in the current run
  void (*band_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int bands_ = 0;
  std::atomic<int> next_{0};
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

void RunBands(int bands, void (*band)(void*, int), void* context) {
  Pool& pool = ThePool();
  const int threads = RasterThreads();
  if (threads == 1 || bands == 1) {
    for (int i = 0; i < bands; ++i) band(context, i);
    return;
  }
  if (pool.workers == nullptr || pool.workers->Threads() != threads) {
    pool.workers.reset();
    pool.workers = std::make_unique<Workers>(threads);
  }
  pool.workers->Run(bands, band, context);
}

}  // namespace layer::d3d9
