// The Qt window as the user meets it: its controls made from the form
// description, focus and tab order, the path fields' dialogs as Qt opens
// them, the hidden Button3, and each job run from its button with fixture
// files in a temporary program folder. The handlers' own rules (failures,
// runs twice, failing dialogs) are tested once for both views in tests/form.
#include "app/qt/form_widget.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/form/title.h"
#include "app/qt/app_title.h"
#include "app/qt/ellipses_edit.h"
#include "fake_dialogs.h"
#include "records/errors.h"
#include "records/platform/folder_lock.h"
#include "tests/support/job_outputs.h"
#include "window_fixture.h"

namespace mobconv {
namespace {

// Builds a new window for each test and each data row, over a temporary program folder and a
// scripted FakeDialogs, and works it by mouse and keys. A test puts its answers into dialogs_ and
// its fixtures into appDir_, then clicks; the window asks the fake dialogs, which keep the request
// and give the next answer. Jobs are not waited for: files, fields and boxes are checked as soon
// as the click returns. The prompts here are the texts that the path fields show before anything
// is chosen.
const QString kFilePrompt =
    QStringLiteral("・・・を押してファイル名の指定をして下さい(要クリック)");
// The folder field must also still show this after a cancelled dialog.
const QString kFolderPrompt =
    QStringLiteral("・・・を押してdatabaseフォルダを指定をして下さい(要クリック)");
const QString kStatDbPrompt =
    QStringLiteral("・・・を押してmob_stat_db.txtを指定をして下さい(要クリック)");

// Gives the text a user sees on a control, whichever property holds it. QAbstractButton covers
// push buttons, tool buttons and check boxes alike. A control of another kind gives a marker that
// no row expects, so the comparison fails with something readable.
QString ControlText(const QWidget* control) {
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return QStringLiteral("<no text>");
}

}  // namespace

// Qt Test calls init and cleanup around each test and each data row, so nothing chosen or written
// in one run reaches the next.
class FormTest : public QObject {
    Q_OBJECT

  private:
    // The order matters: form_ is built on *dialogs_ and works in folder_, and members are
    // destroyed from the last to the first, so the window goes before what it uses. cleanup keeps
    // the same order.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<testing::FakeDialogs> dialogs_;
    std::unique_ptr<FormWidget> form_;
    // Ends with a separator, as the window's AppDir does, so a name is simply appended:
    // InApp("mob_jp.txt") is a file directly in the program folder.
    QString appDir_;

    QString InApp(const QString& name) const { return appDir_ + name; }

    // Null when the window has no control of that name, or has one of another type.
    template <typename Control>
    Control* Find(const char* name) const {
        return form_->findChild<Control*>(QString::fromLatin1(name));
    }

    // A failed check here returns from Click alone, so the calling test goes on and its own checks
    // fail after it. The click's handler, and with it a whole job, has run when this returns.
    void Click(const char* buttonName) {
        auto* button = Find<QPushButton>(buttonName);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The shown window's only information box: its title and text.
    void ExpectInformation(const QString& text) {
        // Checked first, so that a job that failed is reported as a failure box too many and not
        // as a missing information box. The sizes are compared before the first element is read.
        QCOMPARE(dialogs_->failures.size(), std::size_t{0});
        QCOMPARE(dialogs_->information.size(), std::size_t{1});
        QCOMPARE(dialogs_->information[0].title, QString::fromStdString(form::ApplicationTitle()));
        QCOMPARE(dialogs_->information[0].text, text);
    }

  private slots:
    // Set once before the first window: window() expects it as the label of the taskbar, and the
    // boxes have it as their title.
    void initTestCase() { SetApplicationTitle("Form_test"); }

    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Failure messages name full paths; a fixed current folder makes them known.
        QVERIFY(QDir::setCurrent(folder_->path()));
        // Read back from the system after the change of folder, so symbolic links in the temporary
        // path are already resolved, and paths in messages can be compared as strings.
        appDir_ = QDir::currentPath() + QLatin1Char('/');
        dialogs_ = std::make_unique<testing::FakeDialogs>();
        const std::string executable = (appDir_ + QStringLiteral("mobconv")).toStdString();
        // The window is given a function that returns the executable's path. No file is made
        // there; its folder is what becomes AppDir.
        form_ = std::make_unique<FormWidget>(*dialogs_, [executable] { return executable; });
        form_->show();
        form_->activateWindow();
        // QApplication::focusWidget() is null while the window is inactive, so the focus and key
        // tests would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // The window goes before the dialogs it was given, and the current folder is moved away before
    // the temporary one is removed, so the process does not stand in a folder that is gone.
    void cleanup() {
        form_.reset();
        dialogs_.reset();
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    // The path appDir_ + "mobconv" must give appDir_ itself, with its separator.
    void formShowSetsAppDir() { QCOMPARE(QString::fromStdString(form_->Form().AppDir), appDir_); }

    void window() {
        QCOMPARE(form_->objectName(), QStringLiteral("TForm1"));
        QCOMPARE(form_->windowTitle(),
                 QStringLiteral("英語版モンスタのデータを日本語化するコンバーター"));
        // Size, minimum and maximum are equal, so the window can't be resized.
        QCOMPARE(form_->size(), QSize(486, 346));
        QCOMPARE(form_->minimumSize(), QSize(486, 346));
        QCOMPARE(form_->maximumSize(), QSize(486, 346));
        QCOMPARE(form_->pos(), QPoint(192, 111));
        const Qt::WindowFlags flags = form_->windowFlags();
        // A normal window (a dialog's type would lose the taskbar entry)
        // that chooses its buttons itself.
        QCOMPARE(form_->windowType(), Qt::Window);
        // With this flag Qt adds no title bar parts of its own, so each wanted one has to be set
        // and the others stay off.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        // The taskbar's label: the title, apart from the caption.
        QCOMPARE(form_->windowIconText(), QStringLiteral("Form_test"));
        // This is the family asked for. Where it isn't installed the system puts another in its
        // place, so the family in use is checked apart from it, below.
        QCOMPARE(form_->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(form_->font().pixelSize(), 12);
        const QStringList usable{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                 QStringLiteral("Noto Sans CJK JP")};
        // QFontInfo tells the font that was really matched, where QFont would repeat the request.
        // The test needs one of the three families installed.
        const QString shown = QFontInfo(Find<QLabel>("Label1")->font()).family();
        QVERIFY2(usable.contains(shown), qPrintable(shown));
    }

    // Each row is named after the object it describes, and controls() finds the control by that
    // name. The rectangles are relative to the parent: Label2 at (16, 48) lies that far into
    // GroupBox1, not into the window.
    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        // Kinds are class names as the meta-object gives them, with the namespace; parents are
        // object names.
        const QString edit = QStringLiteral("mobconv::TEllipsesEdit");
        const QString box = QStringLiteral("QGroupBox");
        const QString label = QStringLiteral("QLabel");
        const QString button = QStringLiteral("QPushButton");
        const QString speed = QStringLiteral("QToolButton");
        const QString form = QStringLiteral("TForm1");
        const QString g1 = QStringLiteral("GroupBox1");
        const QString g2 = QStringLiteral("GroupBox2");
        const QString g3 = QStringLiteral("GroupBox3");
        QTest::newRow("GroupBox1") << box << form << QStringLiteral("日本語化する為のリストの作成")
                                   << QRect(8, 8, 473, 73) << true;
        QTest::newRow("Label2") << label << g1 << QStringLiteral("■mob_jp.txtが作成されます")
                                << QRect(16, 48, 142, 12) << true;
        QTest::newRow("mob_jp") << edit << g1 << kFilePrompt << QRect(16, 24, 321, 20) << true;
        QTest::newRow("Button1") << button << g1 << QStringLiteral("リストの作成")
                                 << QRect(352, 24, 105, 20) << true;
        // Lies on the form itself, and its rectangle reaches from y 80 to 105, into GroupBox2 that
        // starts at 96. It is expected hidden.
        QTest::newRow("Button3") << button << form << QStringLiteral("Button3")
                                 << QRect(384, 80, 75, 25) << false;
        QTest::newRow("GroupBox2") << box << form << QStringLiteral("英語版リストを日本語化へ")
                                   << QRect(8, 96, 473, 105) << true;
        QTest::newRow("Label1") << label << g2
                                << QStringLiteral("■正常な動作をするにはmob_jp.txtが必要です。")
                                << QRect(16, 48, 243, 12) << true;
        QTest::newRow("Label3") << label << g2
                                << QStringLiteral(
                                       "■変換が成功するとmob_jp_stat_db.txtが作成されます。")
                                << QRect(16, 64, 281, 12) << true;
        QTest::newRow("Label4")
            << label << g2
            << QStringLiteral("■Error.txtについては、書かれている項目の個所は変換されていません")
            << QRect(16, 80, 359, 12) << true;
        QTest::newRow("mob_jp_stat_db")
            << edit << g2 << kFilePrompt << QRect(16, 24, 321, 20) << true;
        QTest::newRow("Button2") << button << g2 << QStringLiteral("日本語化")
                                 << QRect(352, 24, 105, 20) << true;
        QTest::newRow("GroupBox3") << box << form << QStringLiteral("モンスター定義の調査")
                                   << QRect(8, 208, 473, 137) << true;
        QTest::newRow("Label5") << label << g3
                                << QStringLiteral(
                                       "■正常な動作をするにはmob_jp_stat_db.txtが必要です。")
                                << QRect(16, 72, 283, 12) << true;
        QTest::newRow("Label7") << label << g3
                                << QStringLiteral("■報告結果はmobReport.txtに作成されます。")
                                << QRect(16, 88, 230, 12) << true;
        // The two speed buttons have no text and are hidden; their rows hold them to their place
        // all the same.
        QTest::newRow("SpeedButton1")
            << speed << g3 << QString() << QRect(400, 72, 23, 22) << false;
        QTest::newRow("SpeedButton2")
            << speed << g3 << QString() << QRect(432, 72, 23, 22) << false;
        QTest::newRow("EllipsesEdit2")
            << edit << g3 << kFolderPrompt << QRect(16, 48, 321, 20) << true;
        QTest::newRow("Button4") << button << g3 << QStringLiteral("レポート作成")
                                 << QRect(352, 24, 105, 41) << true;
        // This field lies above EllipsesEdit2 (y 24 against 48), though the tab order reaches it
        // later; see focusAndTabOrder.
        QTest::newRow("EllipsesEdit1")
            << edit << g3 << kStatDbPrompt << QRect(16, 24, 321, 20) << true;
        QTest::newRow("scopeCheckBox")
            << QStringLiteral("QCheckBox") << g3 << QStringLiteral("簡易レポートモード")
            << QRect(16, 104, 233, 17) << true;
    }
    void controls() {
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        // The name of the running row is the object name of the control to check.
        const auto* control =
            form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);
        // The exact class is compared, so a plain QLineEdit in place of a TEllipsesEdit fails.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(ControlText(control), text);
        // A label's width depends on the font that was found, so the row's size isn't compared as
        // it is for the other controls: its height is a lower bound, and the width has to hold the
        // text.
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // As large as its text in the window's font, at the designed place.
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
            QVERIFY(label->height() >= geometry.height());
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
        // Asks whether the control would show along with the window, so it tells a control hidden
        // on purpose from one whose window isn't on the screen.
        QCOMPARE(control->isVisibleTo(form_.get()), visible);
        QCOMPARE(control->font(), form_->font());
    }

    // Each group box draws its frame with the caption set into the frame's top
    // line, whichever style the desktop gives; its contents keep that style.
    void groupBoxFrames() {
        for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3"}) {
            const auto* box = Find<QGroupBox>(name);
            QVERIFY2(box != nullptr, name);
            // QGroupBox keeps the function that fills its own style option protected, so the
            // fields that the style needs for the layout are set by hand. Both parts are named in
            // subControls, as the caption's place affects the frame's.
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.lineWidth = 1;
            option.textAlignment = Qt::AlignLeft;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QStyle* style = box->style();
            const QRect frame =
                style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
            const QRect caption =
                style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            // The frame's top line must run through the caption's height and start to the left of
            // it. With a caption from 0 to 11 a frame top of 6 passes; a frame top of 14, with the
            // caption wholly above it, fails.
            QVERIFY2(caption.top() < frame.top() && frame.top() < caption.bottom() &&
                         caption.left() > frame.left(),
                     qPrintable(QStringLiteral("%1: frame top %2, caption %3 to %4")
                                    .arg(QLatin1String(name))
                                    .arg(frame.top())
                                    .arg(caption.top())
                                    .arg(caption.bottom())));
            QVERIFY(!box->isFlat());
            for (const QWidget* child :
                 box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                QCOMPARE(child->style(), QApplication::style());
        }
    }

    // Ticked gives the short report, as the rows of surveyJob show, so that is what a user gets
    // without touching the box.
    void checkBoxStartsTicked() { QVERIFY(Find<QCheckBox>("scopeCheckBox")->isChecked()); }

    void focusAndTabOrder() {
        auto* first = Find<TEllipsesEdit>("mob_jp");
        // The first path field has the focus as soon as the window is active, without a click.
        QCOMPARE(QApplication::focusWidget(), first);
        // The "・・・" button shows in the field that has the focus and is hidden in the others.
        // Tests that click it therefore set the focus first.
        QVERIFY(first->EllipsisButton()->isVisible());
        QVERIFY(!Find<TEllipsesEdit>("mob_jp_stat_db")->EllipsisButton()->isVisible());
        // Eight Tab presses from mob_jp pass seven other controls and come back to it. The hidden
        // buttons and the "・・・" buttons are no stops, and EllipsesEdit2 comes before Button4 and
        // EllipsesEdit1.
        const char* const order[] = {"Button1", "mob_jp_stat_db", "Button2",       "EllipsesEdit2",
                                     "Button4", "EllipsesEdit1",  "scopeCheckBox", "mob_jp"};
        for (const char* expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Checked before the name is read, and before the next round sends its key to the same
            // widget.
            QVERIFY(QApplication::focusWidget() != nullptr);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(expected));
        }
        QVERIFY(first->EllipsisButton()->isVisible());
    }

    // No button is the window's default or cancel button; Enter presses only
    // the button that has the focus.
    void enterPressesOnlyTheFocusedButton() {
        // The field names a list that can be converted, so a job started by mistake would leave a
        // file and a box for the checks below to find.
        QVERIFY(testing::WriteFixture(InApp("source.txt"), "7,ALPHA,Name\r\n"));
        auto* field = Find<TEllipsesEdit>("mob_jp");
        field->setText(InApp("source.txt"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(dialogs_->information.empty());
        QVERIFY(!QFileInfo::exists(InApp("mob_jp.txt")));
        // The same key on the focused button does run the job, which shows that the fixture was
        // usable and that the silence before came from the key's handling.
        auto* button = Find<QPushButton>("Button1");
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        ExpectInformation(QStringLiteral("mob_jp.txtが作成されました"));
    }

    void chooseFile_data() {
        QTest::addColumn<QString>("preset");
        // The preset is the file name that the dialog starts with while nothing has been chosen;
        // EllipsesEdit1 alone has one.
        QTest::newRow("mob_jp") << QString();
        QTest::newRow("mob_jp_stat_db") << QString();
        QTest::newRow("EllipsesEdit1") << QStringLiteral("mob_stat_db.txt");
    }
    void chooseFile() {
        QFETCH(QString, preset);
        auto* field = Find<TEllipsesEdit>(QTest::currentDataTag());
        const QString prompt = field->text();
        const QString chosen = QStringLiteral("/work/表/mob.txt");
        // One answer for each of the three openings: cancelled, confirmed, cancelled. The
        // confirmed path need not exist, as no job reads it here.
        dialogs_->fileAnswers = {testing::FakeDialogs::Cancel(), chosen,
                                 testing::FakeDialogs::Cancel()};

        field->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(field->EllipsisButton(), Qt::LeftButton);
        QCOMPARE(field->text(), prompt);
        // Ctrl+Return in the field opens the dialog just as its button does.
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(field->text(), chosen);
        QTest::mouseClick(field->EllipsisButton(), Qt::LeftButton);
        QCOMPARE(field->text(), chosen);

        QCOMPARE(dialogs_->fileRequests.size(), std::size_t{3});
        const QStringList filters{QStringLiteral("*.* (*)"), QStringLiteral("*.txt (*.txt)")};
        // A cancelled dialog leaves the preset alone, and a confirmed one makes its path the next
        // preset. For EllipsesEdit1 that is "mob_stat_db.txt" twice, then the chosen path. The
        // starting folder stays appDir_ in all three requests, whatever was chosen before.
        const QString presets[] = {preset, preset, chosen};
        for (std::size_t i = 0; i < 3; ++i) {
            const FileChoice& request = dialogs_->fileRequests[i];
            QCOMPARE(request.initialDir, appDir_);
            QCOMPARE(request.nameFilters, filters);
            QCOMPARE(request.filterIndex, 1);
            QCOMPARE(request.fileName, presets[i]);
        }
        QVERIFY(dialogs_->folderRequests.empty());
        QVERIFY(dialogs_->failures.empty());
    }

    void chooseFolder_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        // The field takes the folder with a separator added, even when it ends in one already:
        // "/data/db" becomes "/data/db/", and "/" becomes "//".
        QTest::newRow("folder") << QStringLiteral("/data/db") << QStringLiteral("/data/db/");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("//");
        // A null answer makes the fake dialog give no value, so the field keeps its prompt.
        QTest::newRow("cancelled") << testing::FakeDialogs::Cancel() << kFolderPrompt;
    }
    void chooseFolder() {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        auto* field = Find<TEllipsesEdit>("EllipsesEdit2");
        dialogs_->folderAnswers = {answer};
        field->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(field->EllipsisButton(), Qt::LeftButton);
        QCOMPARE(field->text(), text);
        QCOMPARE(dialogs_->folderRequests.size(), std::size_t{1});
        QCOMPARE(dialogs_->folderRequests[0].selectedFolder, appDir_);
        QCOMPARE(dialogs_->folderRequests[0].instruction, QStringLiteral("database"));
        QVERIFY(dialogs_->fileRequests.empty());
    }

    // A program folder named in raw code page 932 (表 is 0x95 0x5C) is kept as
    // its bytes; Qt can't name it, so the dialogs start in the folder above.
    void unnamableProgramFolder() {
        // appDir_ is turned into UTF-8 bytes and the raw ones are added to them. 0x95 can't start
        // a character in UTF-8, so the whole is no valid UTF-8 and would not survive the way
        // through a QString.
        const std::string folder = appDir_.toStdString() + "db\x95\x5C/";
        // std::filesystem passes the bytes on as they are; QDir would need the name as a QString.
        std::filesystem::create_directory(folder);
        testing::FakeDialogs dialogs;
        // A second window with dialogs of its own, besides the one from init, as the program
        // folder is fixed by the path that the window is given.
        FormWidget form(dialogs, [folder] { return folder + "mobconv"; });
        form.show();
        QVERIFY(dialogs.failures.empty());
        // Compared as bytes: a comparison through QString would hide a damaged name.
        QCOMPARE(form.Form().AppDir, folder);
        // The handlers are run directly, without the buttons. The fake dialogs have no answers, so
        // both requests are cancelled after they were recorded.
        form.Form().Run(form::Handler::mob_jpButtonClick);
        form.Form().Run(form::Handler::EllipsesEdit2ButtonClick);
        QCOMPARE(dialogs.fileRequests.size(), std::size_t{1});
        QCOMPARE(dialogs.fileRequests[0].initialDir, appDir_);
        QCOMPARE(dialogs.folderRequests.size(), std::size_t{1});
        QCOMPARE(dialogs.folderRequests[0].selectedFolder, appDir_);
    }

    // A program folder that has gone since the start: "・・・" of the folder
    // field shows the failure that the shell's folder dialog gives, naming
    // the folder and the reason, and opens no dialog elsewhere.
    void vanishedProgramFolder() {
        const QString folder = appDir_ + QStringLiteral("gone/");
        // The folder has to exist while the window is shown and is removed after that, so that it
        // is missing only when the button is clicked.
        QVERIFY(QDir(appDir_).mkdir(QStringLiteral("gone")));
        testing::FakeDialogs dialogs;
        const std::string executable = (folder + QStringLiteral("mobconv")).toStdString();
        FormWidget form(dialogs, [executable] { return executable; });
        form.show();
        QVERIFY(QDir(folder).removeRecursively());
        auto* field = form.findChild<TEllipsesEdit*>(QStringLiteral("EllipsesEdit2"));
        const QString prompt = field->text();
        field->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(field->EllipsisButton(), Qt::LeftButton);
        // The failure comes before any dialog is asked for, so no request may have been recorded.
        QVERIFY(dialogs.folderRequests.empty());
        QCOMPARE(dialogs.failures.size(), std::size_t{1});
        QCOMPARE(dialogs.failures[0].title, QStringLiteral("Form_test"));
        // The folder is named with its separator, followed by the system's own text for a missing
        // file or folder.
        QCOMPARE(dialogs.failures[0].text,
                 QStringLiteral("フォルダ \"%1\". No such file or directory は選択できません.")
                     .arg(folder));
        QCOMPARE(field->text(), prompt);
    }

    // Ten megabytes pasted into a path field: the job's failure box shows
    // its message cut in the middle of the path, 1000 characters in all, and
    // the field keeps the whole text. (Every field and job: tests/form.)
    void hugePathInAField() {
        auto* field = Find<TEllipsesEdit>("mob_jp");
        // 表 takes three bytes in UTF-8, so this is 10.5 million bytes, far beyond what the system
        // takes as a file name.
        const QString huge = appDir_ + QStringLiteral("表").repeated(3'500'000);
        field->setFocus(Qt::TabFocusReason);
        field->setText(huge);
        Click("Button1");
        QCOMPARE(dialogs_->failures.size(), std::size_t{1});
        const QString& shown = dialogs_->failures[0].text;
        QCOMPARE(shown.size(), 1000);
        // The 7 is the six characters of "ファイル" with its space and quote, plus the first 表 after
        // the folder.
        QCOMPARE(shown.left(7 + appDir_.size()), QStringLiteral("ファイル \"") + appDir_ + "表");
        // The message is cut to 499 characters, the "…", and its last 500: 471 times 表 and the 29
        // characters from the closing quote on. 499 + 1 + 500 gives the 1000, and the reason at
        // the end stays readable.
        QCOMPARE(shown.mid(499), QStringLiteral("…") + QStringLiteral("表").repeated(471) +
                                     QStringLiteral("\". File name too long は開けません."));
        // The cut concerns the box alone; the field must not lose anything of what was pasted.
        QCOMPARE(field->text(), huge);
    }

    void button3Click() {
        // The button is hidden, so a mouse can't reach it; click() runs its handler all the same.
        // It fills the four path fields with fixed relative names.
        Find<QPushButton>("Button3")->click();
        QCOMPARE(Find<TEllipsesEdit>("mob_jp")->text(), QStringLiteral("vup-0195.txt"));
        QCOMPARE(Find<TEllipsesEdit>("mob_jp_stat_db")->text(), QStringLiteral("mob_stat_db.txt"));
        QCOMPARE(Find<TEllipsesEdit>("EllipsesEdit1")->text(),
                 QStringLiteral("mob_jp_stat_db.txt"));
        QCOMPARE(Find<TEllipsesEdit>("EllipsesEdit2")->text(), QStringLiteral("database/"));
    }

    void nameListJob() {
        // 名前 is 0x96 0xBC 0x91 0x4F.
        QVERIFY(testing::WriteFixture(
            InApp("src.txt"), "7,ALPHA,Name\r\n\r\n8,beta,\x96\xBC\x91\x4F\r\n9,alpha,Other\r\n"));
        // The path reaches the field through the dialog here, as a user would choose it;
        // enterPressesOnlyTheFocusedButton sets the text directly.
        dialogs_->fileAnswers = {InApp("src.txt")};
        auto* field = Find<TEllipsesEdit>("mob_jp");
        QTest::mouseClick(field->EllipsisButton(), Qt::LeftButton);
        Click("Button1");
        // ALPHA and alpha count as one name: the later record replaces the earlier, with its
        // spelling and its value, and the empty line gives nothing. Bytes are compared, not text,
        // so the code page 932 characters and the line ends must match exactly.
        MOBCONV_COMPARE_BYTES(testing::ReadFixture(InApp("mob_jp.txt")),
                              "alpha=Other\r\nbeta=\x96\xBC\x91\x4F\r\n");
        ExpectInformation(QStringLiteral("mob_jp.txtが作成されました"));
    }

    void convertJob() {
        // 予備 is 0x97 0x5C 0x94 0xF5: its 0x5C is no separator and no escape.
        QVERIFY(testing::WriteFixture(InApp("mob_jp.txt"),
                                      "ALPHA=\x96\xBC\x91\x4F\r\nSPARE=\x97\x5C\x94\xF5\r\n"));
        // ALPHA is in the list and OTHER is not, while SPARE from the list occurs in no record:
        // one case each for a converted record, an unknown one and an unused entry.
        QVERIFY(
            testing::WriteFixture(InApp("stat.txt"), "1,ALPHA,Name,Name,5\r\n2,OTHER,Thing,3\r\n"));
        // Only the record file is named in a field. The list is found as mob_jp.txt in the program
        // folder, where the job of Button1 writes it.
        Find<TEllipsesEdit>("mob_jp_stat_db")->setText(InApp("stat.txt"));
        Click("Button2");
        // Both name columns of ALPHA get the Japanese name in quotes. OTHER keeps its English
        // name, but in quotes as well.
        MOBCONV_COMPARE_BYTES(
            testing::ReadFixture(InApp("mob_jp_stat_db.txt")),
            "1,ALPHA,\"\x96\xBC\x91\x4F\",\"\x96\xBC\x91\x4F\",5\r\n2,OTHER,\"Thing\",3\r\n");
        // Error.txt has two parts: the record that found no name in the list, then the list entry
        // that no record used.
        MOBCONV_COMPARE_BYTES(testing::ReadFixture(InApp("Error.txt")),
                              QByteArray::fromStdString(test::ErrorTxt(
                                  "2,OTHER,\"Thing\"\r\n", "SPARE=\x97\x5C\x94\xF5\r\n")));
        ExpectInformation(QStringLiteral("完了いたしました。"));
    }

    // The folder from the folder dialog, or typed into the field with or
    // without its separator (a null text: chosen in the dialog).
    void surveyJob_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QByteArray>("findings");
        QTest::addColumn<QString>("typed");
        // The short report gives a missing name once, taking GHOST and ghost as the same; the full
        // one gives each line with its number.
        QTest::newRow("short report") << true << QByteArray("GHOST\r\n") << QString();
        QTest::newRow("full report") << false << QByteArray("GHOST,2\r\nghost,3\r\n") << QString();
        QTest::newRow("typed with its separator")
            << true << QByteArray("GHOST\r\n") << QStringLiteral("db/");
        QTest::newRow("typed without its separator")
            << true << QByteArray("GHOST\r\n") << QStringLiteral("db");
    }
    void surveyJob() {
        QFETCH(bool, ticked);
        QFETCH(QByteArray, findings);
        QFETCH(QString, typed);
        // PORING is the one name here that the drop file below uses as well, so it must not be
        // reported.
        QVERIFY(testing::WriteFixture(InApp("mob_stat_db.txt"),
                                      "0,HEADER,Head\r\n1,PORING,Poring\r\n"));
        QVERIFY(QDir(appDir_).mkdir(QStringLiteral("db")));
        // Each database file exists but is empty, so findings can come only from mob_drop_db.txt,
        // which is written after this loop so that its content stands.
        for (const std::string_view name : test::kDatabaseFileNames)
            QVERIFY(testing::WriteFixture(InApp("db/") + QLatin1String(name), ""));
        // PHANTOM, on the first line and without a comma, appears in neither report; GHOST and
        // ghost are the names that mob_stat_db.txt lacks.
        QVERIFY(testing::WriteFixture(InApp("db/mob_drop_db.txt"),
                                      "PHANTOM\r\nPORING,1\r\nGHOST,2\r\nghost,3\r\n"));

        dialogs_->fileAnswers = {InApp("mob_stat_db.txt")};
        // Given without a separator; the field adds it, as the check after the click expects.
        dialogs_->folderAnswers = {appDir_ + QStringLiteral("db")};
        QTest::mouseClick(Find<TEllipsesEdit>("EllipsesEdit1")->EllipsisButton(), Qt::LeftButton);
        QTest::mouseClick(Find<TEllipsesEdit>("EllipsesEdit2")->EllipsisButton(), Qt::LeftButton);
        QCOMPARE(Find<TEllipsesEdit>("EllipsesEdit2")->text(), appDir_ + QStringLiteral("db/"));
        // A null text means that the dialog's folder stays. The typed rows replace it by key
        // presses, and "db" must lead to the same report as "db/".
        if (!typed.isNull()) {
            auto* folder = Find<TEllipsesEdit>("EllipsesEdit2");
            folder->clear();
            QTest::keyClicks(folder, appDir_ + typed);
            QCOMPARE(folder->text(), appDir_ + typed);
        }
        // The box starts ticked, so a click is needed just for the full report.
        if (!ticked) QTest::mouseClick(Find<QCheckBox>("scopeCheckBox"), Qt::LeftButton);
        QCOMPARE(Find<QCheckBox>("scopeCheckBox")->isChecked(), ticked);

        Click("Button4");
        MOBCONV_COMPARE_BYTES(testing::ReadFixture(InApp("mobReport.txt")),
                              QByteArray::fromStdString(
                                  test::ReportBlock("mob_drop_db.txt", findings.toStdString())));
        QVERIFY(!QFileInfo::exists(InApp("mob_jp_chk.txt")));
        ExpectInformation(QStringLiteral("mobReport.txtが作成されました。"));
    }

    // A job whose program folder another job holds: the waiting box, modal
    // to the application, with its one button; the button and Escape give
    // up (the failure box, no file written), and the other job's letting go
    // lets the job run. The box is gone afterwards either way.
    void waitingBox_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("let go") << QStringLiteral("let go");
    }
    // The click on Button1 does not return while the job waits for the folder, so the box is
    // looked at and answered by a timer that fires during the wait.
    void waitingBox() {
        QFETCH(QString, answer);
        QVERIFY(testing::WriteFixture(InApp("src.txt"), "7,ALPHA,Name\r\n"));
        Find<TEllipsesEdit>("mob_jp")->setText(InApp("src.txt"));
        // Held by the test itself, in the same process: the window's job has to wait for this
        // holder like for any other.
        auto held = std::make_unique<platform::FolderLock>(appDir_.toStdString(), NoJobEvents());
        QVERIFY(held->Held());
        // Filled by the timer and compared after the click. A failed QCOMPARE inside the lambda
        // would leave only the lambda and let the test go on.
        bool seen = false;
        QString shownText;
        QString buttonText;
        bool modal = false;
        QTimer poller;
        poller.setInterval(50);
        connect(&poller, &QTimer::timeout, [&] {
            QMessageBox* box = form_->Waiting().Box();
            // Box() is null until the job has to wait. Once answered, later ticks do nothing, as
            // the box may still be there for a moment and must not be answered twice.
            if (seen || box == nullptr || !box->isVisible()) return;
            seen = true;
            shownText = box->text();
            buttonText = box->buttons().value(0)->text();
            modal = box->windowModality() == Qt::ApplicationModal;
            if (answer == QStringLiteral("button")) {
                QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
            } else if (answer == QStringLiteral("escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                // Giving the folder free is the whole answer here: the box is left alone and has
                // to close without a click, and the job then runs.
                held.reset();
            }
        });
        poller.start();
        // Returns once the job has run or was given up.
        Click("Button1");
        poller.stop();

        // Checked first: without it a job that ran without waiting would show up just as empty
        // texts.
        QVERIFY(seen);
        QVERIFY(modal);
        QCOMPARE(shownText,
                 QStringLiteral("フォルダ \"") + appDir_ +
                     QStringLiteral("\" では別の処理が実行中です。終わるのを待っています。"));
        QCOMPARE(buttonText, QStringLiteral("待たずに中止"));
        // The box must be gone after each of the three answers.
        QVERIFY(form_->Waiting().Box() == nullptr);
        if (answer == QStringLiteral("let go")) {
            // The job that waited ran in full, with the same result as without a wait.
            MOBCONV_COMPARE_BYTES(testing::ReadFixture(InApp("mob_jp.txt")), "ALPHA=Name\r\n");
            ExpectInformation(QStringLiteral("mob_jp.txtが作成されました"));
            return;
        }
        // Giving up counts as a failure: one failure box, no information box, and no mob_jp.txt in
        // the program folder.
        QCOMPARE(dialogs_->information.size(), std::size_t{0});
        QCOMPARE(dialogs_->failures.size(), std::size_t{1});
        QCOMPARE(dialogs_->failures[0].text,
                 QStringLiteral(
                     "別の処理が終わるのを待たずに中止しました。ファイルは変更されていません."));
        QVERIFY(!QFileInfo::exists(InApp("mob_jp.txt")));
    }
};

}  // namespace mobconv

// The tests need a QApplication and a screen, since they show windows, move the focus and measure
// fonts; this makes the application and runs the slots.
QTEST_MAIN(mobconv::FormTest)
#include "form_widget_test.moc"
