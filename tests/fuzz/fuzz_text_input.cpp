// The reading of inputs as code page 932 text: the judge gives the same
// verdict (and the same change of encoding) however a text is cut into
// pieces; a UTF-8 or UTF-16 text converts to no more bytes than it had, the
// same in pieces as whole, or fails with the core's failure; and the whole-file
// reader and the piecewise one, in pieces of a size the input chooses, give
// the same text or the same failure.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "records/errors.h"
#include "records/input_encoding.h"
#include "records/text/line_split.h"
#include "records/text_input.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/told_events.h"

namespace {

// One file per process, in memory where the machine offers it.
const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/mobconv-fuzz-text-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        FUZZ_CHECK(fd >= 0);
        ::close(fd);
        return pattern;
    }();
    return path;
}

struct Reading {
    std::string text;
    std::string failure;  // the message, when it failed
    std::vector<std::string> told;
};

// `read` given a sink of its own.
template <class Read>
Reading Catching(Read&& read) {
    Reading reading;
    try {
        mobconv::test::ToldEvents events;
        reading.text = read(events);
        reading.told = events.told;
    } catch (const mobconv::EFOpenError& failure) {
        reading.failure = failure.Message();
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the cut and the piece size; the rest is the file.
    const std::size_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view text = bytes.substr(0, mobconv::text::TextLength(bytes));

    mobconv::EncodingJudge whole;
    whole.Add(text);
    const std::size_t cut = choice % (text.size() + 1);
    mobconv::EncodingJudge pieces;
    pieces.Add(text.substr(0, cut));
    pieces.Add(text.substr(cut));
    whole.Finish();
    pieces.Finish();
    FUZZ_CHECK(whole.IsUtf8() == pieces.IsUtf8());
    FUZZ_CHECK(whole.CertainlyCp932() == pieces.CertainlyCp932());
    FUZZ_CHECK(whole.Changed() == pieces.Changed());
    FUZZ_CHECK(!whole.Changed() || whole.ChangeOffset() == pieces.ChangeOffset());
    FUZZ_CHECK(whole.ValidAsBoth() == pieces.ValidAsBoth());
    FUZZ_CHECK(whole.FirstNonAsciiLine() == pieces.FirstNonAsciiLine());

    // The same bytes as UTF-16 of either order, in one piece and in two: no
    // more bytes out than in, and the same text or the same failure.
    for (const auto encoding :
         {mobconv::InputEncoding::kUtf16Le, mobconv::InputEncoding::kUtf16Be}) {
        std::string once(bytes);
        std::string onceFailure;
        std::size_t onceSize = 0;
        try {
            mobconv::InputConverter converter(encoding, "fuzz.txt", true);
            const mobconv::InputConverter::Step step =
                converter.Convert(once.data(), once.size(), once.data(), true);
            FUZZ_CHECK(step.written <= step.read);
            onceSize = step.written;
        } catch (const mobconv::EFOpenError& e) {
            onceFailure = e.Message();
        }
        std::string twice;
        std::string twiceFailure;
        try {
            mobconv::InputConverter converter(encoding, "fuzz.txt", true);
            std::string first(bytes.substr(0, cut & ~std::size_t{1}));
            const mobconv::InputConverter::Step step =
                converter.Convert(first.data(), first.size(), first.data(), false);
            twice.assign(first, 0, step.written);
            if (!converter.Ended()) {
                std::string rest(bytes.substr(step.read));
                const mobconv::InputConverter::Step last =
                    converter.Convert(rest.data(), rest.size(), rest.data(), true);
                twice.append(rest, 0, last.written);
            }
        } catch (const mobconv::EFOpenError& e) {
            twiceFailure = e.Message();
        }
        FUZZ_CHECK(onceFailure == twiceFailure);
        if (onceFailure.empty()) FUZZ_CHECK(twice == once.substr(0, onceSize));
    }

    std::string converted(text);
    try {
        mobconv::InputConverter converter(mobconv::InputEncoding::kUtf8, "fuzz.txt", true);
        const mobconv::InputConverter::Step step =
            converter.Convert(converted.data(), converted.size(), converted.data(), true);
        FUZZ_CHECK(step.read == converted.size());
        FUZZ_CHECK(step.written <= step.read);
    } catch (const mobconv::EFOpenError&) {
    }

    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(out.good());
    }
    const Reading read = Catching([&](mobconv::JobEvents& events) {
        const mobconv::fs::FileText file = mobconv::ReadInputText(ScratchFile(), events);
        return std::string(file.bytes.data(), file.size);
    });
    const std::size_t piece = 1 + choice % 17;
    const Reading inPieces = Catching([&](mobconv::JobEvents& events) {
        mobconv::InputText input(ScratchFile(), events);
        std::string all;
        std::string buffer(piece, '\0');
        for (std::size_t got; (got = input.Read(buffer.data(), piece)) != 0;) {
            all.append(buffer, 0, got);
        }
        return all.substr(0, mobconv::text::TextLength(all));
    });
    FUZZ_CHECK(read.failure == inPieces.failure);
    FUZZ_CHECK(read.text == inPieces.text);
    FUZZ_CHECK(read.told == inPieces.told);
    return 0;
}
