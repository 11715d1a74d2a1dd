// The window's rules that need no window: the title, the program folder, the
// folder field's separator, and the failure display through
// the dispatcher.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "app/form/failure_display.h"
#include "app/form/handlers.h"
#include "app/form/program_folder.h"
#include "app/form/title.h"
#include "fake_view.h"
#include "records/errors.h"
#include "tests/support/bytes.h"

namespace mobconv::form {
namespace {

struct TitleRow {
    const char* name;
    const char* executable;
    const char* title;
};

TEST(TitleRule, FromTheExecutablesName) {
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
        const auto failure = CaughtFailure([&] { derived = AppDirOf(row.executable); });
        if (*row.appDir == '\0') {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(FailureBoxText(*failure), "プログラムのフォルダを取得できません.");
        } else {
            EXPECT_FALSE(failure.has_value());
            EXPECT_BYTES(derived, row.appDir);
        }
    }
}

TEST(ProgramFolder, KnownAppDirRefusesAnUnknownOne) {
    const auto failure = CaughtFailure([] { KnownAppDir(std::string()); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(FailureBoxText(*failure), "プログラムのフォルダを取得できません.");
    const std::string appDir = "/opt/\x95\x5C/";
    EXPECT_EQ(&KnownAppDir(appDir), &appDir);
}

struct FolderTextRow {
    const char* name;
    const char* folder;
    const char* text;
};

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

enum class Throw { Nothing, OpenError, ListError, EmptyMessage, OutOfMemory, Standard, Foreign };

void Raise(Throw what) {
    switch (what) {
        case Throw::Nothing:
            return;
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
            throw std::bad_alloc();
        case Throw::Standard:
            throw std::runtime_error("disk on fire");
        case Throw::Foreign:
            throw 42;
    }
}

struct CaughtRow {
    const char* name;
    Throw thrown;
    bool failed;
    const char* message;  // code page 932
};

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
    const BoxRow rows[] = {
        {"ends in Japanese: dot added", Throw::OpenError, "ファイル \"x\". y は開けません."},
        {"ends in bracket: no dot", Throw::ListError, "index (2)"},
        {"empty message: empty box", Throw::EmptyMessage, ""},
        {"standard failure: dot added", Throw::Standard, "disk on fire."},
        {"out of memory: dot added", Throw::OutOfMemory, "メモリが不足しています."},
        {"foreign failure: dot added", Throw::Foreign, "不明なエラーが発生しました."},
    };
    SetApplicationTitle("Form_rules_test");
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeView view;
        TForm1 form(view, [&row]() -> std::string {
            Raise(row.thrown);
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
    SUCCEED();
}

TEST(Dispatcher, NoFailureNoBox) {
    test::FakeView view;
    TForm1 form(view, [] { return std::string("/opt/bin/mobconv"); });
    form.Run(Handler::FormShow);
    form.Run(Handler::None);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_TRUE(view.information.empty());
    EXPECT_EQ(AppDir, "/opt/bin/");
}

}  // namespace
}  // namespace mobconv::form
