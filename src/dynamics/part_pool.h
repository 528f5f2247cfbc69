#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A fixed team of worker threads that runs the parts of one task at a time together with the
// calling thread. Tasks come in quick succession during a run, so an idle worker spins for a short
// while before it sleeps.
class PartPool {
public:
    // parts: the calling thread plus parts - 1 workers.
    explicit PartPool(int parts);
    ~PartPool();
    PartPool(const PartPool&) = delete;
    PartPool& operator=(const PartPool&) = delete;

    int Parts() const { return parts_; }

    // Calls task(part) for every part from 0 to Parts() - 1, part 0 on the calling thread, and
    // returns when all are done. The task must not throw.
    template <typename Task>
    void Run(Task& task)
    {
        RunErased([](void* erased, int part) { (*static_cast<Task*>(erased))(part); }, &task);
    }

private:
    using ErasedTask = void (*)(void*, int);
    void RunErased(ErasedTask call, void* task);
    void Work(int part);

    int parts_;
    std::mutex oneTaskAtATime_;
    ErasedTask call_ = nullptr;
    void* task_ = nullptr;
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<int> unfinished_{0};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};
