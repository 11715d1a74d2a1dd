// The window where the character converter is unavailable (its modules
// hidden) or no descriptor is left when a job runs: every job button still
// shows its box, a failure with its real message ("?" for what cannot be
// converted). The window runs in a probe, this program run again with
// --probe, so that the converter's state at start-up is the child's.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/qt/app_title.h"
#include "app/qt/ellipses_edit.h"
#include "app/qt/form_widget.h"
#include "job_table.h"
#include "process_support.h"
#include "tests/app/fake_dialogs.h"

namespace mobconv::reliability {
namespace {

constexpr std::string_view kProbeFlag = "--probe";

// The probe: --probe BUTTON APPDIR EXHAUST FIELD... (the four path fields in
// the order of kFields). Prints each box shown as "failure: TEXT" or
// "information: TEXT", one a line, in UTF-8.
constexpr const char* kFields[] = {"mob_jp", "mob_jp_stat_db", "EllipsesEdit1", "EllipsesEdit2"};

int RunProbe(int argc, char** argv) {
    if (argc != 4 + static_cast<int>(std::size(kFields)) + 1) return 2;
    QApplication application(argc, argv);
    SetApplicationTitle("probe");
    testing::FakeDialogs dialogs;
    const std::string appDir = argv[3];
    FormWidget form(dialogs, [appDir] { return appDir + "mobconv"; });
    form.show();
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        form.findChild<TEllipsesEdit*>(QString::fromLatin1(kFields[i]))
            ->setText(QString::fromUtf8(argv[5 + i]));
    }
    auto* button = form.findChild<QPushButton*>(QString::fromLatin1(argv[2]));
    if (button == nullptr) return 2;
    if (std::strcmp(argv[4], "1") == 0) {
        // Every descriptor taken, as a process that leaks them would have it.
        while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
        }
    }
    button->click();
    std::string out;
    for (const auto& box : dialogs.failures) out += "failure: " + box.text.toStdString() + "\n";
    for (const auto& box : dialogs.information)
        out += "information: " + box.text.toStdString() + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return 0;
}

enum class Fault { DescriptorsExhausted, ConverterUnavailable };

struct Case {
    const char* name;
    Fault fault;
    const char* button;
    std::vector<std::string> fields;  // "@" for the scratch folder
    std::string boxes;
    std::vector<std::string> written;  // outputs that the run leaves in app/
};

const std::vector<std::string> kGoodFields = {"@/in/stat.txt", "@/in/stat.txt", "@/in/stat.txt",
                                              "@/in/db/"};

const Case kCases[] = {
    {"Button1_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     "Button1",
     kGoodFields,
     "failure: ファイル \"@/in/stat.txt\". Too many open files は開けません.\n",
     {}},
    {"Button2_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     "Button2",
     kGoodFields,
     "failure: ファイル \"@/in/stat.txt\". Too many open files は開けません.\n",
     {}},
    {"Button4_DescriptorsExhausted",
     Fault::DescriptorsExhausted,
     "Button4",
     kGoodFields,
     "failure: ファイル \"@/in/stat.txt\". Too many open files は開けません.\n",
     {}},
    {"Button1_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     "Button1",
     {"@/in/missing.txt", "", "", ""},
     "failure: ???? \"@/in/missing.txt\". No such file or directory ??????.\n",
     {}},
    {"Button2_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     "Button2",
     {"", "@/in/missing.txt", "", ""},
     "failure: ???? \"@/in/missing.txt\". No such file or directory ??????.\n",
     {}},
    {"Button4_ConverterUnavailable_Fails",
     Fault::ConverterUnavailable,
     "Button4",
     {"", "", "@/in/stat.txt", "@/in/"},
     "failure: ???? \"@/in/mob_drop_db.txt\". No such file or directory ??????.\n",
     {"mob_jp_chk.txt"}},
    {"Button1_ConverterUnavailable_Succeeds",
     Fault::ConverterUnavailable,
     "Button1",
     kGoodFields,
     "information: mob_jp.txt????????\n",
     {"mob_jp.txt"}},
    {"Button2_ConverterUnavailable_Succeeds",
     Fault::ConverterUnavailable,
     "Button2",
     kGoodFields,
     "information: ?????????\n",
     {"mob_jp_stat_db.txt", "Error.txt"}},
    {"Button4_ConverterUnavailable_Succeeds",
     Fault::ConverterUnavailable,
     "Button4",
     kGoodFields,
     "information: mobReport.txt?????????\n",
     {"mobReport.txt"}},
};

void RunCases(Fault fault) {
    const Files good = GoodOutputs();
    for (const Case& c : kCases) {
        if (c.fault != fault) continue;
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const Layout layout = MakeLayout(scratch);
        WriteInputs(layout, 0);
        WriteFiles(layout.app, {{"mob_jp.txt", EarlierRun().at("mob_jp.txt")}});
        std::vector<std::string> args{std::string(kProbeFlag), c.button, layout.app,
                                      c.fault == Fault::DescriptorsExhausted ? "1" : "0"};
        for (const std::string& field : c.fields) args.push_back(InPlace(field, scratch.Path()));
        ProgramRun run("/proc/self/exe", args, scratch.Path(), TestEnvironment(), [&] {
            if (c.fault == Fault::ConverterUnavailable) HideConversionModules();
        });
        const ProgramEnd end = run.Finish();
        if (end.status == 125) GTEST_SKIP() << end.err;
        EXPECT_EQ(0, end.status) << end.err;
        EXPECT_EQ(InPlace(c.boxes, scratch.Path()), end.out);
        Files expected{{"mob_jp.txt", EarlierRun().at("mob_jp.txt")}};
        for (const std::string& name : c.written) expected[name] = good.at(name);
        EXPECT_FILES(expected, Snapshot(layout.app));
    }
}

TEST(WindowFault, NoDescriptorLeft) {
    if (kSanitizerBuild) GTEST_SKIP() << "the sanitizer's type check needs descriptors of its own";
    RunCases(Fault::DescriptorsExhausted);
}

TEST(WindowFault, NoConverter) { RunCases(Fault::ConverterUnavailable); }

}  // namespace
}  // namespace mobconv::reliability

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] == mobconv::reliability::kProbeFlag) {
        return mobconv::reliability::RunProbe(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
