// The window's rules that need no window: the title, the program folder, the
// folder field's separator, the boxes' texts, and the failure display
// through the dispatcher.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/form/box_text.h"
#include "app/form/failure_display.h"
#include "app/form/handlers.h"
#include "app/form/program_arguments.h"
#include "app/form/program_folder.h"
#include "app/form/title.h"
#include "fake_view.h"
#include "records/errors.h"
#include "records/file_system.h"
#include "tests/support/bytes.h"

namespace mobconv::form {
namespace {

struct TitleRow {
    const char* name;
    const char* executable;
    const char* title;
};

// The folder goes first, then everything from the first dot, and then the letters after the first
// are lowered. The order matters: in "/opt/a.b/Tool.tar.gz" a cut at the first dot of the whole
// path would stop inside the folder's name.
TEST(TitleRule, FromTheExecutablesName) {
    // The first character is kept whatever it is, so "7Zip" loses its capital Z and ".hidden"
    // leaves nothing. The multibyte literals are split before "Conv" because C is a hexadecimal
    // digit and would be read into the escape.
    const TitleRow rows[] = {
        {"bare name kept", "mobconv", "mobconv"},
        {"extension dropped", "MyTool.exe", "Mytool"},
        {"folder dropped", "/usr/local/bin/mobconv", "mobconv"},
        {"from the first dot", "/opt/a.b/Tool.tar.gz", "Tool"},
        {"capitals after the first lowered", "MOBCONV", "Mobconv"},
        {"first letter kept small", "mobConv", "mobconv"},
        {"first letter kept as it is", "mYtOOL.bin", "mytool"},
        {"raw code page 932 folder", "/opt/\x95\x5C/MyTool", "Mytool"},
        {"digit first", "7Zip", "7zip"},
        {"dot first", "/opt/.hidden", ""},
        {"folder only", "/opt/", ""},
        {"multibyte kept",
         "/opt/\xE8\xA1\xA8"
         "Conv",
         "\xE8\xA1\xA8"
         "conv"},
    };
    for (const TitleRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_BYTES(TitleFromExecutable(row.executable), row.title);
    }
}

struct AppDirRow {
    const char* name;
    const char* executable;  // "" when the system can't tell
    const char* appDir;      // "" when there is no program folder
};

// AppDir keeps the executable's folder as bytes, valid UTF-8 or not, and
// fails where there is none instead of leaving it empty.
TEST(ProgramFolder, AppDirOfTheExecutable) {
    const AppDirRow rows[] = {
        {"folder", "/opt/mobconv/mobconv", "/opt/mobconv/"},
        {"root", "/mobconv", "/"},
        {"raw code page 932 folder", "/opt/\x95\x5C/mobconv", "/opt/\x95\x5C/"},  // 表
        {"no folder part", "mobconv", ""},
        {"no path", "", ""},
    };
    for (const AppDirRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string derived;
        // CaughtFailure runs the function and returns the message of what it threw, or nothing, so
        // both outcomes of AppDirOf can be checked without a try block.
        const auto failure = CaughtFailure([&] { derived = AppDirOf(row.executable); });
        // An empty expected folder marks the rows that must fail: a bare "mobconv" has no slash to
        // cut at and fails just as the empty path does.
        if (*row.appDir == '\0') {
            // ASSERT and not EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(FailureBoxText(*failure), "プログラムのフォルダを取得できません.");
        } else {
            EXPECT_FALSE(failure.has_value());
            EXPECT_BYTES(derived, row.appDir);
        }
    }
}

// The jobs' guard against a program folder that was never set: an empty one throws the same
// message as AppDirOf.
TEST(ProgramFolder, KnownAppDirRefusesAnUnknownOne) {
    const auto failure = CaughtFailure([] { KnownAppDir(std::string()); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(FailureBoxText(*failure), "プログラムのフォルダを取得できません.");
    const std::string appDir = "/opt/\x95\x5C/";
    // The same address means that a known folder is passed through by reference, unchanged and not
    // copied.
    EXPECT_EQ(&KnownAppDir(appDir), &appDir);
}

struct ArgumentRow {
    const char* name;
    std::optional<std::string_view> argument;
    bool japanese;
    const char* firstLine;  // nullptr: no answer, the window opens
};

// --version and --help answer; everything else is left to the window, which
// takes no arguments.
TEST(ProgramArguments, VersionAndHelpAnswerAndNothingElse) {
    const ArgumentRow rows[] = {
        {"version", "--version", true, "mobconv 9.8.7"},
        {"help", "--help", false, "Usage: mobconv [--help | --version]"},
        {"help in Japanese", "--help", true, "使い方: mobconv [--help | --version]"},
        {"short help", "-h", false, "Usage: mobconv [--help | --version]"},
        {"no argument", std::nullopt, false, nullptr},
        {"a file", "mob.txt", false, nullptr},
        {"a Qt option", "-reverse", false, nullptr},
        {"a near miss", "--help=all", false, nullptr},
        {"empty", "", false, nullptr},
    };
    for (const ArgumentRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = ArgumentAnswer(row.argument, "9.8.7", row.japanese);
        if (row.firstLine == nullptr) {
            EXPECT_FALSE(answer.has_value());
            continue;
        }
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->substr(0, answer->find('\n')), row.firstLine);
        EXPECT_TRUE(answer->ends_with('\n'));
    }
}

struct SystemFolderRow {
    const char* name;
    const char* folder;
    bool ownedByAnotherUser;
    bool system;
};

// A folder of installed programs is one of the system's whoever runs the
// program, root too; the user's own folder is one only where it belongs to
// someone else.
TEST(ProgramFolder, WhichFoldersAreTheSystems) {
    const SystemFolderRow rows[] = {
        {"the system's programs", "/usr/bin/", false, true},
        {"the local programs", "/usr/local/bin/", false, true},
        {"the administrator's programs", "/usr/sbin/", false, true},
        {"a user's own programs", "/home/u/.local/bin/", false, true},
        {"without its separator", "/usr/bin", false, true},
        {"an unpacked archive", "/home/u/mobconv-0.2.0-Linux/", false, false},
        {"an archive unpacked in /opt by its user", "/opt/mobconv-0.2.0-Linux/", false, false},
        {"an archive that another user unpacked", "/opt/mobconv-0.2.0-Linux/", true, true},
        {"a name that ends in bin", "/home/u/cabin/", false, false},
        {"a name that starts with bin", "/home/u/bin.old/", false, false},
        {"a folder named bin above the program's", "/usr/bin/mobconv/", false, false},
        {"the root", "/", false, false},
    };
    for (const SystemFolderRow& row : rows) {
        SCOPED_TRACE(row.name);
        platform::FolderSite site;
        site.ownedByAnotherUser = row.ownedByAnotherUser;
        site.keepsUserData = true;
        EXPECT_EQ(IsSystemFolder(row.folder, site), row.system);
    }
}

// The window's folder: the user's own for a program in a folder of the
// system, where the system keeps one, and the program's own otherwise.
TEST(ProgramFolder, TheWindowsFolderFollowsWhoseTheProgramsIs) {
    const std::string separator(fs::kSeparator);
    platform::FolderSite installed;
    installed.keepsUserData = true;
    installed.userDataHome = "/home/u/.local/share";
    EXPECT_BYTES(WindowFolderFor("/usr/bin/", installed),
                 "/home/u/.local/share" + separator + "mobconv" + separator);
    EXPECT_BYTES(WindowFolderFor("/home/u/mobconv-0.2.0-Linux/", installed),
                 "/home/u/mobconv-0.2.0-Linux/");

    // A system that keeps no such folder (Windows) leaves the program's.
    platform::FolderSite noUserData = installed;
    noUserData.keepsUserData = false;
    noUserData.ownedByAnotherUser = true;
    EXPECT_BYTES(WindowFolderFor("/usr/bin/", noUserData), "/usr/bin/");

    // Without a home there is no folder to write into: never the system's.
    platform::FolderSite homeless = installed;
    homeless.userDataHome.clear();
    const auto failure = CaughtFailure([&] { WindowFolderFor("/usr/bin/", homeless); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(FailureBoxText(*failure), "プログラムのフォルダを取得できません.");
}

struct FolderTextRow {
    const char* name;
    const char* folder;
    const char* text;
};

// The path's ending is not looked at: "db/" becomes "db//" and an empty path becomes "/". The
// folder chooser's rows in the handlers' tests expect the same doubling for the root.
TEST(FolderFieldText, AppendsOneSeparatorWhateverThePathEndsWith) {
    const FolderTextRow rows[] = {
        {"folder", "/data/db", "/data/db/"},
        {"root", "/", "//"},
        {"already ending in one", "db/", "db//"},
        {"empty", "", "/"},
    };
    for (const FolderTextRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_BYTES(FolderFieldText(row.folder), row.text);
    }
}

// One character in code page 932 and in UTF-8.
struct Character {
    std::string cp932;
    std::string utf8;
};

// A text of `count` characters taken in turn from `characters`, from the
// `first`th on, in either encoding.
std::string Stream(const std::vector<Character>& characters, std::size_t first, std::size_t count,
                   std::string Character::*encoding) {
    std::string text;
    for (std::size_t i = first; i < first + count; ++i)
        text += characters[i % characters.size()].*encoding;
    return text;
}

struct BoxTextRow {
    const char* name;
    std::vector<Character> characters;  // taken in turn
    std::size_t length;                 // in characters
};

// A text of at most 1000 characters is shown whole; a longer one keeps its
// first 499 and its last 500 characters with "…" between them, whatever the
// width of the characters at the cuts; a double-byte character whose second
// byte is "\" (表) or a single-byte one's code stays whole.
TEST(BoxText, CutInTheMiddleBetweenCharacters) {
    const Character x{"x", "x"};
    const Character hyou{"\x95\x5C", "\xE8\xA1\xA8"};  // 表
    const std::vector<Character> mixed{
        {"a", "a"}, {"\x83\xB6", "\xCE\xA9"}, hyou, {"\xB1", "\xEF\xBD\xB1"}};  // a Ω 表 ｱ
    const BoxTextRow rows[] = {
        {"short", {x}, 12},
        {"empty", {x}, 0},
        {"exactly at the limit", {x}, 1000},
        {"one over the limit", {x}, 1001},
        {"double-byte characters over the limit", {hyou}, 1001},
        {"mixed widths, cut after the first", mixed, 5001},
        {"mixed widths, cut after the second", mixed, 5002},
        {"mixed widths, cut after the third", mixed, 5003},
        {"mixed widths, cut after the fourth", mixed, 5004},
        {"megabytes", mixed, 4000000},
    };
    for (const BoxTextRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto text = [&row](std::size_t first, std::size_t count, auto encoding) {
            return Stream(row.characters, first, count, encoding);
        };
        const std::string shown = BoxText(text(0, row.length, &Character::cp932));
        if (row.length <= 1000) {
            EXPECT_BYTES(shown, text(0, row.length, &Character::utf8));
        } else {
            EXPECT_BYTES(shown, text(0, 499, &Character::utf8) + "\xE2\x80\xA6" +  // …
                                    text(row.length - 500, 500, &Character::utf8));
        }
    }
}

// A run of more than 100 columns without a space, a line break, kana or
// kanji (places to break in both systems' boxes) gets the view's mark after
// its 100th column, another wide character counting two and never split; a
// message with spaces often enough, or a run of kanji, stays as it is.
TEST(BoxText, LongRunsGetTheViewsBreak) {
    const std::string hyou = "\xE8\xA1\xA8";  // 表, wide
    const std::string kana = "\xEF\xBD\xB1";  // ｱ, half-width
    const std::string omega = "\xCE\xA9";     // Ω, wide in code page 932
    auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += piece;
        return text;
    };
    const std::string x100(100, 'x');
    const std::string message =
        "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB \"/tmp/mob_drop_db.txt\". No such "
        "file or directory";
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } rows[] = {
        {"a message", message, message},
        {"100 letters", x100, x100},
        {"101 letters", x100 + "x", x100 + "|x"},
        {"310 letters", repeated(x100, 3) + std::string(10, 'x'),
         x100 + "|" + x100 + "|" + x100 + "|" + std::string(10, 'x')},
        {"a space resets the run", std::string(90, 'x') + " " + std::string(90, 'x'),
         std::string(90, 'x') + " " + std::string(90, 'x')},
        {"a line break resets the run", std::string(90, 'x') + "\n" + std::string(90, 'x'),
         std::string(90, 'x') + "\n" + std::string(90, 'x')},
        {"wide characters", repeated(hyou, 1000), repeated(hyou, 1000)},
        {"a kanji resets the run", std::string(90, 'x') + hyou + std::string(90, 'x'),
         std::string(90, 'x') + hyou + std::string(90, 'x')},
        {"full-width forms count two", repeated(omega, 51), repeated(omega, 50) + "|" + omega},
        {"a wide character is not split", "x" + repeated(omega, 50),
         "x" + repeated(omega, 49) + "|" + omega},
        {"half-width katakana count one", repeated(kana, 101), repeated(kana, 100) + "|" + kana},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_BYTES(row.shown, WithLineBreaks(row.text, "|"));
    }
}

// Names the failures that a table row can ask for, since a row can't hold exceptions of different
// types; Raise turns the name into the throw.
enum class Throw { Nothing, OpenError, ListError, EmptyMessage, OutOfMemory, Standard, Foreign };

void Raise(Throw what) {
    switch (what) {
        case Throw::Nothing:
            return;
        // The literal is broken after \x83 because the C that follows is a hexadecimal digit and
        // would lengthen the escape.
        case Throw::OpenError:
            // ファイル "x". y は開けません
            throw EFOpenError(
                "\x83t\x83@\x83"
                "C\x83\x8B \"x\". y \x82\xCD\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1");
        case Throw::ListError:
            throw EStringListError("index (2)");
        case Throw::EmptyMessage:
            throw EWriteError("");
        case Throw::OutOfMemory:
            // Its own text is left to the library; the tests expect a fixed Japanese message in
            // its place.
            throw std::bad_alloc();
        case Throw::Standard:
            throw std::runtime_error("disk on fire");
        case Throw::Foreign:
            // An int has no message and no base class in common with the others, so just a
            // catch-all handler can take it.
            throw 42;
    }
}

struct CaughtRow {
    const char* name;
    Throw thrown;
    bool failed;
    const char* message;  // code page 932
};

// Messages at this stage are code page 932 and carry no added dot; the dispatcher's test below
// covers the dot and the change to UTF-8.
TEST(CaughtFailure, GivesTheMessageThatTheUserSees) {
    const CaughtRow rows[] = {
        {"no failure", Throw::Nothing, false, ""},
        {"own failure keeps its message", Throw::ListError, true, "index (2)"},
        {"out of memory", Throw::OutOfMemory, true,  // メモリが不足しています
         "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95s\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7"},
        {"standard failure", Throw::Standard, true, "disk on fire"},
        {"foreign failure", Throw::Foreign, true,  // 不明なエラーが発生しました
         "\x95s\x96\xBE\x82\xC8\x83G\x83\x89\x81["
         "\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD"},
    };
    for (const CaughtRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto caught = CaughtFailure([&row] { Raise(row.thrown); });
        // Fatal on a mismatch, so that the message is compared just for rows that were meant to
        // fail.
        ASSERT_EQ(caught.has_value(), row.failed);
        if (caught) {
            EXPECT_BYTES(*caught, row.message);
        }
    }
}

struct BoxRow {
    const char* name;
    Throw thrown;
    const char* shown;  // UTF-8
};

// The "." rule as the failure box shows it, with the title as caption; the
// dispatcher is the one place where handlers' failures end.
TEST(Dispatcher, ShowsAFailureByTheDotRule) {
    // A dot is added after Japanese text and after a letter, but not after the bracket of "index
    // (2)", and an empty message stays empty.
    const BoxRow rows[] = {
        {"ends in Japanese: dot added", Throw::OpenError, "ファイル \"x\". y は開けません."},
        {"ends in bracket: no dot", Throw::ListError, "index (2)"},
        {"empty message: empty box", Throw::EmptyMessage, ""},
        {"standard failure: dot added", Throw::Standard, "disk on fire."},
        {"out of memory: dot added", Throw::OutOfMemory, "メモリが不足しています."},
        {"foreign failure: dot added", Throw::Foreign, "不明なエラーが発生しました."},
    };
    // Set before the handler runs, because the box takes its caption from the application title.
    SetApplicationTitle("Form_rules_test");
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeView view;
        // The form asks this function for the executable's path during FormShow, so a throw here
        // is a failure inside a handler and reaches the view through Run.
        TForm1 form(view, [&row]() -> std::string {
            Raise(row.thrown);
            // No row of this table gets here, but the lambda needs a result for Throw::Nothing.
            return "/opt/mobconv";
        });
        form.Run(Handler::FormShow);
        ASSERT_EQ(view.failures.size(), 1U);
        EXPECT_EQ(view.failures[0].title, "Form_rules_test");
        EXPECT_BYTES(view.failures[0].text, row.shown);
        EXPECT_TRUE(view.information.empty());
    }
}

// A box that fails to show (memory is gone) ends there too: nothing escapes.
class FailingBoxView final : public form::TView {
  public:
    std::string Text(Control) override { throw std::bad_alloc(); }
    void SetText(Control, const std::string&) override {}
    bool Checked(Control) override { return true; }
    std::optional<std::string> ChooseFile(const FileChoice&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const FolderChoice&) override { return std::nullopt; }
    void ShowInformation(const std::string&, const std::string&) override {}
    void ShowFailure(const std::string&, const std::string&) override { throw std::bad_alloc(); }
    void ShowWaiting(const std::string&, const std::string&) override {}
    bool WaitingGivenUp() override { return true; }
    void HideWaiting() override {}
};

TEST(Dispatcher, AFailingFailureBoxEscapesNothing) {
    FailingBoxView view;
    TForm1 form(view, [] { return std::string("/opt/mobconv"); });
    form.Run(Handler::Button1Click);
    // Getting here is the whole check: an exception leaving Run would have ended the test as
    // failed.
    SUCCEED();
}

TEST(Dispatcher, NoFailureNoBox) {
    test::FakeView view;
    TForm1 form(
        view, [] { return std::string("/opt/bin/mobconv"); },
        [](const std::string&) { return platform::FolderSite{}; });
    form.Run(Handler::FormShow);
    form.Run(Handler::None);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_TRUE(view.information.empty());
    EXPECT_EQ(form.AppDir, "/opt/bin/");
}

}  // namespace
}  // namespace mobconv::form
