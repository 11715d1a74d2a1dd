// The command line's failures in its own words, one language at a time: each
// case runs in Japanese and in English, and the expected sentences of both
// stand side by side here, independently of the program's catalogue. "@" is
// the scratch folder's full path; "%reason%" the system's English text for
// the case's failure (it differs between systems and wine), which Japanese
// never shows: under Japanese the common failures have our own words.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/failure_text.h"
#include "cli/language.h"
#include "records/errors.h"
#include "records/platform/system_error.h"
#include "tests/cli/languages.h"
#include "tests/cli/program.h"
#include "tests/support/platform.h"

namespace mobconv::test {
namespace {

struct FailureTextCase {
    const char* name;
    Files before;
    std::vector<std::string> args;
    std::string japanese;
    std::string english;
    std::optional<SystemFailure> reason = std::nullopt;  // what %reason% stands for
    unsigned long fileSizeLimit = 0;                     // POSIX only
};

void PrintTo(const FailureTextCase& c, std::ostream* os) { *os << c.name; }

const std::string kSource = "1,ALPHA,A\r\n";
// Where the terminal cannot show a character that code page 932 lacks (a
// pipe on Windows), one "?" stands for it, though it takes two UTF-16 units.
const std::string kHokke = kOnWindows ? "?" : "\xF0\xA9\xB8\xBD";  // 𩸽, U+29E3D

std::vector<FailureTextCase> FailureTextCases() {
    return {
        {"missing_file",
         {},
         {"names", "nofile.txt"},
         "mobconv-cli: \"@/nofile.txt\" を開けません (ファイルが見つかりません)\n",
         "mobconv-cli: cannot open \"@/nofile.txt\": %reason%\n",
         SystemFailure::MissingFile},
        {"folder_for_a_file",
         {{"sub/keep", ""}},
         {"names", "sub"},
         "mobconv-cli: \"@/sub\" はフォルダです。ファイルを指定してください\n",
         "mobconv-cli: \"@/sub\" is a folder; name a file instead\n"},
        {"survey_folder_missing",
         {{"stat.txt", kSource}},
         {"survey", "stat.txt", "nowhere"},
         "mobconv-cli: フォルダ \"@/nowhere\" が見つかりません\n",
         "mobconv-cli: the folder \"@/nowhere\" does not exist\n"},
        // The outermost missing folder is the one to make.
        {"source_folders_missing",
         {},
         {"names", "no/such/src.txt"},
         "mobconv-cli: フォルダ \"@/no\" が見つかりません\n",
         "mobconv-cli: the folder \"@/no\" does not exist\n"},
        {"survey_folder_is_a_file",
         {{"stat.txt", kSource}},
         {"survey", "stat.txt", "stat.txt"},
         "mobconv-cli: \"@/stat.txt\" はファイルです。フォルダを指定してください\n",
         "mobconv-cli: \"@/stat.txt\" is a file, not a folder\n"},
        {"dir_names_a_file",
         {{"src.txt", kSource}},
         {"names", "src.txt", "--dir", "src.txt"},
         "mobconv-cli: --dir の \"@/src.txt\" はファイルです。入出力ファイルを置くフォルダを指定"
         "してください\n",
         "mobconv-cli: --dir \"@/src.txt\" names a file; name the folder for the input and "
         "output files\n"},
        {"output_taken_by_a_folder",
         {{"src.txt", kSource}, {"mob_jp.txt/keep", ""}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/mob_jp.txt\" を作成できません (同じ名前のフォルダがあります)\n",
         "mobconv-cli: cannot create \"@/mob_jp.txt\": a folder of that name is in the way\n"},
        {"record_too_short",
         {{"src.txt", "1,ALPHA\r\n"}},
         {"names", "src.txt"},
         "mobconv-cli: リストのインデックスが範囲を超えています (2)\n",
         "mobconv-cli: list index out of range (2)\n"},
        // Inputs that could not be read as their encoding: the line, and what
        // stood there.
        {"character_outside_code_page",
         {{"src.txt", "1,ALPHA,名前\r\n2,BETA,\xF0\xA9\xB8\xBD\r\n"}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" の 2 行目の文字 「" + kHokke +
             "」 (U+29E3D) はコードページ 932 にありません\n",
         "mobconv-cli: \"@/src.txt\", line 2: the character \"" + kHokke +
             "\" (U+29E3D) is not in code page 932\n"},
        {"marked_utf8_then_other_bytes",
         {{"src.txt",
           "\xEF\xBB\xBF"
           "1,ALPHA,A\r\n2,BETA,\x96\xBC\r\n"}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" の 2 行目のバイト 0x96 は UTF-8 として読めません\n",
         "mobconv-cli: \"@/src.txt\", line 2: cannot read 0x96 as UTF-8\n"},
        {"utf16le_lone_surrogate",
         {{"src.txt", std::string("\xFF\xFE"
                                  "1\0,\0A\0,\0B\0\r\0\n\0\x00\xDC",
                                  18)}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" の 2 行目のバイト 0x00 0xDC は UTF-16 (リトルエンディアン) "
         "として読めません\n",
         "mobconv-cli: \"@/src.txt\", line 2: cannot read 0x00 0xDC as UTF-16 (little-endian)\n"},
        {"utf16be_lone_surrogate",
         {{"src.txt", std::string("\xFE\xFF"
                                  "\0"
                                  "1\0,\0A\0,\0B\0\r\0\n\xDC\x00",
                                  18)}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" の 2 行目のバイト 0xDC 0x00 は UTF-16 (ビッグエンディアン) "
         "として読めません\n",
         "mobconv-cli: \"@/src.txt\", line 2: cannot read 0xDC 0x00 as UTF-16 (big-endian)\n"},
        {"utf8_then_code_page_932",
         {{"src.txt", "1,ALPHA,名前\r\n2,BETA,\x96\xBC\r\n"}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" は 2 行目で文字コードが UTF-8 からコードページ 932 に変わって"
         "います。ファイル全体を一つの文字コードにそろえてください\n",
         "mobconv-cli: \"@/src.txt\" changes from UTF-8 to code page 932 at line 2; make the whole "
         "file one encoding\n"},
        {"code_page_932_then_utf8",
         {{"src.txt", "1,ALPHA,\x96\xBC\r\n2,BETA,名前\r\n"}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" は 2 行目で文字コードがコードページ 932 から UTF-8 に変わって"
         "います。ファイル全体を一つの文字コードにそろえてください\n",
         "mobconv-cli: \"@/src.txt\" changes from code page 932 to UTF-8 at line 2; make the whole "
         "file one encoding\n"},
        {"utf16_without_mark",
         {{"src.txt", std::string("1\0,\0A\0L\0P\0H\0A\0,\0A\0\r\0\n\0"
                                  "2\0,\0B\0E\0T\0A\0,\0B\0\r\0\n\0",
                                  42)}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/src.txt\" は UTF-16 のようですが、バイト順マーク (BOM) がありません。"
         "UTF-8 かコードページ 932 で保存し直してください (メモ帳では「名前を付けて保存」の「エンコ"
         "ード」で「UTF-8」か「ANSI」を選びます)\n",
         "mobconv-cli: \"@/src.txt\" looks like UTF-16 but has no byte-order mark; save it again "
         "as UTF-8 or code page 932 (in Notepad: Save As, then Encoding: UTF-8 or ANSI)\n"},
        {"write_failed",
         {{"src.txt", kSource}},
         {"names", "src.txt"},
         "mobconv-cli: \"@/mob_jp.txt\" に書き込めません (ファイルが大きすぎます)\n",
         "mobconv-cli: cannot write \"@/mob_jp.txt\": File too large\n",
         std::nullopt,
         4},
    };
}

std::string Replace(std::string text, std::string_view placeholder, const std::string& by) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, placeholder.size(), by);
    }
    return text;
}

class FailureTextTest : public ::testing::TestWithParam<std::tuple<Language, FailureTextCase>> {};

TEST_P(FailureTextTest, TellsTheFailureInTheUsersLanguage) {
    const auto& [language, c] = GetParam();
    if (c.fileSizeLimit != 0 && kOnWindows) GTEST_SKIP() << "Windows has no file-size limit";
    ScratchDir scratch;
    for (const auto& [name, bytes] : c.before) scratch.Write(name, bytes);
    RunOptions options;
    options.locale = language.locale;
    options.fileSizeLimit = c.fileSizeLimit;

    const RunResult run = RunCli(c.args, scratch.Path(), options);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string expected = ShownPath(language.japanese ? c.japanese : c.english);
    expected = Replace(expected, "@", scratch.Path());
    if (c.reason) expected = Replace(expected, "%reason%", EnglishSystemText(*c.reason));
    EXPECT_EQ(run.err, expected);
}

std::string FailureTextName(
    const ::testing::TestParamInfo<std::tuple<Language, FailureTextCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Cli, FailureTextTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(FailureTextCases())),
                         FailureTextName);

// The reasons and the hint that a child process cannot be made to meet (a
// folder that root may always write), worded from the failure's data.
struct ReasonCase {
    const char* name;
    FileFailureKind kind;
    platform::SystemError error;
    std::string japanese;
    std::string english;  // empty: the system's English text, asked at run time
    std::string japaneseHint;
    std::string englishHint;
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

std::vector<ReasonCase> ReasonCases() {
    return {
        {"create_access_denied", FileFailureKind::kCreate, platform::SystemError::AccessDenied(),
         "\"out/mob_jp.txt\" を作成できません (アクセスが拒否されました)", "",
         "ヒント: フォルダ \"out\" に書き込めないときは、書き込めるフォルダを --dir で指定して"
         "ください",
         "hint: if the folder \"out\" cannot be written, name one that can with --dir"},
        {"open_out_of_memory", FileFailureKind::kOpen, platform::SystemError::OutOfMemory(),
         "\"out/mob_jp.txt\" を開けません (メモリが足りません)", "", "", ""},
        {"open_not_a_regular_file", FileFailureKind::kOpen, platform::SystemError::NotRegularFile(),
         "\"out/mob_jp.txt\" を開けません (通常のファイルではありません)",
         "cannot open \"out/mob_jp.txt\": Not a regular file", "", ""},
        // An overwrite in place that failed part way: what became of the old
        // bytes is said, and where they are kept when they could not go back.
        {"overwrite_undone", FileFailureKind::kOverwriteUndone,
         platform::SystemError::OutOfMemory(),
         "\"out/mob_jp.txt\" の上書きが途中で失敗したため、元の内容に戻しました "
         "(メモリが足りません)",
         "", "", ""},
        {"overwrite_left", FileFailureKind::kOverwriteLeft, platform::SystemError::OutOfMemory(),
         "\"out/mob_jp.txt\" の上書きが途中で失敗し、元の内容にも戻せませんでした (メモリが足り"
         "ません)。元の内容は \"out/kept.txt\" に残してあります",
         "", "", ""},
    };
}

class ReasonTest : public ::testing::TestWithParam<std::tuple<Language, ReasonCase>> {
  protected:
    void TearDown() override { cli::UseLanguage(cli::Language::English); }
};

TEST_P(ReasonTest, WordsTheFailuresDataInOneLanguage) {
    const auto& [language, c] = GetParam();
    cli::UseLanguage(language.japanese ? cli::Language::Japanese : cli::Language::English);
    FileFailureDetail detail;
    // A relative path in a folder that does not exist here either way:
    // only the kind and the reason decide.
    detail.path = ShownPath("out/mob_jp.txt");
    detail.kind = c.kind;
    detail.kept = ShownPath("out/kept.txt");
    detail.reason = c.error.kind == platform::SystemError::Kind::kNotRegularFile
                        ? FailureReason{FailureReason::Kind::kNotRegularFile}
                        : FailureReason::OfCode(c.error.code);
    std::string expected = language.japanese ? c.japanese : c.english;
    if (expected.empty()) {
        std::string reason = platform::SystemErrorTextInEnglish(c.error.code);
        while (!reason.empty() &&
               (static_cast<unsigned char>(reason.back()) <= 0x20 || reason.back() == '.')) {
            reason.pop_back();
        }
        const std::string shown = "\"" + ShownPath("out/mob_jp.txt") + "\"";
        switch (c.kind) {
            case FileFailureKind::kOverwriteUndone:
                expected = "the overwrite of " + shown +
                           " failed part way, and its old contents were written back: " + reason;
                break;
            case FileFailureKind::kOverwriteLeft:
                expected =
                    "the overwrite of " + shown +
                    " failed part way, and its old contents could not be written back: " + reason +
                    "; they are kept in \"" + ShownPath("out/kept.txt") + "\"";
                break;
            default:
                expected = std::string(c.kind == FileFailureKind::kCreate ? "cannot create"
                                                                          : "cannot open") +
                           " " + shown + ": " + reason;
        }
    }
    // The path is shown in full; compare from the relative part on.
    const std::string text = cli::FileFailureText(detail);
    const std::string full = FullPathOf("out/mob_jp.txt");
    EXPECT_EQ(Replace(Replace(text, full, ShownPath("out/mob_jp.txt")), FullPathOf("out/kept.txt"),
                      ShownPath("out/kept.txt")),
              ShownPath(expected));
    const std::string hint = cli::FileFailureHint(detail);
    EXPECT_EQ(Replace(hint, FullPathOf("out"), "out"),
              ShownPath(language.japanese ? c.japaneseHint : c.englishHint));
}

std::string ReasonName(const ::testing::TestParamInfo<std::tuple<Language, ReasonCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Cli, ReasonTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::ValuesIn(ReasonCases())),
                         ReasonName);

}  // namespace
}  // namespace mobconv::test
