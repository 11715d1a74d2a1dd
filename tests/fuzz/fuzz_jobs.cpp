// Each job end to end on files made from the input, in a folder of its own:
// a job either succeeds or throws one of the core's failures, and it never
// leaves a temporary file behind. Any other exception escapes to libFuzzer,
// which reports it as a crash.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/errors.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace stdfs = std::filesystem;

// One scratch folder per process, in memory where the machine offers it, so
// that the jobs' fsync calls cost nothing; emptied before every input.
class Scratch {
  public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = (tmp && *tmp) ? tmp : "/tmp";
        if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        std::string pattern = base + "/mobconv-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        root_ = pattern + "/";
    }
    ~Scratch() {
        std::error_code ec;
        stdfs::remove_all(root_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& Root() const { return root_; }
    void Reset() const {
        for (const auto& entry : stdfs::directory_iterator(root_)) stdfs::remove_all(entry.path());
        stdfs::create_directory(root_ + "app");
        stdfs::create_directory(root_ + "db");
    }

  private:
    std::string root_;
};

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    FUZZ_CHECK(out.good());
}

bool NoTemporaryFile(const std::string& folder) {
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        if (entry.path().filename().string().front() == '.') return false;
    }
    return true;
}

// Runs a job; the core's failures are an expected end.
template <typename Job>
bool Succeeds(Job job) {
    try {
        job();
        return true;
    } catch (const mobconv::Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    scratch.Reset();
    const std::string& root = scratch.Root();
    const std::string app = root + "app/";
    const std::string db = root + "db/";

    FuzzedDataProvider provider(data, size);
    const std::string stat = root + "stat.txt";
    Write(stat, provider.ConsumeRandomLengthString());
    const std::string nameList = provider.ConsumeRandomLengthString();
    for (const mobconv::SurveyedFile& file : mobconv::kSurveyedFiles) {
        Write(db + std::string(file.name), provider.ConsumeRandomLengthString());
    }
    const bool ownNameList = provider.ConsumeBool();
    const auto mode =
        provider.ConsumeBool() ? mobconv::ReportMode::Short : mobconv::ReportMode::Full;

    const bool named = Succeeds([&] { mobconv::MakeNameList(stat, app); });
    FUZZ_CHECK(NoTemporaryFile(app));
    FUZZ_CHECK(stdfs::exists(app + "mob_jp.txt") == named);
    // The converter reads the name list just built, or one from the input.
    if (ownNameList || !named) Write(app + "mob_jp.txt", nameList);

    const bool converted = Succeeds([&] { mobconv::ConvertStatDb(stat, app); });
    FUZZ_CHECK(NoTemporaryFile(app));
    FUZZ_CHECK(stdfs::exists(app + "mob_jp_stat_db.txt") == converted);
    FUZZ_CHECK(stdfs::exists(app + "Error.txt") == converted);

    const bool surveyed = Succeeds([&] { mobconv::RunSurvey(stat, db, app, mode); });
    FUZZ_CHECK(NoTemporaryFile(app));
    FUZZ_CHECK(stdfs::exists(app + "mobReport.txt") == surveyed);
    if (surveyed) FUZZ_CHECK(!stdfs::exists(app + "mob_jp_chk.txt"));
    return 0;
}
