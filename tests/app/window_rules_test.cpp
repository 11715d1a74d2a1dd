// The window's pure rules: the title, the program folder and its scans, the dialog
// filters, the folder field's separator, display text, and the failure display.
#include <QtTest>
#include <new>
#include <stdexcept>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/failure_display.h"
#include "app/native_text.h"
#include "app/program_folder.h"
#include "app/title_rule.h"
#include "fake_dialogs.h"
#include "records/errors.h"
#include "records/paths.h"
#include "window_fixture.h"

namespace mobconv::testing {

enum class Throw { Nothing, OpenError, ListError, EmptyMessage, OutOfMemory, Standard, Foreign };

}  // namespace mobconv::testing

Q_DECLARE_METATYPE(mobconv::testing::Throw)

namespace mobconv {
namespace {

using testing::Throw;

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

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

}  // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void titleRule_data() {
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("bare name kept") << QByteArray("mobconv") << QByteArray("mobconv");
        QTest::newRow("extension dropped") << QByteArray("MyTool.exe") << QByteArray("Mytool");
        QTest::newRow("first letter kept as it is")
            << QByteArray("mYtOOL.bin") << QByteArray("mytool");
        QTest::newRow("folder dropped")
            << QByteArray("/usr/local/bin/Mobconv") << QByteArray("Mobconv");
        QTest::newRow("from the first dot")
            << QByteArray("/opt/a.b/Tool.tar.gz") << QByteArray("Tool");
        QTest::newRow("capitals after the first lowered")
            << QByteArray("MOBCONV") << QByteArray("Mobconv");
        QTest::newRow("digit first") << QByteArray("7Zip") << QByteArray("7zip");
        QTest::newRow("dot first") << QByteArray("/opt/.hidden") << QByteArray("");
        QTest::newRow("folder only") << QByteArray("/opt/") << QByteArray("");
        QTest::newRow("multibyte kept") << QByteArray(
                                               "/opt/\xE8\xA1\xA8"
                                               "Conv")
                                        << QByteArray(
                                               "\xE8\xA1\xA8"
                                               "conv");
        QTest::newRow("raw code page 932 folder")
            << QByteArray("/opt/\x95\x5C/MyTool") << QByteArray("Mytool");
    }
    void titleRule() {
        QFETCH(QByteArray, executable);
        QFETCH(QByteArray, title);
        QCOMPARE(Bytes(TitleFromExecutable(executable.toStdString())), title);
    }

    // AppDir keeps the executable's folder as bytes, valid UTF-8 or not, and
    // fails where there is none instead of leaving it empty.
    void appDirOf_data() {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<QByteArray>("appDir");
        QTest::newRow("folder") << true << QByteArray("/opt/mobconv/mobconv")
                                << QByteArray("/opt/mobconv/");
        QTest::newRow("root") << true << QByteArray("/mobconv") << QByteArray("/");
        QTest::newRow("raw code page 932 folder")  // 表 is 0x95 0x5C
            << true << QByteArray("/opt/\x95\x5C/mobconv") << QByteArray("/opt/\x95\x5C/");
        QTest::newRow("no folder part") << true << QByteArray("mobconv") << QByteArray();
        QTest::newRow("no path") << false << QByteArray() << QByteArray();
    }
    void appDirOf() {
        QFETCH(bool, known);
        QFETCH(QByteArray, executable);
        QFETCH(QByteArray, appDir);
        const auto path = known ? std::optional<std::string>(executable.toStdString())
                                : std::optional<std::string>();
        std::string derived;
        const auto failure = CaughtFailure([&] { derived = AppDirOf(path); });
        if (appDir.isEmpty()) {
            QVERIFY(failure.has_value());
            QCOMPARE(DisplayText(*failure), QStringLiteral("プログラムのフォルダを取得できません"));
        } else {
            QVERIFY(!failure.has_value());
            MOBCONV_COMPARE_BYTES(Bytes(derived), appDir);
        }
    }

    void knownAppDir() {
        const auto failure = CaughtFailure([] { KnownAppDir(std::string()); });
        QVERIFY(failure.has_value());
        QCOMPARE(DisplayText(*failure), QStringLiteral("プログラムのフォルダを取得できません"));
        const std::string appDir = "/opt/\x95\x5C/";
        QCOMPARE(&KnownAppDir(appDir), &appDir);
    }

    // On a plain UTF-8 path the system's bytes agree with what Qt reports.
    void executablePath() {
        const auto path = ExecutablePath();
        QVERIFY(path.has_value());
        QCOMPARE(FromNativePath(*path), QCoreApplication::applicationFilePath());
    }

    // A folder Qt can't name opens the dialogs in the deepest folder above it
    // that it can.
    void dialogFolder_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8 folder")
            << QByteArray("/opt/\xE8\xA1\xA8/") << QStringLiteral("/opt/表/");
        QTest::newRow("code page 932 folder")
            << QByteArray("/opt/\x95\x5C/") << QStringLiteral("/opt/");
        QTest::newRow("below a code page 932 folder")
            << QByteArray("/opt/\x95\x5C/bin/") << QStringLiteral("/opt/");
        QTest::newRow("code page 932 at the top")
            << QByteArray("/\x95\x5C/") << QStringLiteral("/");
        QTest::newRow("unknown") << QByteArray() << QString();
    }
    void dialogFolder() {
        QFETCH(QByteArray, folder);
        QFETCH(QString, shown);
        QCOMPARE(DialogFolder(folder.toStdString()), shown);
    }

    void windowsFolderScan_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("folder") << QByteArray("C:\\Tools\\conv.exe") << QByteArray("C:\\Tools\\");
        QTest::newRow("drive root") << QByteArray("C:\\conv.exe") << QByteArray("C:\\");
        QTest::newRow("drive without separator") << QByteArray("D:conv.exe") << QByteArray("D:");
        // 表 is 0x95 0x5C: its second byte is no separator.
        QTest::newRow("folder ending in hyou")
            << QByteArray("C:\\\x83\x66\x81[\x83^\x95\x5C\\conv.exe")
            << QByteArray("C:\\\x83\x66\x81[\x83^\x95\x5C\\");
        QTest::newRow("name starting with hyou") << QByteArray(
                                                        "C:\\\x95\x5C"
                                                        "conv.exe")
                                                 << QByteArray("C:\\");
        QTest::newRow("hyou alone") << QByteArray("\x95\x5C") << QByteArray("");
        QTest::newRow("no folder") << QByteArray("conv.exe") << QByteArray("");
    }
    void windowsFolderScan() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, folder);
        const std::string bytes = path.toStdString();
        QCOMPARE(Bytes(bytes.substr(0, WindowsFolderLength(bytes))), folder);
    }

    void posixFolderScan_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("folder") << QByteArray("/opt/mobconv/bin/mobconv")
                                << QByteArray("/opt/mobconv/bin/");
        QTest::newRow("root") << QByteArray("/mobconv") << QByteArray("/");
        QTest::newRow("backslash is a name byte") << QByteArray("/opt/a\\b") << QByteArray("/opt/");
        QTest::newRow("folder ending in hyou")
            << QByteArray("/opt/\xE8\xA1\xA8/mobconv") << QByteArray("/opt/\xE8\xA1\xA8/");
        QTest::newRow("no folder") << QByteArray("mobconv") << QByteArray("");
    }
    void posixFolderScan() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, folder);
        const std::string bytes = path.toStdString();
        QCOMPARE(Bytes(bytes.substr(0, PosixFolderLength(bytes))), folder);
        QCOMPARE(Bytes(FolderPart(bytes)), folder);
    }

    void nameFilters() {
        const QStringList expected{QStringLiteral("*.* (*)"), QStringLiteral("*.txt (*.txt)")};
        QCOMPARE(NameFiltersFromFilter(QStringLiteral("*.*|*.*|*.txt|*.txt")), expected);
        QCOMPARE(NameFiltersFromFilter(QStringLiteral("Texts|*.txt;*.csv|odd")),
                 QStringList{QStringLiteral("Texts (*.txt *.csv)")});
    }

    void folderFieldText_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("text");
        QTest::newRow("folder") << QStringLiteral("/data/db") << QStringLiteral("/data/db/");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("//");
        QTest::newRow("already ending in one") << QStringLiteral("db/") << QStringLiteral("db//");
    }
    void folderFieldText() {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QCOMPARE(FolderFieldText(folder), text);
    }

    void textsCrossing() {
        // 完了いたしました。
        QCOMPARE(
            DisplayText("\x8A\xAE\x97\xB9\x82\xA2\x82\xBD\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42"),
            QStringLiteral("完了いたしました。"));
        QCOMPARE(Bytes(NativePath(QStringLiteral("/tmp/表 x.txt"))),
                 QByteArray("/tmp/\xE8\xA1\xA8 x.txt"));
        QCOMPARE(FromNativePath("/tmp/\xE8\xA1\xA8/"), QStringLiteral("/tmp/表/"));
    }

    void caughtFailure_data() {
        QTest::addColumn<Throw>("thrown");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no failure") << Throw::Nothing << false << QByteArray();
        QTest::newRow("own failure keeps its message")
            << Throw::ListError << true << QByteArray("index (2)");
        QTest::newRow("out of memory")  // メモリが不足しています
            << Throw::OutOfMemory << true
            << QByteArray(
                   "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95s\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC"
                   "\x82\xB7");
        QTest::newRow("standard failure") << Throw::Standard << true << QByteArray("disk on fire");
        QTest::newRow("foreign failure")  // 不明なエラーが発生しました
            << Throw::Foreign << true
            << QByteArray(
                   "\x95s\x96\xBE\x82\xC8\x83G\x83\x89\x81["
                   "\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD");
    }
    void caughtFailure() {
        QFETCH(Throw, thrown);
        QFETCH(bool, failed);
        QFETCH(QByteArray, message);
        const auto caught = CaughtFailure([thrown] { Raise(thrown); });
        QCOMPARE(caught.has_value(), failed);
        if (caught) QCOMPARE(Bytes(*caught), message);
    }

    // The "." rule as the failure box shows it, with the title as caption.
    void failureBoxText_data() {
        QTest::addColumn<Throw>("thrown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in Japanese: dot added")
            << Throw::OpenError << QStringLiteral("ファイル \"x\". y は開けません.");
        QTest::newRow("ends in bracket: no dot") << Throw::ListError << QStringLiteral("index (2)");
        QTest::newRow("empty message: empty box") << Throw::EmptyMessage << QString();
        QTest::newRow("standard failure: dot added")
            << Throw::Standard << QStringLiteral("disk on fire.");
    }
    void failureBoxText() {
        QFETCH(Throw, thrown);
        QFETCH(QString, shown);
        SetApplicationTitle(QStringLiteral("Window_rules_test"));
        testing::FakeDialogs dialogs;
        RunHandler(dialogs, [thrown] { Raise(thrown); });
        QCOMPARE(dialogs.failures.size(), std::size_t{1});
        QCOMPARE(dialogs.failures[0].title, QStringLiteral("Window_rules_test"));
        QCOMPARE(dialogs.failures[0].text, shown);
        QVERIFY(dialogs.information.empty());
    }

    void noFailureNoBox() {
        testing::FakeDialogs dialogs;
        bool ran = false;
        RunHandler(dialogs, [&ran] { ran = true; });
        QVERIFY(ran);
        QVERIFY(dialogs.failures.empty());
    }
};

}  // namespace mobconv

QTEST_GUILESS_MAIN(mobconv::WindowRulesTest)
#include "window_rules_test.moc"
