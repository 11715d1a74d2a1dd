// Dialogs that answer from a script instead of a user and keep every request
// and box, so that the real window can be driven without modal dialogs.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/dialogs.h"

namespace mobconv::test {

struct ShownBox {
    std::string title;
    std::string text;
};

class FakeDialogs final : public win32::TDialogs {
  public:
    // A path confirms the dialog, nothing cancels it; no answer left cancels too.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<std::string>> folderAnswers;

    std::vector<form::FileChoice> fileRequests;
    std::vector<form::FolderChoice> folderRequests;
    std::vector<ShownBox> information;
    std::vector<ShownBox> failures;
    std::vector<HWND> owners;

    std::optional<std::string> ChooseFile(HWND owner, const form::FileChoice& choice) override {
        owners.push_back(owner);
        fileRequests.push_back(choice);
        return Next(fileAnswers);
    }
    std::optional<std::string> ChooseFolder(HWND owner, const form::FolderChoice& choice) override {
        owners.push_back(owner);
        folderRequests.push_back(choice);
        return Next(folderAnswers);
    }
    void ShowInformation(HWND owner, const std::string& title, const std::string& text) override {
        owners.push_back(owner);
        information.push_back({title, text});
    }
    void ShowFailure(HWND owner, const std::string& title, const std::string& text) override {
        owners.push_back(owner);
        failures.push_back({title, text});
    }

  private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace mobconv::test
