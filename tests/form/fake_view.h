// A view without a toolkit: fields are strings, the dialogs answer from a
// script, and every request and box is kept, so that the handlers can be
// tested as the views run them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/form/description.h"
#include "app/form/view.h"

namespace mobconv::test {

struct ShownBox {
    std::string title;
    std::string text;
};

// A dialog's scripted answer: a path confirms it, nothing cancels it.
using Answer = std::optional<std::string>;
inline const Answer kCancel = std::nullopt;

class FakeView final : public form::TView {
  public:
    // The fields start with their texts of the form description.
    FakeView() {
        for (const form::ControlDescription& control : form::kControls)
            if (form::IsPathField(control.kind)) texts[control.id] = std::string(control.text);
    }

    std::map<form::Control, std::string> texts;
    bool checked = true;

    // Answers for the next dialogs, in order; a dialog with none left is cancelled.
    std::deque<Answer> fileAnswers;
    std::deque<Answer> folderAnswers;
    // The next dialog fails as it opens instead of answering.
    bool failNextDialog = false;

    std::vector<form::FileChoice> fileRequests;
    std::vector<form::FolderChoice> folderRequests;
    std::vector<ShownBox> information;
    std::vector<ShownBox> failures;

    // The waiting boxes shown, how often the view was asked while one stood,
    // and how often one was taken away. `whileWaiting` answers each asking
    // with its number (from 1): true gives up; by default the user gives up
    // at once.
    std::vector<ShownBox> waiting;
    int waitingAsked = 0;
    int waitingHidden = 0;
    std::function<bool(int asked)> whileWaiting = [](int) { return true; };

    std::string Text(form::Control field) override { return texts.at(field); }
    void SetText(form::Control field, const std::string& text) override { texts.at(field) = text; }
    bool Checked(form::Control) override { return checked; }

    std::optional<std::string> ChooseFile(const form::FileChoice& choice) override {
        fileRequests.push_back(choice);
        FailIfAsked();
        return Next(fileAnswers);
    }
    std::optional<std::string> ChooseFolder(const form::FolderChoice& choice) override {
        folderRequests.push_back(choice);
        FailIfAsked();
        return Next(folderAnswers);
    }
    void ShowInformation(const std::string& title, const std::string& text) override {
        information.push_back({title, text});
    }
    void ShowFailure(const std::string& title, const std::string& text) override {
        failures.push_back({title, text});
    }

    void ShowWaiting(const std::string& title, const std::string& text) override {
        waiting.push_back({title, text});
    }
    bool WaitingGivenUp() override { return whileWaiting(++waitingAsked); }
    void HideWaiting() override { ++waitingHidden; }

  private:
    void FailIfAsked() {
        if (!failNextDialog) return;
        failNextDialog = false;
        throw std::bad_alloc();
    }
    static Answer Next(std::deque<Answer>& answers) {
        if (answers.empty()) return kCancel;
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace mobconv::test
