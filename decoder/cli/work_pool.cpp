/*
 * Runs indexed tasks on worker threads that each pull the next index from a shared atomic counter.
 * Meanwhile the calling thread wakes every interval to run whileWaiting. A finished count guarded
 * by the mutex ends the wait.
 */
#include "work_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace brindle::cli {

void RunOnThreads(size_t count, unsigned threads, const std::function<void(size_t)>& task,
                  std::chrono::milliseconds interval, const std::function<void()>& whileWaiting) {
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable allDone;
  size_t finished = 0;

  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      task(i);
      std::lock_guard lock(mutex);
      if (++finished == count) allDone.notify_one();
    }
  };
  // The jthreads join when the vector is destroyed on return, after every task is counted.
  std::vector<std::jthread> workers;
  // There is at least one worker and never more than count. With count 0 no thread starts and the
  // wait ends at once.
  const size_t workerCount = std::min<size_t>(std::max(threads, 1u), count);
  for (size_t i = 0; i < workerCount; ++i) workers.emplace_back(work);

  std::unique_lock lock(mutex);
  while (!allDone.wait_for(lock, interval, [&] { return finished == count; })) {
    lock.unlock();
    whileWaiting();
    lock.lock();
  }
}

unsigned AvailableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace brindle::cli
