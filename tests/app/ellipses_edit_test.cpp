// The path field: its button follows the focus, Ctrl+Enter and a click raise
// the button click while Enter alone goes nowhere, the whole text is selected
// on entry, the background stays white, and a dropped file or folder becomes
// the text that the field's dialog would give.
#include "app/qt/ellipses_edit.h"

#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include "window_fixture.h"

namespace mobconv {
namespace {

// A window that counts the Enter keys that its fields let through.
class Host final : public QWidget {
  public:
    // Counts Return and keypad Enter together, from zero in each test, since init() makes a new
    // Host.
    int keysReceived = 0;

  protected:
    // Qt passes a key that the focused child leaves unaccepted to its parent, which is how an
    // Enter would get here. The base handler isn't called, so the count is the only effect.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ++keysReceived;
        event->accept();
    }
};

enum class DropItem { File, Folder, Root, TwoFiles, Remote, Missing };

}  // namespace
}  // namespace mobconv

// The macro specializes a global template, so it must stand outside the namespace, which is closed
// and opened again around it. Without it addColumn() and QFETCH couldn't carry these enums.
Q_DECLARE_METATYPE(mobconv::DropItem)
Q_DECLARE_METATYPE(mobconv::PathKind)

namespace mobconv {

class EllipsesEditTest : public QObject {
    Q_OBJECT

  private:
    // Owns both fields as their parent widget; first_ and second_ dangle from the reset in
    // cleanup() until the next init().
    std::unique_ptr<Host> host_;
    TEllipsesEdit* first_ = nullptr;
    TEllipsesEdit* second_ = nullptr;

  private slots:
    // The order matters: the texts are set before the focus arrives, so that there is something to
    // select on entry, and the window must be active before focusWidget() can name a field in it.
    void init() {
        host_ = std::make_unique<Host>();
        first_ = new TEllipsesEdit(PathKind::File, host_.get());
        first_->setGeometry(16, 24, 321, 20);
        first_->setText(QStringLiteral("first text"));
        second_ = new TEllipsesEdit(PathKind::Folder, host_.get());
        second_->setGeometry(16, 48, 321, 20);
        second_->setText(QStringLiteral("second text"));
        host_->resize(400, 100);
        host_->show();
        host_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
        first_->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first_);
    }
    void cleanup() { host_.reset(); }

    void buttonShowsOnlyWithFocus() {
        QVERIFY(first_->EllipsisButton()->isVisible());
        QVERIFY(!second_->EllipsisButton()->isVisible());
        // Qt's default tab order follows creation, so Tab leads from first_ to second_.
        QTest::keyClick(first_, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second_);
        QVERIFY(!first_->EllipsisButton()->isVisible());
        QVERIFY(second_->EllipsisButton()->isVisible());
    }

    void buttonSitsInsideTheRightEnd() {
        const QToolButton* button = first_->EllipsisButton();
        // Asks the field's own style for the width, so that the expected number holds under any
        // desktop style.
        const int width = first_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, first_);
        QCOMPARE(button->text(), QStringLiteral("…"));
        QCOMPARE(button->width(), width);
        QVERIFY(first_->rect().contains(button->geometry()));
        // QRect::right() is left + width - 1, so the last column of the 321 wide field is 320. The
        // button may end at 318 or later, which leaves two pixels for a frame.
        QVERIFY(button->geometry().right() >= first_->width() - 3);
        // The margin is as wide as the button, which keeps long text from running beneath it.
        QCOMPARE(first_->textMargins().right(), width);
        // If the button took the focus, the field would lose it, and with it the button.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    void wholeTextSelectedOnEntry() {
        // The entry by Tab has already taken place in init().
        QCOMPARE(first_->selectedText(), QStringLiteral("first text"));
        QTest::keyClick(first_, Qt::Key_Tab);
        QCOMPARE(second_->selectedText(), QStringLiteral("second text"));
    }

    void whiteFocusedOrNot() {
        // A palette holds a colour per group, so a white set for one group alone would still fail
        // here.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(first_->palette().color(group, QPalette::Base), QColor(Qt::white));
            QCOMPARE(second_->palette().color(group, QPalette::Base), QColor(Qt::white));
        }
    }

    void noLengthLimit() {
        // 40001 characters, more than the 32767 at which a QLineEdit cuts its text by default.
        const QString path = QStringLiteral("/") + QString(40000, QLatin1Char('a'));
        first_->setText(path);
        QCOMPARE(first_->text(), path);
    }

    void buttonClick_data() {
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<int>("clicks");
        QTestEventList ctrlReturn;
        ctrlReturn.addKeyClick(Qt::Key_Return, Qt::ControlModifier);
        QTest::newRow("Ctrl+Enter") << ctrlReturn << 1;
        QTestEventList ctrlEnter;
        // Keypad Enter carries KeypadModifier as well, so a test for modifiers equal to
        // ControlModifier alone would miss this row.
        ctrlEnter.addKeyClick(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::newRow("Ctrl+keypad Enter") << ctrlEnter << 1;
        QTestEventList enter;
        // Both Enter keys share this row, so 0 is the total for the two.
        enter.addKeyClick(Qt::Key_Return);
        enter.addKeyClick(Qt::Key_Enter, Qt::KeypadModifier);
        QTest::newRow("Enter alone") << enter << 0;
        QTestEventList shiftEnter;
        shiftEnter.addKeyClick(Qt::Key_Return, Qt::ShiftModifier);
        QTest::newRow("Shift+Enter") << shiftEnter << 0;
        QTestEventList ctrlAltEnter;
        ctrlAltEnter.addKeyClick(Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Ctrl+Alt+Enter") << ctrlAltEnter << 0;
    }
    void buttonClick() {
        QFETCH(QTestEventList, events);
        QFETCH(int, clicks);
        QSignalSpy spy(first_, &TEllipsesEdit::buttonClicked);
        // The events go straight to first_, whichever widget has the focus.
        events.simulate(first_);
        QCOMPARE(spy.count(), clicks);
        // Enter is the field's, with or without Ctrl: the window never sees it.
        QCOMPARE(host_->keysReceived, 0);
        // The whole text has been selected since init(), so a key that typed anything would have
        // replaced it.
        QCOMPARE(first_->text(), QStringLiteral("first text"));
    }

    void mouseClickOnButton() {
        QSignalSpy spy(first_, &TEllipsesEdit::buttonClicked);
        QTest::mouseClick(first_->EllipsisButton(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(QApplication::focusWidget(), first_);
    }

    void drop_data() {
        QTest::addColumn<PathKind>("kind");
        QTest::addColumn<DropItem>("item");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");  // %1: the temporary folder, with no trailing "/"
        QTest::newRow("file onto a file field")
            << PathKind::File << DropItem::File << true << QStringLiteral("%1/表.txt");
        QTest::newRow("folder onto the folder field")
            << PathKind::Folder << DropItem::Folder << true << QStringLiteral("%1/db/");
        // The field adds "/" to the folder's path even when that is the root, hence two slashes.
        QTest::newRow("root onto the folder field")
            << PathKind::Folder << DropItem::Root << true << QStringLiteral("//");
        // A refused row has no expected text; drop() compares with the field's earlier text
        // instead.
        QTest::newRow("folder onto a file field")
            << PathKind::File << DropItem::Folder << false << QString();
        QTest::newRow("file onto the folder field")
            << PathKind::Folder << DropItem::File << false << QString();
        QTest::newRow("two files") << PathKind::File << DropItem::TwoFiles << false << QString();
        QTest::newRow("remote file") << PathKind::File << DropItem::Remote << false << QString();
        QTest::newRow("missing folder")
            << PathKind::Folder << DropItem::Missing << false << QString();
    }
    void drop() {
        QFETCH(PathKind, kind);
        QFETCH(DropItem, item);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString base = QDir(folder.path()).canonicalPath();
        QVERIFY(testing::WriteFixture(base + QStringLiteral("/表.txt"), "x"));
        QVERIFY(QDir(base).mkdir(QStringLiteral("db")));
        QList<QUrl> urls;
        switch (item) {
            case DropItem::File:
                urls << QUrl::fromLocalFile(base + QStringLiteral("/表.txt"));
                break;
            case DropItem::Folder:
                // The URL already ends in "/", yet the expected text "%1/db/" ends in a single
                // one.
                urls << QUrl::fromLocalFile(base + QStringLiteral("/db/"));
                break;
            case DropItem::Root:
                urls << QUrl::fromLocalFile(QStringLiteral("/"));
                break;
            case DropItem::TwoFiles:
                // The same good file twice, so that the number of URLs is the only ground for
                // refusal.
                urls << QUrl::fromLocalFile(base + QStringLiteral("/表.txt"))
                     << QUrl::fromLocalFile(base + QStringLiteral("/表.txt"));
                break;
            case DropItem::Remote:
                urls << QUrl(QStringLiteral("https://example.invalid/a.txt"));
                break;
            case DropItem::Missing:
                urls << QUrl::fromLocalFile(base + QStringLiteral("/none"));
                break;
        }
        QMimeData data;
        data.setUrls(urls);
        TEllipsesEdit* field = kind == PathKind::File ? first_ : second_;
        const QString before = field->text();
        const QPoint at = field->rect().center();

        // Both events hold just a pointer to data, which must outlive them.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        // Sent even after a refused enter event, which a real drag wouldn't do, so the field has
        // to refuse the drop by itself as well.
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &dropped);
        QCOMPARE(dropped.isAccepted(), accepted);
        // For the folder row with base "/tmp/x", "%1/db/" becomes "/tmp/x/db/". The copy is needed
        // because replace() changes the string it is called on.
        QCOMPARE(field->text(),
                 accepted ? QString(text).replace(QStringLiteral("%1"), base) : before);
    }
};

}  // namespace mobconv

// Makes the QApplication that widgets need. The class has Q_OBJECT in a source file, so the moc
// output is included after it.
QTEST_MAIN(mobconv::EllipsesEditTest)
#include "ellipses_edit_test.moc"
