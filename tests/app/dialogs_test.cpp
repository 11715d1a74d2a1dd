// The real dialogs and boxes: a QFileDialog driven by a timer as a user
// would, also opened twice from the window, and the settings of the folder dialog and the two
// message boxes.
#include "app/qt/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "app/form/failure_display.h"
#include "app/qt/ellipses_edit.h"
#include "app/qt/form_widget.h"
#include "window_fixture.h"

namespace mobconv {
namespace {

// Tests the dialogs in two ways. The objects of the Make functions are inspected without being
// run, while ChooseFile, ChooseFolder and the window's handler block in a modal loop, so each such
// call comes after a WhenModalOpens whose timer fires inside that loop. The answers store what
// they saw in locals of the test, which are compared once the blocking call has returned. The
// tests share one temporary folder, made by initTestCase before the first of them.
const QStringList kFilters{QStringLiteral("*.* (*)"), QStringLiteral("*.txt (*.txt)")};

// Runs `answer` on the modal dialog once it is open.
template <typename Answer>
void WhenModalOpens(Answer answer) {
    // The dialog opens after this function has returned, so the timer lives on the heap; the
    // application as its parent deletes it should no dialog open. It polls until one does, so a
    // dialog must follow each call, or the timer would answer a later test's.
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        // The cast gives null while no modal widget is open, and also for a modal widget of
        // another kind; the next tick then tries again.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        // Stopped before the answer runs, since key clicks and closing the dialog can process
        // events, and another tick would answer twice. The timer is still emitting its signal
        // here, so it is deleted later, not at once.
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
        // A failed check inside the answer must not leave the test waiting.
        if (dialog->isVisible()) dialog->reject();
    });
    timer->start(20);
}

}  // namespace

// Qt Test runs the private slots in turn, and a test with a _data partner once for each of its
// rows.
class DialogsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_;
    // Has no separator at its end. Paths are compared as strings below, so symbolic links in the
    // temporary path are resolved once, here.
    QString base_;

  private slots:
    // mob.txt is the existing file of realFileDialogConfirms; db is the folder that folderDialog
    // opens and that the confirmed db/x.txt lies in.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        base_ = QDir(folder_.path()).canonicalPath();
        QVERIFY(testing::WriteFixture(base_ + QStringLiteral("/mob.txt"), "x"));
        QVERIFY(QDir(base_).mkdir(QStringLiteral("db")));
    }

    // A name typed into the real dialog, for a file that need not exist,
    // comes back as its full path.
    void realFileDialogConfirms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // The "%1" is replaced by base_ in the test, so this row expects base_ + "/mob.txt".
        QTest::newRow("existing file") << QStringLiteral("mob.txt") << QStringLiteral("%1/mob.txt");
        QTest::newRow("file that does not exist")
            << QStringLiteral("新規.txt") << QStringLiteral("%1/新規.txt");
    }
    void realFileDialogConfirms() {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QStringList seenFilters;
        QStringList shownFilters;
        QString seenFilter;
        QString seenFolder;
        // A QVERIFY that fails in here leaves the lambda alone, not the test: WhenModalOpens then
        // rejects the dialog, and the checks after ChooseFile fail in turn.
        WhenModalOpens([&](QFileDialog& dialog) {
            seenFilters = dialog.nameFilters();
            // "fileTypeCombo" and "fileNameEdit" are the object names inside Qt's own dialog; the
            // platform's native dialog has no such children.
            const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types != nullptr);
            for (int i = 0; i < types->count(); ++i) shownFilters << types->itemText(i);
            seenFilter = dialog.selectedNameFilter();
            seenFolder = dialog.directory().absolutePath();
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QtDialogs dialogs;
        // The filter index counts from 0, so 1 selects "*.txt (*.txt)". The folder is given with a
        // separator at its end, which the dialog's absolutePath() no longer has.
        const auto result = dialogs.ChooseFile(
            nullptr, FileChoice{base_ + QLatin1Char('/'), QString(), kFilters, 1});
        // The dialog shows only the texts, and the second is selected.
        QCOMPARE(seenFilters, kFilters);
        QCOMPARE(shownFilters, (QStringList{QStringLiteral("*.*"), QStringLiteral("*.txt")}));
        QCOMPARE(seenFilter, QStringLiteral("*.txt"));
        QCOMPARE(seenFolder, base_);
        QVERIFY(result.has_value());
        QCOMPARE(*result, QString(chosen).replace(QStringLiteral("%1"), base_));
    }

    // A cancelled dialog gives no value at all, which the caller can tell from a confirmed text.
    void realFileDialogCancels() {
        WhenModalOpens([](QFileDialog& dialog) { dialog.reject(); });
        QtDialogs dialogs;
        QVERIFY(
            !dialogs.ChooseFile(nullptr, FileChoice{base_, QString(), kFilters, 1}).has_value());
    }

    void fileDialogSettings() {
        const auto preset = MakeFileDialog(
            nullptr, FileChoice{base_, QStringLiteral("mob_stat_db.txt"), kFilters, 1});
        // AnyFile is what lets a name be confirmed for a file that does not exist, although the
        // dialog is one for opening.
        QCOMPARE(preset->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(preset->acceptMode(), QFileDialog::AcceptOpen);
        QVERIFY(preset->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(preset->directory().absolutePath(), base_);
        QCOMPARE(preset->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                 QStringLiteral("mob_stat_db.txt"));
        // A confirmed full path, as the next preset, is shown whole, and the
        // dialog still opens in its starting folder, not in that file's.
        const auto again = MakeFileDialog(
            nullptr, FileChoice{base_, base_ + QStringLiteral("/db/x.txt"), kFilters, 1});
        QCOMPARE(again->directory().absolutePath(), base_);
        QCOMPARE(again->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                 base_ + QStringLiteral("/db/x.txt"));
    }

    // The real dialog through the window's handler, opened twice: both
    // openings start in AppDir; the first shows the preset name, the second
    // the full path confirmed the first time.
    void realFileDialogOpenedTwice() {
        // What a dialog shows as it opens, before the answer changes it.
        struct Opening {
            QString folder;
            QString name;
        };
        std::vector<Opening> openings;
        // Has to run before the answer types anything, as it reads the name box. A missing box is
        // recorded as a text, so that it turns up in the comparisons at the end and no null
        // pointer is followed.
        const auto record = [&openings](QFileDialog& dialog) {
            const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            openings.push_back({dialog.directory().absolutePath(),
                                name != nullptr ? name->text() : QStringLiteral("<no name box>")});
        };
        // x.txt is not created; its folder db exists.
        const QString chosen = base_ + QStringLiteral("/db/x.txt");

        QtDialogs dialogs;
        // No such executable is made. The window takes its folder, base_, as AppDir, where both
        // openings are expected.
        const std::string executable = (base_ + QStringLiteral("/mobconv")).toStdString();
        FormWidget form(dialogs, [executable] { return executable; });
        form.show();
        WhenModalOpens([&](QFileDialog& dialog) {
            record(dialog);
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(chosen);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // Blocks until the dialog is closed, so the field already has the confirmed path when this
        // returns.
        form.Form().Run(form::Handler::EllipsesEdit1ButtonClick);
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("EllipsesEdit1"))->text(), chosen);

        // Cancelled this time, so the field must keep the path of the first opening.
        WhenModalOpens([&](QFileDialog& dialog) {
            record(dialog);
            dialog.reject();
        });
        form.Form().Run(form::Handler::EllipsesEdit1ButtonClick);
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("EllipsesEdit1"))->text(), chosen);

        // A failed comparison returns from the test, so the elements below are not read when an
        // opening is missing.
        QCOMPARE(openings.size(), std::size_t{2});
        QCOMPARE(openings[0].folder, base_);
        QCOMPARE(openings[0].name, QStringLiteral("mob_stat_db.txt"));
        QCOMPARE(openings[1].folder, base_);
        QCOMPARE(openings[1].name, chosen);
    }

    void folderDialog() {
        const auto dialog = MakeFolderDialog(
            nullptr, FolderChoice{base_ + QStringLiteral("/db/"), QStringLiteral("database")});
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("database"));
        QCOMPARE(dialog->directory().absolutePath(), base_ + QStringLiteral("/db"));

        // accept() is protected in QFileDialog but public in QDialog. Called through the base
        // class it still reaches QFileDialog's override, which here confirms the starting folder.
        WhenModalOpens([](QFileDialog& shown) { static_cast<QDialog&>(shown).accept(); });
        QtDialogs dialogs;
        const auto chosen = dialogs.ChooseFolder(
            nullptr, FolderChoice{base_ + QStringLiteral("/db/"), QStringLiteral("database")});
        QVERIFY(chosen.has_value());
        // The result has no separator at its end, although the request had one.
        QCOMPARE(*chosen, base_ + QStringLiteral("/db"));
    }

    void informationBox() {
        const auto box =
            MakeInformationBox(QStringLiteral("Mobconv"), QStringLiteral("完了いたしました。"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Mobconv"));
        QCOMPARE(box->text(), QStringLiteral("完了いたしました。"));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->buttons().size(), 1);
        // The one button is both default and escape button, so Enter and Escape close the box like
        // a click on it.
        QAbstractButton* ok = box->buttons().first();
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(box->defaultButton(), ok);
        QCOMPARE(box->escapeButton(), ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);

        // Shown without exec(), so the test goes on; the frame's geometry can be relied on once
        // the window is exposed.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY(box->frameGeometry().width() <= screen.width() / 2);
        // The horizontal and vertical distances are added up: 2 allows for a pixel of rounding in
        // each direction when the sizes are odd.
        QVERIFY((box->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
        QTest::keyClick(box.get(), Qt::Key_Escape);
        QCOMPARE(box->clickedButton(), ok);
    }

    void failureBox() {
        const auto box =
            MakeFailureBox(QStringLiteral("Mobconv"), QStringLiteral("<b>not bold</b>."));
        QCOMPARE(box->windowTitle(), QStringLiteral("Mobconv"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        // Plain text keeps a message with angle brackets, as a path may have, from being read as
        // markup: the tags are shown as characters.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("<b>not bold</b>."));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    // The longest text that a box shows (a path of megabytes, cut, without a
    // place to break a line) lays out within the screen, and the box shows
    // all of it; a text with places of its own to break stays as it is.
    void failureBoxOfTheLongestTextFitsTheScreen() {
        // Letters, and double-byte characters (表 is 0x95 0x5C).
        for (const std::string_view character :
             {std::string_view("x"), std::string_view("\x95\x5C")}) {
            // 1.5 million letters, or 3 million bytes of double-byte characters, without a space
            // between them.
            std::string path;
            for (int i = 0; i < 1'500'000; ++i) path += character;
            const QString text = QString::fromStdString(form::FailureBoxText("\"/" + path + "\""));
            // FailureBoxText has cut the message by now, so what is laid out below is 1000
            // characters.
            QCOMPARE(text.size(), 1000);
            const auto box = MakeFailureBox(QStringLiteral("Mobconv"), text);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            const QRect screen = box->screen()->availableGeometry();
            QVERIFY2(screen.contains(box->frameGeometry()),
                     qPrintable(QStringLiteral("box %1x%2 on a screen of %3x%4")
                                    .arg(box->frameGeometry().width())
                                    .arg(box->frameGeometry().height())
                                    .arg(screen.width())
                                    .arg(screen.height())));
            // U+200B is the zero-width space, at which a line may break without a visible mark.
            // The box may add such places to fit the text, but must not change or drop anything
            // else.
            QCOMPARE(QString(box->text()).remove(QChar(0x200B)), text);
            box->close();
        }
        // Has spaces to break at, so no zero-width space may be added: the texts are compared
        // without removing any.
        const QString message = QStringLiteral(
            "ファイル \"/tmp/データベース/mob_drop_db.txt\". No such file or "
            "directory は開けません.");
        QCOMPARE(MakeFailureBox(QString(), message)->text(), message);
        QCOMPARE(MakeInformationBox(QString(), message)->text(), message);
    }
};

}  // namespace mobconv

QTEST_MAIN(mobconv::DialogsTest)
#include "dialogs_test.moc"
