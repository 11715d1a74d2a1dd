// The indexed line list against the literal reference: a sequence of
// operations read from the input, run on both, must give the same results
// and leave the same lines after every step.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/errors.h"
#include "records/line_list.h"
#include "tests/differential/reference_line_list.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using mobconv::TLineList;
using mobconv::reference::ReferenceLineList;

// Names and lines are drawn from a small pool, often with ASCII letters in
// another case, so that lookups hit and duplicates are common.
class Texts {
  public:
    explicit Texts(FuzzedDataProvider& provider) : provider_(provider) {}

    // A fresh text joins the pool as drawn. A reused one is returned as a copy, so a change of
    // case never alters the pooled spelling.
    std::string Next() {
        if (!pool_.empty() && provider_.ConsumeBool()) {
            // The range includes both ends, hence size() - 1. The empty test above keeps that from
            // wrapping round on the first call.
            std::string text =
                pool_[provider_.ConsumeIntegralInRange<std::size_t>(0, pool_.size() - 1)];
            if (provider_.ConsumeBool()) {
                for (char& c : text) {
                    if (c >= 'a' && c <= 'z') {
                        c = static_cast<char>(c - 'a' + 'A');
                    } else if (c >= 'A' && c <= 'Z') {
                        c = static_cast<char>(c - 'A' + 'a');
                    }
                }
            }
            return text;
        }
        std::string text = provider_.ConsumeRandomLengthString(24);
        pool_.push_back(text);
        return text;
    }

  private:
    // Shared with the caller, so texts and operation choices come from one input in the order they
    // are drawn.
    FuzzedDataProvider& provider_;
    std::vector<std::string> pool_;
};

// The counts must agree first: the loop runs to the count of the fast list, and value() throws
// where the reference has no line.
void CheckSameLines(const TLineList& fast, const ReferenceLineList& reference) {
    FUZZ_CHECK(fast.LineCount() == reference.LineCount());
    for (std::int32_t i = 0; i < fast.LineCount(); ++i) {
        FUZZ_CHECK(fast.LineAt(i) == reference.LineAt(i).value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    Texts texts(provider);
    TLineList fast;
    ReferenceLineList reference;
    int steps = 0;
    // The cap bounds the work on a long input. Each step compares line counts; the full texts are
    // compared once, after the loop.
    while (provider.remaining_bytes() > 0 && steps++ < 200) {
        // Of the eleven values, 1 and 2 both store, so a store is twice as likely as any other
        // operation; 10 alone reaches the default.
        switch (provider.ConsumeIntegralInRange(0, 10)) {
            case 0: {
                const std::string text = texts.Next();
                FUZZ_CHECK(fast.AppendLine(text) == reference.AppendLine(text));
                break;
            }
            case 1:
            case 2: {
                const std::string name = texts.Next();
                const std::string value = provider.ConsumeBool() ? std::string() : texts.Next();
                fast.StoreValue(name, value);
                reference.StoreValue(name, value);
                break;
            }
            case 3: {
                const std::string name = texts.Next();
                FUZZ_CHECK(fast.LookupValue(name) == reference.LookupValue(name));
                break;
            }
            case 4: {
                const std::string text = texts.Next();
                FUZZ_CHECK(fast.FindLine(text) == reference.FindLine(text));
                break;
            }
            case 5: {
                // Reaches two places beyond either end: with 3 lines the index runs from -2 to 4,
                // and only 0 to 2 are valid.
                const auto index =
                    provider.ConsumeIntegralInRange<std::int32_t>(-2, reference.LineCount() + 1);
                const auto expected = reference.LineAt(index);
                // The two lists report a bad index differently, the reference by an empty optional
                // and the fast list by throwing. Any other exception type escapes and ends the
                // run.
                try {
                    const std::string line = fast.LineAt(index);
                    FUZZ_CHECK(expected.has_value() && line == *expected);
                } catch (const mobconv::EStringListError&) {
                    FUZZ_CHECK(!expected.has_value());
                }
                break;
            }
            case 6: {
                // Drawn straight from the input, not from the pool, so these texts are longer and
                // are not reused later.
                const std::string text = provider.ConsumeRandomLengthString(200);
                fast.SplitLines(text);
                reference.SplitLines(text);
                break;
            }
            case 7: {
                const std::string text = provider.ConsumeRandomLengthString(200);
                fast.SplitRecord(text);
                reference.SplitRecord(text);
                break;
            }
            case 8:
                FUZZ_CHECK(fast.JoinLines() == reference.JoinLines());
                break;
            case 9:
                FUZZ_CHECK(fast.JoinRecord() == reference.JoinRecord());
                break;
            default: {
                // A copy must be as good as the original.
                const TLineList copy(fast);
                // Construction and assignment are both exercised. Later steps run on the copied
                // list while the reference stays as it was, so anything lost in copying shows up
                // as a difference.
                fast = copy;
                break;
            }
        }
        FUZZ_CHECK(fast.LineCount() == reference.LineCount());
    }
    CheckSameLines(fast, reference);
    return 0;
}
