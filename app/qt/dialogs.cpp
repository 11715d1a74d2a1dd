/*
 * Builds Qt dialogs and boxes from the given settings, runs them and turns the answer back into a
 * native path. The Make functions only configure; the QtDialogs methods call exec() and own the
 * object, which is destroyed when they return. Both choosers go through FirstSelected, so
 * cancelling and an empty selection look the same to the caller.
 */
#include "app/qt/dialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/form/box_text.h"
#include "app/form/form_texts.h"
#include "app/qt/native_text.h"

namespace mobconv {

namespace {

// Centred on the screen rather than on a window: the information box belongs
// to the application, not to the main window.
class ScreenCentredBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        // The base class goes first because it settles the box's size and its own placement; a
        // move made before it would use the wrong size or be overridden.
        QMessageBox::showEvent(event);
        const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (shown == nullptr) return;
        QRect frame = frameGeometry();
        // The available area leaves out panels and taskbars. A frame of 400 by 200 in an area of
        // 1920 by 1080 at the origin lands with its corner at (760, 440).
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
};

// A zero-width space where the text runs too long without a break
// (box_text.h): Qt breaks a line there, and shows nothing of it.
QString Breakable(const QString& text) {
    return QString::fromStdString(form::WithLineBreaks(text.toStdString(), "\u200B"));
}

std::optional<QString> FirstSelected(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

}  // namespace

// Text "Data" with pattern "*.txt;*.*" becomes "Data (*.txt *)". Qt separates patterns by spaces,
// so the semicolons are replaced first, and empty parts, as from "*.txt; *.csv", are skipped.
QStringList NameFilters(const std::vector<form::FilterEntry>& entries) {
    QStringList filters;
    for (const form::FilterEntry& entry : entries) {
        QString patterns = FromNativePath(entry.pattern);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QStringList each = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& pattern : each)
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        filters << FromNativePath(entry.text) + QStringLiteral(" (") + each.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileChoice& choice) {
    auto dialog = std::make_unique<QFileDialog>(owner);
    // Set before the rest, since the search for the name box below needs the widgets of Qt's own
    // dialog, which a native one doesn't have.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Any name may be confirmed, also one that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(choice.nameFilters);
    // An index out of range, or an empty filter list, leaves the selection as Qt made it.
    if (choice.filterIndex >= 0 && choice.filterIndex < choice.nameFilters.size())
        dialog->selectNameFilter(choice.nameFilters[choice.filterIndex]);
    dialog->setDirectory(choice.initialDir);
    // Into the name box as it is: selectFile() would open the dialog in a
    // full path's folder and show only the name.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(choice.fileName);
    else if (!choice.fileName.isEmpty())
        dialog->selectFile(choice.fileName);
    return dialog;
}

// ShowDirsOnly takes effect only together with the Directory file mode, so the two settings belong
// together.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const FolderChoice& choice) {
    auto dialog = std::make_unique<QFileDialog>(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setWindowTitle(choice.instruction);
    dialog->setDirectory(choice.selectedFolder);
    return dialog;
}

std::unique_ptr<QMessageBox> MakeInformationBox(const QString& title, const QString& text) {
    auto box = std::make_unique<ScreenCentredBox>();
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(title);
    // Plain text, because Qt would otherwise guess the format, and a message or path containing
    // something like "<b>" could be shown as markup with characters missing.
    box->setTextFormat(Qt::PlainText);
    box->setText(Breakable(text));
    QPushButton* ok =
        box->addButton(QString::fromUtf8(window_texts::kOkButton), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    // Escape and closing the box by its frame count as this button, just as Enter does through the
    // default button.
    box->setEscapeButton(ok);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

std::unique_ptr<QMessageBox> MakeFailureBox(const QString& title, const QString& text) {
    // The text is left empty here and set below, once the format is plain and the break points are
    // in.
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Critical, title, QString(), QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setText(Breakable(text));
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

std::optional<QString> QtDialogs::ChooseFile(QWidget* owner, const FileChoice& choice) {
    const auto dialog = MakeFileDialog(owner, choice);
    const auto chosen = FirstSelected(*dialog);
    if (!chosen) return std::nullopt;
    // Qt gives paths with "/" on every platform; on Windows this makes them "\", and on Linux it
    // changes nothing.
    return QDir::toNativeSeparators(*chosen);
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* owner, const FolderChoice& choice) {
    const auto dialog = MakeFolderDialog(owner, choice);
    const auto chosen = FirstSelected(*dialog);
    if (!chosen) return std::nullopt;
    // cleanPath keeps the root's separator and drops every other trailing one.
    return QDir::toNativeSeparators(QDir::cleanPath(*chosen));
}

void QtDialogs::ShowInformation(const QString& title, const QString& text) {
    MakeInformationBox(title, text)->exec();
}

void QtDialogs::ShowFailure(const QString& title, const QString& text) {
    MakeFailureBox(title, text)->exec();
}

}  // namespace mobconv
