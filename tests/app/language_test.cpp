// The window and the command line as a Japanese user meets them: under a
// Japanese locale both tell a failure in Japanese, the system's part too; Qt's own dialog texts are
// Japanese too, the window's own texts stay as designed, and numbers in messages get no thousands
// separators.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "app/qt/app_title.h"
#include "app/qt/dialogs.h"
#include "app/qt/form_widget.h"
#include "app/qt/qt_translations.h"
#include "fake_dialogs.h"
#include "records/errors.h"
#include "records/platform/cp932.h"
#include "window_fixture.h"

namespace mobconv {

class LanguageTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_;
    QString base_;

    // What the window's failure box shows after `button` ran with `field` set to `path`.
    QString WindowFailure(const char* field, const char* button, const QString& path) {
        testing::FakeDialogs dialogs;
        const std::string executable = (base_ + QStringLiteral("/mobconv")).toStdString();
        FormWidget form(dialogs, [executable] { return executable; });
        form.show();
        form.findChild<QLineEdit*>(QLatin1String(field))->setText(path);
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        if (dialogs.failures.size() != 1) return QStringLiteral("<no failure box>");
        return dialogs.failures[0].text;
    }

    // What mobconv-cli writes to stderr for `arguments`, in this process's locale.
    static QString CliFailure(const QStringList& arguments) {
        QProcess cli;
        cli.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        cli.start(QStringLiteral(MOBCONV_CLI_PATH), arguments);
        if (!cli.waitForFinished(30000) || cli.exitCode() != 1)
            return QStringLiteral("<no failure>");
        // The failure is the first line, after the program's name.
        const QString line = QString::fromUtf8(cli.readAllStandardError()).section(u'\n', 0, 0);
        const QString prefix = QStringLiteral("mobconv-cli: ");
        return line.startsWith(prefix) ? line.mid(prefix.size()) : QStringLiteral("<no prefix>");
    }

  private slots:
    void initTestCase() {
        // QApplication took the locale from the environment, as mobconv does.
        const char* locale = std::setlocale(LC_ALL, nullptr);
        QVERIFY2(QByteArray(locale).startsWith("ja_JP"),
                 "the ja_JP.UTF-8 locale is missing: run scripts/setup-deps.sh");
        LoadQtTranslations(*QCoreApplication::instance());
        SetApplicationTitle("language_test");
        QVERIFY(folder_.isValid());
        base_ = QDir(folder_.path()).canonicalPath();
        QVERIFY(testing::WriteFixture(base_ + QStringLiteral("/plain.txt"), "x"));
    }

    void failureTextInJapaneseInBoth_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("cli");
        QTest::addColumn<QString>("named");  // what the command line names
        QTest::newRow("missing file")
            << QStringLiteral("missing.txt")
            << QStringLiteral(
                   "ファイル \"%1\". そのようなファイルやディレクトリはありません は開けません.")
            << QStringLiteral("\"%1\" を開けません (ファイルが見つかりません)")
            << QStringLiteral("missing.txt");
        QTest::newRow("file taken for a folder")
            << QStringLiteral("plain.txt/source.txt")
            << QStringLiteral("ファイル \"%1\". ディレクトリではありません は開けません.")
            << QStringLiteral("\"%1\" はファイルです。フォルダを指定してください")
            << QStringLiteral("plain.txt");
    }
    // The window fills its fixed template with the system's Japanese text;
    // the command line says the same in its own sentence.
    void failureTextInJapaneseInBoth() {
        QFETCH(QString, name);
        QFETCH(QString, window);
        QFETCH(QString, cli);
        QFETCH(QString, named);
        const QString path = base_ + QLatin1Char('/') + name;
        QCOMPARE(WindowFailure("mob_jp", "Button1", path), window.arg(path));
        QCOMPARE(CliFailure({QStringLiteral("names"), path, QStringLiteral("--dir"), base_}),
                 cli.arg(base_ + QLatin1Char('/') + named));
    }

    // The locale's digit grouping (1,234,567 here) never reaches a message.
    void numbersWithoutGrouping() {
        const std::string message = ListIndexMessage(1234567);
        QVERIFY2(message.find("1234567") != std::string::npos, message.c_str());
    }

    // Qt's own texts come from its translations: the file dialog's title, its
    // buttons and its labels.
    void qtDialogInJapanese() {
        const auto dialog = MakeFileDialog(nullptr, FileChoice{base_, QString(), {}, 0});
        dialog->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("開く"));
        QStringList buttons;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible()) buttons << button->text();
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("キャンセル"), QStringLiteral("開く(&O)")}));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(),
                 QStringLiteral("ファイル名(&N):"));
        dialog->hide();
    }

    // The window's own texts are not Qt's and stay as designed.
    void ownTextsAsDesigned() {
        testing::FakeDialogs dialogs;
        FormWidget form(dialogs, [] { return std::string("/opt/mobconv"); });
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
                 QStringLiteral("リストの作成"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("■mob_jp.txtが作成されます"));
        const auto box = MakeInformationBox(QStringLiteral("t"), QStringLiteral("x"));
        QCOMPARE(box->buttons().value(0)->text(), QStringLiteral("OK"));
    }
};

}  // namespace mobconv

QTEST_MAIN(mobconv::LanguageTest)
#include "language_test.moc"
