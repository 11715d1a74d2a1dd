#include "jobs/stat_converter.h"

#include <optional>

#include "jobs/deferred_save.h"
#include "jobs/job_folder.h"
#include "jobs/pipelined_lookups.h"
#include "jobs/stat_record.h"
#include "records/core_texts.h"
#include "records/line_list.h"
#include "records/line_reader.h"
#include "records/list/byte_search.h"

namespace mobconv {
namespace {

// A text between double quotes, as the outputs give a name, piece by piece
// to `write`: straight into the converted file, with no copy between.
template <class Write>
void WriteQuoted(std::string_view text, Write&& write) {
    constexpr std::string_view kQuoteMark = "\"";
    write(kQuoteMark);
    write(text);
    write(kQuoteMark);
}

// ReplaceAll's one rule, for any output: `text(piece)` for the pieces of the
// source between the occurrences of the pattern, `replacement()` for each
// occurrence, in order.
template <class Text, class Replacement>
void ReplaceEach(std::string_view source, std::string_view pattern, Text&& text,
                 Replacement&& replacement) {
    if (pattern.empty()) {
        text(source);
        return;
    }
    std::size_t from = 0;
    for (std::size_t at = list::FindBytes(source, pattern); at != std::string_view::npos;
         at = list::FindBytes(source, pattern, from)) {
        text(source.substr(from, at - from));
        replacement();
        from = at + pattern.size();
    }
    text(source.substr(from));
}

void AppendHeading(TLineList& lines, std::string_view fileName) {
    std::string head(texts::kHeadPrefix);
    head += fileName;
    head += texts::kHeadSuffix;
    lines.AppendLine(texts::kSlashLine);
    lines.AppendLine(head);
    lines.AppendLine(texts::kSlashLine);
}

}  // namespace

std::string ReplaceAll(std::string_view source, std::string_view pattern,
                       std::string_view replacement) {
    std::string result;
    ReplaceEach(
        source, pattern, [&](std::string_view piece) { result += piece; },
        [&] { result += replacement; });
    return result;
}

std::string ConvertStatDb(const std::string& statDbPath, const std::string& appDir,
                          ConvertCounts* counts) {
    // Held before mob_jp.txt is read, so that its name list and both outputs
    // belong to one run.
    const JobFolder folder(appDir, {texts::kConvertedFile, texts::kErrorFile});
    // The stat database is read line by line, after it is opened and before
    // mob_jp.txt is: a missing database is still the first failure.
    LineReader input(statDbPath);
    TLineList names;
    TLineList errors;
    names.LoadLines(appDir + std::string(texts::kNameListFile));
    AppendHeading(errors, texts::kStatDbName);
    // The converted lines go to their file as they are made, which keeps a
    // large database out of memory; the file replaces the old one only at
    // the end, after every record was converted.
    DeferredSave converted(appDir + std::string(texts::kConvertedFile));

    ConvertCounts done;
    auto lines = PipelinedLookups<StatRecord>(
        input, names, LookAhead::NameLineAndText,
        [](StatRecord& stat, std::string_view line) -> std::optional<std::string_view> {
            stat.Read(line);
            if (stat.Count() > 1) return stat.Field(1);
            return std::nullopt;
        });
    while (const auto* line = lines.Next()) {
        const StatRecord& stat = line->record;
        const std::string_view name = stat.Field(1);
        // Every record uses up its name's entry, whatever the lookup found.
        const std::string value = names.TakeValue(name, line->hash);
        const std::string_view english = stat.Field(2);
        // The line is ReplaceAll(flat, english, the quoted name), written
        // straight into the output.
        const std::string_view replacement = value.empty() ? english : std::string_view(value);
        const auto write = [&](std::string_view piece) { converted.Write(piece); };
        ReplaceEach(stat.Flat(), english, write, [&] { WriteQuoted(replacement, write); });
        converted.EndLine();
        if (!value.empty()) {
            ++done.converted;
        } else {
            std::string entry(stat.Field(0));
            entry += ',';
            entry += name;
            entry += ',';
            WriteQuoted(english, [&](std::string_view piece) { entry += piece; });
            errors.AppendLine(entry);
            ++done.notConverted;
        }
    }

    errors.AppendLine("");
    AppendHeading(errors, texts::kNameListFile);
    const std::int32_t left = names.LineCount();
    for (std::int32_t i = 0; i < left; ++i) errors.AppendLine(names.LineAt(i));

    converted.Commit();
    errors.SaveLines(appDir + std::string(texts::kErrorFile));
    done.namesUnused = left;
    if (counts) *counts = done;
    return std::string(texts::kConvertDone);
}

}  // namespace mobconv
