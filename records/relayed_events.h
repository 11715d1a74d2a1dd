// A job's events told on any thread, handed to the job's sink on the job's
// own thread. A reading shared by the job's threads (chunk_reader.h) may
// meet a held file on whichever thread reads at the time; its wait is queued
// here and told by the job's thread, which waits for the other threads with
// TellUntil, as soon as it is queued. On the thread that made the relay,
// every event goes straight through.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "records/job_events.h"

namespace mobconv {

class RelayedEvents final : public JobEvents {
  public:
    // Relays to `sink` on the thread that makes it.
    explicit RelayedEvents(JobEvents& sink) : sink_(sink), owner_(std::this_thread::get_id()) {}
    RelayedEvents(const RelayedEvents&) = delete;
    RelayedEvents& operator=(const RelayedEvents&) = delete;
    ~RelayedEvents() = default;

    void WaitingForFolder(const std::string& folder) override;
    void StillWaitingForFolder() override;
    void FolderWaitOver() override;
    void NoFolderLock(const std::string& folder, platform::NoLockReason reason,
                      const std::string& systemText) override;
    void WaitingForFile(const std::string& path) override;
    void InputRead(const EncodingNotice& notice) override;
    // A job tells its counts itself, on its own thread, after its threads
    // have ended.
    void NameListCounted(const NameListCounts& counts) override;
    void ConvertCounted(const ConvertCounts& counts) override;
    void SurveyCounted(const SurveyCounts& counts) override;

    // On the owner's thread: tells what the other threads queue, as it is
    // queued, until `done()` holds, which a thread that makes it hold
    // follows with Wake(); then what is still queued. The first failure of
    // the sink is raised once `done()` holds.
    void TellUntil(const std::function<bool()>& done);
    void Wake();
    // On the owner's thread: tells what is queued.
    void TellQueued();
    // Makes the calling thread the owner, before other threads tell (the
    // thread that runs the work may not be the one that opened the file).
    void Own() {
        TellQueued();
        owner_ = std::this_thread::get_id();
    }

  private:
    // Tells `event` at once on the owner's thread, after what is queued, or
    // queues it on another.
    void Relay(std::function<void(JobEvents&)> event);

    JobEvents& sink_;
    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void(JobEvents&)>> queue_;
};

}  // namespace mobconv
