// The Qt window's own rules: the executable's path against Qt's, the dialogs'
// starting folder, the dialog filters as Qt name filters, and texts crossing
// between Qt and the core. The rules shared with the Win32 window are tested
// in tests/form.
#include <QCoreApplication>
#include <QtTest>

#include "app/qt/app_title.h"
#include "app/qt/dialogs.h"
#include "app/qt/native_text.h"
#include "records/platform/program_path.h"

namespace mobconv {
namespace {

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // On a plain UTF-8 path the system's bytes agree with what Qt reports.
    void executablePath() {
        const std::string path = platform::ProgramPath();
        QVERIFY(!path.empty());
        QCOMPARE(FromNativePath(path), QCoreApplication::applicationFilePath());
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

    void nameFilters() {
        const QStringList expected{QStringLiteral("*.* (*)"), QStringLiteral("*.txt (*.txt)")};
        QCOMPARE(NameFilters(form::FilterEntries("*.*|*.*|*.txt|*.txt")), expected);
        QCOMPARE(NameFilters(form::FilterEntries("Texts|*.txt;*.csv|odd")),
                 QStringList{QStringLiteral("Texts (*.txt *.csv)")});
    }

    // QApplication gets the title as argv[0] and nothing else, so that none
    // of Qt's own options on the command line acts.
    void toolkitArguments() {
        TitledArguments arguments("Mytool");
        QCOMPARE(arguments.Count(), 1);
        QCOMPARE(QByteArray(arguments.Values()[0]), QByteArray("Mytool"));
        QCOMPARE(arguments.Values()[1], nullptr);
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
};

}  // namespace mobconv

QTEST_GUILESS_MAIN(mobconv::WindowRulesTest)
#include "window_rules_test.moc"
