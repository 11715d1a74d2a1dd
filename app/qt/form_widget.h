// The main window in Qt: a top-level widget named TForm1 whose controls are
// made from the form description, each with its designer name as its
// objectName, and which runs every event through the shared handlers'
// dispatcher. It does nothing else.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "app/form/description.h"
#include "app/form/handlers.h"
#include "app/form/view.h"
#include "app/qt/dialogs.h"
#include "app/qt/waiting_box.h"
#include "records/platform/program_path.h"
#include "records/platform/user_folders.h"

namespace mobconv {

class FormWidget : public QWidget, public form::TView {
    Q_OBJECT

  public:
    // `executablePath` is asked at every show for the path that AppDir is
    // taken from, and `siteOf` for whose its folder is (form::TForm1); tests
    // give a path inside a folder of their own, or a site.
    explicit FormWidget(
        TDialogs& dialogs, std::function<std::string()> executablePath = platform::ProgramPath,
        std::function<platform::FolderSite(const std::string&)> siteOf = platform::SiteOf);

    QWidget* Control(form::Control control) const;
    form::TForm1& Form() { return form_; }

    std::string Text(form::Control field) override;
    void SetText(form::Control field, const std::string& text) override;
    bool Checked(form::Control checkBox) override;
    std::optional<std::string> ChooseFile(const form::FileChoice& choice) override;
    std::optional<std::string> ChooseFolder(const form::FolderChoice& choice) override;
    void ShowInformation(const std::string& title, const std::string& text) override;
    void ShowFailure(const std::string& title, const std::string& text) override;
    void ShowWaiting(const std::string& title, const std::string& text) override;
    bool WaitingGivenUp() override;
    void HideWaiting() override;
    const WaitingBox& Waiting() const { return waiting_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SetUpWindow();
    void CreateControls();
    QWidget* CreateControl(const form::ControlDescription& control, QWidget* parent);
    void SetTabOrder();

    TDialogs& dialogs_;
    form::TForm1 form_;
    std::array<QWidget*, form::kControls.size()> controls_{};
    QStyle* frameStyle_ = nullptr;
    WaitingBox waiting_;
};

}  // namespace mobconv
