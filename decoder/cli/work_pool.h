// A small pool of threads over a list of work items.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace brindle::cli {

// Runs task(i) for every i in [0, count) on `threads` worker threads (at most one per item),
// handing out the items in order. Meanwhile the calling thread calls whileWaiting() every
// `interval`. Returns when every task has finished. Tasks must not throw.
void RunOnThreads(size_t count, unsigned threads, const std::function<void(size_t)>& task,
                  std::chrono::milliseconds interval, const std::function<void()>& whileWaiting);

// The cores this process may run on.
unsigned AvailableCores();

}  // namespace brindle::cli
