/*
 * Brings a job's events from its threads to one sink. Most go through Relay, which tells them at
 * once on the owner's thread and queues them from another; TellUntil empties that queue and sleeps
 * on queued_ until a new event or Wake() rouses it. The mutex guards the queue and is not held
 * while the sink runs.
 */
#include "records/relayed_events.h"

#include <exception>
#include <utility>

#include "records/text_input.h"

namespace mobconv {

void RelayedEvents::WaitingForFolder(const std::string& folder) {
    // Captured by value: a queued event may be told after the caller's string is gone.
    Relay([folder](JobEvents& sink) { sink.WaitingForFolder(folder); });
}

void RelayedEvents::StillWaitingForFolder() {
    Relay([](JobEvents& sink) { sink.StillWaitingForFolder(); });
}

void RelayedEvents::FolderWaitOver() {
    Relay([](JobEvents& sink) { sink.FolderWaitOver(); });
}

void RelayedEvents::NoFolderLock(const std::string& folder, platform::NoLockReason reason,
                                 const std::string& systemText) {
    Relay([folder, reason, systemText](JobEvents& sink) {
        sink.NoFolderLock(folder, reason, systemText);
    });
}

void RelayedEvents::WaitingForFile(const std::string& path) {
    Relay([path](JobEvents& sink) { sink.WaitingForFile(path); });
}

void RelayedEvents::InputRead(const EncodingNotice& notice) {
    Relay([notice](JobEvents& sink) { sink.InputRead(notice); });
}

// The counts skip Relay: they reach the sink on the calling thread, without first telling what is
// queued.
void RelayedEvents::NameListCounted(const NameListCounts& counts) { sink_.NameListCounted(counts); }
void RelayedEvents::ConvertCounted(const ConvertCounts& counts) { sink_.ConvertCounted(counts); }
void RelayedEvents::SurveyCounted(const SurveyCounts& counts) { sink_.SurveyCounted(counts); }

void RelayedEvents::Relay(std::function<void(JobEvents&)> event) {
    if (std::this_thread::get_id() == owner_) {
        // Keeps the order of events; if the sink throws on a queued one, this event is not told.
        TellQueued();
        event(sink_);
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        queue_.push_back(std::move(event));
    }
    queued_.notify_all();
}

void RelayedEvents::TellUntil(const std::function<bool()>& done) {
    std::exception_ptr failure;
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        while (!queue_.empty()) {
            const std::function<void(JobEvents&)> event = std::move(queue_.front());
            queue_.pop_front();
            // Told without the lock, so that a thread that queues meanwhile
            // does not wait for the sink.
            hold.unlock();
            try {
                event(sink_);
            } catch (...) {
                // Later failures are dropped, and the loop goes on so that the owner does not
                // leave while done() is still false.
                if (!failure) failure = std::current_exception();
            }
            hold.lock();
        }
        // Tested with the mutex held and the queue empty, so done() must not call Relay or Wake,
        // which lock the same mutex.
        if (done()) break;
        queued_.wait(hold);
    }
    hold.unlock();
    if (failure) std::rethrow_exception(failure);
}

void RelayedEvents::Wake() {
    // Taken, so that the owner is either before its test of done() or
    // waiting: the notification is not lost between the two.
    { const std::lock_guard<std::mutex> hold(mutex_); }
    queued_.notify_all();
}

void RelayedEvents::TellQueued() {
    // Holds at once, so the queue is emptied without ever sleeping.
    TellUntil([] { return true; });
}

}  // namespace mobconv
