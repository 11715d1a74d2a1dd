// A TDialogs that answers from a script instead of a user, and keeps every
// request and every box it was asked for, so that window tests can check both.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "app/qt/dialogs.h"

namespace mobconv::testing {

struct ShownBox {
    QString title;
    QString text;
};

class FakeDialogs final : public TDialogs {
  public:
    // Answers for the next dialogs, in order: a path confirms it, Cancel()
    // cancels, and a dialog with no answer left is cancelled too.
    std::deque<QString> fileAnswers;
    std::deque<QString> folderAnswers;
    static QString Cancel() { return QString(); }

    std::vector<FileChoice> fileRequests;
    std::vector<FolderChoice> folderRequests;
    std::vector<ShownBox> information;
    std::vector<ShownBox> failures;

    std::optional<QString> ChooseFile(QWidget*, const FileChoice& choice) override {
        fileRequests.push_back(choice);
        return Next(fileAnswers);
    }
    std::optional<QString> ChooseFolder(QWidget*, const FolderChoice& choice) override {
        folderRequests.push_back(choice);
        return Next(folderAnswers);
    }
    void ShowInformation(const QString& title, const QString& text) override {
        information.push_back({title, text});
    }
    void ShowFailure(const QString& title, const QString& text) override {
        failures.push_back({title, text});
    }

  private:
    static std::optional<QString> Next(std::deque<QString>& answers) {
        if (answers.empty()) return std::nullopt;
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
};

}  // namespace mobconv::testing
