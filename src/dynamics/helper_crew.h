#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "model/float_faults.h"

namespace taon {

// Helper threads that join the calling thread in computing the chunks of a job, if they get a core
// in time. The caller never waits for a helper that the system has not scheduled: it computes
// every chunk nobody has taken, and when a helper is slow to finish a chunk it has taken, it
// computes that chunk itself; whoever finishes first owns the chunk. Each part (0 for the caller,
// 1 and up for the helpers) writes into its own storage, so a chunk computed twice never has two
// writers.
//
// A job may come in two stages: the chunks of the second begin only once every chunk of the first
// is done and the caller has seen whose they are (FirstStageDone), so the second can read what the
// first wrote. Helpers that run out of chunks of the first stage wait for the second.
//
// A helper may still be inside a job the caller has finished with, so jobs rotate through more
// slots than there are helpers and a job is handed out for filling only when no helper holds it.
//
// Job provides: void ComputeChunk(int chunk, int part); for two stages also
// void FirstStageDone(const Owners& owners), called on the caller's thread between the stages.
template <typename Job>
class HelperCrew {
public:
    static constexpr int MaxChunks = 256;
    // Which part's storage holds each chunk.
    using Owners = std::array<std::uint8_t, MaxChunks>;

    explicit HelperCrew(int helpers) : wakes_(helpers + 1), holding_(helpers + 1)
    {
        for (int slot = 0; slot < helpers + 2; ++slot)
            slots_.push_back(std::make_unique<Slot>());
        for (int part = 1; part <= helpers; ++part)
            helpers_.emplace_back([this, part] { Help(part); });
    }

    ~HelperCrew()
    {
        stopping_.store(true);
        Publish(Parts());
        for (std::thread& helper : helpers_)
            helper.join();
    }

    HelperCrew(const HelperCrew&) = delete;
    HelperCrew& operator=(const HelperCrew&) = delete;

    int Parts() const { return static_cast<int>(helpers_.size()) + 1; }
    // Whether the last Run had to wake a helper that had gone to sleep: its time then tells more
    // of the wake-up than of the work.
    bool WokeSleepers() const { return wokeSleepers_; }

    // A job that no helper is reading, for the caller to fill and then Run. Each helper holds at
    // most one slot at a time, so of helpers + 2 slots one is always free.
    Job& FreeJob()
    {
        for (;;)
            for (const auto& slot : slots_)
                if (std::none_of(holding_.begin(), holding_.end(),
                                 [&](const Holding& held) { return held.slot.load() == slot.get(); })) {
                    filling_ = slot.get();
                    return slot->job;
                }
    }

    // Computes chunks 0 to chunks - 1 of the job last handed out by FreeJob, those from
    // secondStage on after the others, with the helpers 1 to parts - 1 (the others are left
    // asleep). Returns false when a helper's chunk that stands raised a fault flag; the caller's
    // own flags show its faults.
    bool Run(int chunks, Owners& owners) { return Run(chunks, chunks, Parts(), owners); }
    bool Run(int chunks, int secondStage, int parts, Owners& owners)
    {
        Slot& slot = *filling_;
        slot.parts = parts;
        slot.stageEnd = {secondStage, chunks};
        ++slot.pass;
        slot.next[0].chunk.store(parts, std::memory_order_relaxed);
        slot.next[1].chunk.store(secondStage + parts, std::memory_order_relaxed);
        slot.secondStageOpen.store(false, std::memory_order_relaxed);
        current_.store(&slot);
        wokeSleepers_ = Publish(parts);

        bool faultFree = FinishStage(slot, 0, owners);
        if (secondStage < chunks) {
            if constexpr (requires { slot.job.FirstStageDone(owners); })
                slot.job.FirstStageDone(owners);
            slot.secondStageOpen.store(true, std::memory_order_release);
            faultFree = FinishStage(slot, 1, owners) && faultFree;
        }
        current_.store(nullptr);
        return faultFree;
    }

private:
    // A chunk's state: the pass of its slot it was last taken in, above PassShift, and then taken
    // by a part or done by a part (with or without a fault). A chunk is free in a pass when its
    // state is of an earlier one, so a new pass need not clear the states of the last.
    using State = std::uint64_t;
    static constexpr int PassShift = 16;
    static constexpr State Taken = 0x100;
    static constexpr State Done = 0x200;
    static constexpr State Faulted = 0x400;

    using Clock = std::chrono::steady_clock;

    struct Slot;

    // Helpers that have work spin on the count of jobs, which one store of the caller's tells them
    // all; one that has gone to sleep waits on a word of its own, so that a job for a few wakes no
    // others, and the caller calls on the system only for those.
    struct alignas(64) Wake {
        std::atomic<std::uint32_t> word{0};
        std::atomic<bool> asleep{false};
    };
    // The slot a helper is reading, on a line of its own: every helper sets it at every job.
    struct alignas(64) Holding {
        std::atomic<Slot*> slot{nullptr};
    };

    // Tells the helpers 1 to parts - 1 of a new job (the others see it too and stay out). True when
    // one of them was asleep and had to be woken.
    bool Publish(int parts)
    {
        jobs_.store(jobs_.load(std::memory_order_relaxed) + 1);
        if (sleepers_.load() == 0)
            return false;
        bool woke = false;
        for (int part = 1; part < parts; ++part) {
            Wake& wake = wakes_[part];
            if (!wake.asleep.load())
                continue;
            wake.word.fetch_add(1);
            wake.word.notify_one();
            woke = true;
        }
        return woke;
    }

    // Each slot starts a page. Placed wherever the heap had room (its lines aligned), the helpers'
    // pair kernel ran a quarter to a third slower in processes that had made many allocations
    // before the crew, as a Qt window's has (48 taons, 15 threads, the same steps in a process
    // without them: fast); we could not pin the cause down. Page-aligned slots were fast in every run.
    struct alignas(4096) Slot {
        Job job;
        int parts = 0;
        std::array<int, 2> stageEnd{};
        State pass = 0; // the jobs run in this slot, from 1 (2^48 of them would take centuries)
        // The next chunk to take, in each stage, and the chunks' states: each written by whichever
        // thread takes it, so each on a line of its own, where a thread taking one chunk does not
        // take the line from threads taking the next.
        struct alignas(64) Next {
            std::atomic<int> chunk{0};
        };
        std::array<Next, 2> next{};
        alignas(64) std::atomic<bool> secondStageOpen{false};
        struct alignas(64) ChunkState {
            std::atomic<State> word{0};
        };
        std::array<ChunkState, MaxChunks> states{};

        int StageBegin(int stage) const { return stage == 0 ? 0 : stageEnd[0]; }
        State Tag() const { return pass << PassShift; }
        bool OfThisPass(State state) const { return state >> PassShift == pass; }
    };

    // The caller's share of a stage: every chunk it can take, then a pass over the stage's chunks
    // in which it waits briefly for each of a helper's and then takes it over.
    bool FinishStage(Slot& slot, int stage, Owners& owners)
    {
        const auto started = Clock::now();
        const int computed = ClaimChunks(slot, stage, 0);
        const Clock::duration patience = Patience(Clock::now() - started, computed);
        bool faultFree = true;
        for (int c = slot.StageBegin(stage); c < slot.stageEnd[stage]; ++c) {
            const State state = Finish(slot, c, patience);
            owners[c] = static_cast<std::uint8_t>(state & 0xff);
            faultFree = faultFree && (state & Faulted) == 0;
        }
        return faultFree;
    }

    // How long to wait for a helper's chunk: about two chunks of the caller's own, so a helper
    // that has a core finishes in time and one that has lost it costs little.
    static Clock::duration Patience(Clock::duration ownTime, int ownChunks)
    {
        if (ownChunks == 0)
            return TakeOverAfter;
        return std::clamp<Clock::duration>(2 * ownTime / ownChunks, LeastPatience, TakeOverAfter);
    }

    // Takes the stage's chunk of its own (the stage's first plus its part), then free chunks in
    // order until none is left, then the first chunks of parts that have not come; returns how
    // many it computed. That every thread starts without the shared counter saves the rush of all
    // of them on its line.
    int ClaimChunks(Slot& slot, int stage, int part)
    {
        const int first = slot.StageBegin(stage);
        const int end = slot.stageEnd[stage];
        int computed = 0;
        for (int c = first + part; c < end; c = slot.next[stage].chunk.fetch_add(1, std::memory_order_relaxed))
            computed += TryChunk(slot, c, part);
        for (int c = first; c < std::min(end, first + slot.parts); ++c)
            computed += TryChunk(slot, c, part);
        return computed;
    }

    // Computes the chunk if it is still free; returns whether it did.
    bool TryChunk(Slot& slot, int c, int part)
    {
        State state = slot.states[c].word.load(std::memory_order_relaxed);
        if (slot.OfThisPass(state) ||
            !slot.states[c].word.compare_exchange_strong(state, slot.Tag() | Taken | part, std::memory_order_acq_rel))
            return false;
        Compute(slot, c, part);
        return true;
    }

    // A helper clears and reports the flags of each chunk; the caller keeps its own.
    void Compute(Slot& slot, int c, int part)
    {
        slot.job.ComputeChunk(c, part);
        State done = slot.Tag() | Done | part;
        if (part != 0 && std::fetestexcept(FaultFlags)) {
            done |= Faulted;
            std::feclearexcept(FaultFlags);
        }
        State expected = slot.Tag() | Taken | part;
        slot.states[c].word.compare_exchange_strong(expected, done, std::memory_order_acq_rel);
    }

    // The caller's wait for one chunk: briefly for a helper's, then it takes the chunk over.
    State Finish(Slot& slot, int c, Clock::duration patience)
    {
        // The clock is read only for a chunk that is not done at the first look: most are.
        std::optional<Clock::time_point> deadline;
        for (;;) {
            State state = slot.states[c].word.load(std::memory_order_acquire);
            const bool free = !slot.OfThisPass(state);
            if (!free && (state & Done))
                return state;
            if (!free && !deadline)
                deadline = Clock::now() + patience;
            if (free || Clock::now() >= *deadline) {
                if (slot.states[c].word.compare_exchange_strong(state, slot.Tag() | Taken | 0,
                                                                std::memory_order_acq_rel))
                    Compute(slot, c, 0);
                continue;
            }
            Pause();
        }
    }

    void Help(int part)
    {
        std::uint32_t seen = 0;
        std::atomic<Slot*>& held = holding_[part].slot;
        // Only a job this helper takes part in makes it spin again: passes for fewer threads must
        // not keep the others awake.
        Clock::time_point spinUntil = Clock::now() + IdleSpin;
        for (;;) {
            seen = WaitForNews(wakes_[part], seen, spinUntil);
            if (stopping_.load())
                return;
            Slot* slot = current_.load();
            if (!slot)
                continue;
            // Hold the slot, then make sure it is still the current job, and one for this helper,
            // before reading it.
            held.store(slot);
            if (current_.load() == slot && part < slot->parts) {
                ClaimChunks(*slot, 0, part);
                if (slot->stageEnd[0] < slot->stageEnd[1] && AwaitSecondStage(*slot))
                    ClaimChunks(*slot, 1, part);
                spinUntil = Clock::now() + IdleSpin;
            }
            held.store(nullptr, std::memory_order_release);
        }
    }

    // Until the caller opens the second stage, or the job is no longer current (the caller has
    // then done every chunk itself).
    bool AwaitSecondStage(const Slot& slot)
    {
        while (!slot.secondStageOpen.load(std::memory_order_acquire)) {
            if (current_.load(std::memory_order_relaxed) != &slot)
                return false;
            Pause();
        }
        return true;
    }

    // Spins until spinUntil (the next job usually follows within microseconds), then sleeps.
    // Returns the count of jobs it saw change.
    std::uint32_t WaitForNews(Wake& wake, std::uint32_t seen, Clock::time_point spinUntil)
    {
        std::uint32_t now;
        // A pause takes about 140 cycles on recent processors. Looking at the job word more often than
        // every 32 made the steps slower where a run does more than steps between them (the probe,
        // annihilation, the window): the looks contend with the caller's own work.
        while ((now = jobs_.load(std::memory_order_acquire)) == seen && Clock::now() < spinUntil)
            for (int i = 0; i < 32; ++i)
                Pause();
        if (now != seen)
            return now;
        // Asleep before the last look, so that a job published after it finds the helper asleep.
        sleepers_.fetch_add(1);
        wake.asleep.store(true);
        for (;;) {
            const std::uint32_t word = wake.word.load();
            if ((now = jobs_.load()) != seen)
                break;
            wake.word.wait(word);
        }
        wake.asleep.store(false, std::memory_order_relaxed);
        sleepers_.fetch_sub(1);
        return now;
    }

    static void Pause() { __builtin_ia32_pause(); }

    // Long enough to outlast the threads' choice trying fewer of them (about ten passes): waking a
    // helper that went to sleep took milliseconds in a virtual machine (up to 9 ms, tens to hundreds
    // of passes at 48 taons), which made every such try cost that much again on the way back.
    static constexpr std::chrono::microseconds IdleSpin{1000};
    static constexpr std::chrono::microseconds TakeOverAfter{20};
    static constexpr std::chrono::microseconds LeastPatience{2};

    std::vector<std::unique_ptr<Slot>> slots_;
    Slot* filling_ = nullptr;
    bool wokeSleepers_ = false;
    alignas(64) std::atomic<Slot*> current_{nullptr};
    std::atomic<bool> stopping_{false};
    alignas(64) std::atomic<std::uint32_t> jobs_{0};
    alignas(64) std::atomic<int> sleepers_{0};
    std::vector<Wake> wakes_;       // by part; 0, the caller's, unused
    std::vector<Holding> holding_; // by part; 0, the caller's, unused
    std::vector<std::thread> helpers_;
};

} // namespace taon
