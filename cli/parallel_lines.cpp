// SPDX-License-Identifier: MIT
#include "parallel_lines.hpp"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "block_reader.hpp"
#include "item_processor.hpp"
#include "line_reader.hpp"

namespace xnprep::cli {

namespace {

// One block of lines on its way through: read by the main thread, converted by a worker,
// written out by the main thread.
struct Slot {
  Block input;
  std::size_t first_line = 0;  // the number of its first line
  // Room for as much output as input, which most commands give, at first.
  OutputBuffer out{OutputBuffer::in_memory, parallel_block_size};
  OutputBuffer err{OutputBuffer::in_memory, std::size_t{64} << 10};
  bool failed = false;
  bool converted = false;  // guarded by the pipeline's mutex
};

class Pipeline {
 public:
  Pipeline(const Settings &settings, unsigned jobs, OutputBuffer &out, OutputBuffer &err)
      : settings_(settings),
        slot_count_(2 * jobs),
        slots_(new Slot[slot_count_]),
        out_(out),
        err_(err) {
    try {
      for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back(&Pipeline::work, this);
    } catch (const std::system_error &) {
      // Fewer threads than asked for still do the work.
    }
  }

  ~Pipeline() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_queued_.notify_all();
    for (std::thread &worker : workers_) worker.join();
  }

  bool started() const { return !workers_.empty(); }

  LinesConverted run() {
    BlockReader reader(
        STDIN_FILENO, parallel_block_size,
        [](void *pipeline) { static_cast<Pipeline *>(pipeline)->write_all(); }, this);
    std::size_t next_line = 1;
    while (out_.error() == 0) {
      if (queued_ - written_ == slot_count_) write_oldest();
      Slot &slot = slots_[queued_ % slot_count_];
      if (!reader.next(slot.input)) break;
      slot.first_line = next_line;
      next_line += slot.input.line_count();
      {
        const std::lock_guard lock(mutex_);
        queue_.push_back(&slot);
      }
      work_queued_.notify_one();
      ++queued_;
    }
    while (written_ < queued_) write_oldest();
    return {failed_, reader.error()};
  }

 private:
  void work() {
    ItemProcessor processor(settings_);
    for (;;) {
      Slot *slot = nullptr;
      {
        std::unique_lock lock(mutex_);
        work_queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        slot = queue_.front();
        queue_.pop_front();
      }
      convert(*slot, processor);
      {
        const std::lock_guard lock(mutex_);
        slot->converted = true;
      }
      converted_.notify_one();
    }
  }

  static void convert(Slot &slot, ItemProcessor &processor) {
    char *text = slot.input.bytes.data();
    std::size_t left = slot.input.size;
    std::size_t number = slot.first_line;
    slot.failed = false;
    Line line;
    while (const std::size_t taken = cut_line(text, left, slot.input.last, line)) {
      if (!processor.process({line.text, line.size}, "line", number++, slot.out, slot.err))
        slot.failed = true;
      text += taken;
      left -= taken;
    }
  }

  // Waits for the oldest block queued and writes its results.
  void write_oldest() {
    Slot &slot = slots_[written_ % slot_count_];
    {
      std::unique_lock lock(mutex_);
      converted_.wait(lock, [&slot] { return slot.converted; });
      slot.converted = false;
    }
    out_.append(slot.out.contents());
    err_.append(slot.err.contents());
    slot.out.clear();
    slot.err.clear();
    failed_ = failed_ || slot.failed;
    ++written_;
  }

  // Writes the results of every block queued, to the descriptors themselves.
  void write_all() {
    while (written_ < queued_) write_oldest();
    out_.flush();
    err_.flush();
  }

  const Settings &settings_;
  const std::size_t slot_count_;
  std::unique_ptr<Slot[]> slots_;
  OutputBuffer &out_;
  OutputBuffer &err_;
  std::size_t queued_ = 0;   // blocks queued so far; block k goes to slot k % slot_count_
  std::size_t written_ = 0;  // blocks written so far
  bool failed_ = false;

  std::mutex mutex_;
  std::condition_variable work_queued_;
  std::condition_variable converted_;
  std::deque<Slot *> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

std::optional<LinesConverted> convert_lines_in_parallel(const Settings &settings, unsigned jobs,
                                                        OutputBuffer &out, OutputBuffer &err) {
  Pipeline pipeline(settings, jobs, out, err);
  if (!pipeline.started()) return std::nullopt;
  return pipeline.run();
}

}  // namespace xnprep::cli
