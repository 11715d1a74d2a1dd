#include "records/job_events.h"

namespace mobconv {

void JobEvents::InputRead(const EncodingNotice&) {}
void JobEvents::NameListCounted(const NameListCounts&) {}
void JobEvents::ConvertCounted(const ConvertCounts&) {}
void JobEvents::SurveyCounted(const SurveyCounts&) {}

JobEvents& NoJobEvents() {
    // Holds no state: every call does nothing.
    class Silent final : public JobEvents {};
    static Silent silent;
    return silent;
}

}  // namespace mobconv
