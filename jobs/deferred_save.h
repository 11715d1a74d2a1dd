// A file that a job writes line by line while it works but that replaces its
// old version only when the job commits it at the end. A failure to create or
// write the file is kept and raised by Commit(), the step at which saving the
// whole text at once would have raised it; so the job fails for the same
// reason at the same step, and nothing is touched before that step.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "records/errors.h"
#include "records/file_system.h"

namespace mobconv {

class DeferredSave {
  public:
    // A wait for a held file is told to `events`, which outlives the save.
    DeferredSave(const std::string& path, platform::WaitEvents& events);

    // Writes the line and CR LF.
    void WriteLine(std::string_view line);
    // The same for a line written in pieces: its bytes, then its end.
    void Write(std::string_view bytes) {
        if (!file_) return;
        try {
            file_->Write(bytes);
        } catch (const Exception&) {
            Keep(std::current_exception());
        }
    }
    void EndLine() { Write("\r\n"); }
    void Commit();

  private:
    void Keep(std::exception_ptr failure);

    std::optional<fs::FileReplacer> file_;
    std::exception_ptr failure_;
};

}  // namespace mobconv
