/*
 * Starts the workers once and hands them each task by raising a generation counter they watch; the
 * caller runs part 0 itself, then waits for the count of unfinished parts to reach zero. The mutex
 * lets one task through at a time, so a worker meets every generation in turn. Both waits spin
 * first and then sleep on the atomic itself.
 */
#include "dynamics/part_pool.h"

#include <chrono>
#include <immintrin.h>

namespace {

// Spins until done() holds or the budget runs out; a sleeping thread takes tens of microseconds to
// wake, longer than a whole step of a small ensemble.
template <typename Done>
bool SpinUntil(Done done, std::chrono::microseconds budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done())
                return true;
            _mm_pause();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
    }
}

constexpr std::chrono::microseconds IdleSpin{200};
constexpr std::chrono::microseconds FinishSpin{100};

} // namespace

PartPool::PartPool(int parts) : parts_(parts < 1 ? 1 : parts)
{
    for (int part = 1; part < parts_; ++part)
        workers_.emplace_back([this, part] { Work(part); });
}

PartPool::~PartPool()
{
    // Set before the generation rises, so that a worker woken by it leaves instead of calling the
    // last task again.
    stopping_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void PartPool::RunErased(ErasedTask call, void* task)
{
    const std::lock_guard lock(oneTaskAtATime_);
    call_ = call;
    task_ = task;
    // The task and this count must be in place before the release increment below: a worker that
    // acquires the new generation then sees them all.
    unfinished_.store(parts_ - 1, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();

    call(task, 0);

    SpinUntil([this] { return unfinished_.load(std::memory_order_acquire) == 0; }, FinishSpin);
    // The spin's result is not needed: this loop alone decides when the parts are done.
    for (int left; (left = unfinished_.load(std::memory_order_acquire)) != 0;)
        unfinished_.wait(left, std::memory_order_acquire);
}

void PartPool::Work(int part)
{
    std::uint32_t seen = 0;
    for (;;) {
        SpinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; }, IdleSpin);
        std::uint32_t now;
        while ((now = generation_.load(std::memory_order_acquire)) == seen)
            generation_.wait(seen, std::memory_order_acquire);
        seen = now;
        if (stopping_.load(std::memory_order_acquire))
            return;
        call_(task_, part);
        if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            unfinished_.notify_all();
    }
}
