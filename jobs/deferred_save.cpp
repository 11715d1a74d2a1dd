/*
 * A kept failure and an open file_ exclude each other: Keep() empties file_, which makes later
 * writes return at once.
 */
#include "jobs/deferred_save.h"

#include "records/errors.h"

namespace mobconv {

DeferredSave::DeferredSave(const std::string& path, platform::WaitEvents& events) {
    try {
        file_.emplace(path, events);
    } catch (const Exception&) {
        Keep(std::current_exception());
    }
}

void DeferredSave::Keep(std::exception_ptr failure) {
    failure_ = std::move(failure);
    file_.reset();  // removes the temporary file
}

void DeferredSave::WriteLine(std::string_view line) {
    Write(line);
    EndLine();
}

void DeferredSave::Commit() {
    // Must come first, since file_ is empty once a failure is kept.
    if (failure_) std::rethrow_exception(failure_);
    file_->Commit();
    file_.reset();
}

}  // namespace mobconv
