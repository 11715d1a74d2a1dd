// The window's modal dialogs and boxes behind one small interface, so that the
// window's handlers can be driven by tests that answer them without a user.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "app/form/description.h"

class QWidget;

namespace mobconv {

// What an open-file dialog is opened with.
struct FileChoice {
    QString initialDir;
    QString fileName;         // preset in the name box: a name or a full path
    QStringList nameFilters;  // in Qt's "text (patterns)" form
    int filterIndex = 0;      // 0-based into nameFilters
};

// What a folder dialog is opened with.
struct FolderChoice {
    QString selectedFolder;
    QString instruction;
};

class TDialogs {
  public:
    virtual ~TDialogs() = default;

    // The confirmed file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFile(QWidget* owner, const FileChoice& choice) = 0;
    // The confirmed folder's path, without a trailing separator except for
    // the root; nothing when the user cancelled.
    virtual std::optional<QString> ChooseFolder(QWidget* owner, const FolderChoice& choice) = 0;
    // A job's closing message; returns when the user has closed the box.
    virtual void ShowInformation(const QString& title, const QString& text) = 0;
    // A failure's message, already in the form that the user sees.
    virtual void ShowFailure(const QString& title, const QString& text) = 0;
};

// The real dialogs. Qt's own dialog classes are used rather than the desktop's
// native ones, so that every setting below holds the same on every desktop.
class QtDialogs final : public TDialogs {
  public:
    std::optional<QString> ChooseFile(QWidget* owner, const FileChoice& choice) override;
    std::optional<QString> ChooseFolder(QWidget* owner, const FolderChoice& choice) override;
    void ShowInformation(const QString& title, const QString& text) override;
    void ShowFailure(const QString& title, const QString& text) override;
};

// The dialogs and boxes as QtDialogs builds them, ready to run; apart so that
// their settings can be checked without running them. A box's text gets a
// zero-width space wherever it runs too long without a place to break a
// line, so that all of it shows.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileChoice& choice);
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const FolderChoice& choice);
std::unique_ptr<QMessageBox> MakeInformationBox(const QString& title, const QString& text);
std::unique_ptr<QMessageBox> MakeFailureBox(const QString& title, const QString& text);

// A filter's entries as Qt name filters that show only the text. The pattern
// "*.*" matches every name, as it does on Windows, and not only names with a
// dot; several patterns are separated by ";".
QStringList NameFilters(const std::vector<form::FilterEntry>& entries);

}  // namespace mobconv
