/*
 * Implements the path field: a line edit with a child button that follows the focus, and drops
 * that replace the whole text. A click and Ctrl+Enter both come out as buttonClicked, and whoever
 * connects to it runs the dialog and sets the text. The three drag handlers all ask
 * DroppedPathText, so the feedback during a drag agrees with the drop. Drags without URLs, such as
 * plain text, keep QLineEdit's own behaviour.
 */
#include "app/qt/ellipses_edit.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <limits>

#include "app/form/form_texts.h"
#include "app/form/handlers.h"
#include "app/qt/native_text.h"

namespace mobconv {

std::optional<QString> DroppedPathText(const QMimeData& data, PathKind kind) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
    const QFileInfo info(urls.first().toLocalFile());
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    switch (kind) {
        case PathKind::File:
            // Only folders are refused: isDir() is also false for a path that does not exist, so
            // such a path passes.
            if (info.isDir()) return std::nullopt;
            return path;
        case PathKind::Folder:
            if (!info.isDir()) return std::nullopt;
            // cleanPath has dropped a trailing separator, so the folder "/home/docs/" arrives here
            // as "/home/docs" and gets its separator back.
            return FromNativePath(form::FolderFieldText(NativePath(path)));
    }
    return std::nullopt;
}

TEllipsesEdit::TEllipsesEdit(PathKind kind, QWidget* parent)
    : QLineEdit(parent), kind_(kind), button_(new QToolButton(this)) {
    button_->setObjectName(QStringLiteral("EllipsisButton"));
    button_->setText(QString::fromUtf8(window_texts::kEllipsis));
    // If a click moved the focus to the button, the field's focusOutEvent would hide the button in
    // the middle of that click.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->hide();
    connect(button_, &QToolButton::clicked, this, &TEllipsesEdit::buttonClicked);

    // The margin is as wide as the button, so text never runs beneath it. It stays while the
    // button is hidden, so the text does not shift on focus.
    const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setTextMargins(0, 0, buttonWidth, 0);

    // White whether focused or not, and also while the window is inactive.
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, Qt::white);
    setPalette(colours);
    // No length limit: a long path is kept whole, never cut at Qt's default.
    setMaxLength(std::numeric_limits<int>::max());
    setAcceptDrops(true);
    PlaceButton();
}

void TEllipsesEdit::PlaceButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // With a width of 200, a height of 21, a frame of 2 and a button width of 16, the button lies
    // at (182, 2) and measures 16 x 17, inside the frame.
    button_->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, height() - 2 * frame);
}

void TEllipsesEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    button_->show();
    // A context menu gives the focus back without a new entry into the field.
    if (event->reason() != Qt::PopupFocusReason) selectAll();
}

void TEllipsesEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup such as the context menu only borrows the focus, so the button stays visible
    // meanwhile.
    if (event->reason() != Qt::PopupFocusReason) button_->hide();
}

void TEllipsesEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on the numeric keypad carries KeypadModifier; without masking it, Ctrl with that
        // key would not compare equal. Ctrl+Shift+Enter does not match and is swallowed.
        const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && button_->isVisible()) emit buttonClicked();
        // Taken here in any case: Enter never reaches the window.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEllipsesEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The button is not in a layout, so it has to be moved to the new right end by hand.
    PlaceButton();
}

void TEllipsesEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        QLineEdit::dragEnterEvent(event);
        return;
    }
    if (DroppedPathText(*event->mimeData(), kind_))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEllipsesEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        QLineEdit::dragMoveEvent(event);
        return;
    }
    // The same test as on entering; QLineEdit's own handler would judge the drag as text.
    if (DroppedPathText(*event->mimeData(), kind_))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEllipsesEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const auto text = DroppedPathText(*event->mimeData(), kind_);
    if (!text) {
        event->ignore();
        return;
    }
    // Replaces the whole text, whereas QLineEdit's own drop would insert at the cursor.
    setText(*text);
    event->acceptProposedAction();
}

}  // namespace mobconv
