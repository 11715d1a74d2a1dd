#include "app/form/handlers.h"

#include "app/form/box_text.h"
#include "app/form/failure_display.h"
#include "app/form/program_folder.h"
#include "app/form/title.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"
#include "records/file_system.h"
#include "records/folder_paths.h"

namespace mobconv::form {

namespace {

// Copies the description's texts into strings that the dialog owns. InitialDir is left out because
// ChooseFileFor sets it at every opening.
void SetUp(TOpenDialog& dialog, const OpenDialogDescription& description) {
    dialog.Filter = description.filter;
    dialog.FilterIndex = description.filterIndex;
    dialog.FileName = description.fileName;
}

// The database folder as the survey takes it. A folder typed or pasted
// without its trailing separator (as the address bars of file managers give
// it) gets one, as the folder dialog's always has.
std::string DatabaseFolder(TView& view) { return WithSeparator(view.Text(role::databaseFolder)); }

// The report mode as the check box stands.
ReportMode ModeOf(TView& view) {
    return view.Checked(role::shortReport) ? ReportMode::Short : ReportMode::Full;
}

}  // namespace

bool TOpenDialog::Execute(TView& view) {
    // The filter entries are views into the Filter member, so Filter must stay unchanged while the
    // view shows the dialog.
    const auto chosen =
        view.ChooseFile(FileChoice{InitialDir, FileName, FilterEntries(Filter), FilterIndex});
    // A cancelled dialog leaves FileName alone, so the earlier preset is offered again next time.
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

bool TSelectFolderDialog::Execute(TView& view) {
    const auto chosen = view.ChooseFolder(FolderChoice{Directory, Title});
    if (!chosen) return false;
    Directory = *chosen;
    return true;
}

std::string FolderFieldText(const std::string& folder) {
    return folder + std::string(fs::kSeparator);
}

TForm1::TForm1(TView& view, std::function<std::string()> executablePath,
               std::function<platform::FolderSite(const std::string&)> siteOf)
    : view_(view), executablePath_(std::move(executablePath)), siteOf_(std::move(siteOf)) {
    SetUp(mob_jpDialog, OpenDialogOf(role::nameSource));
    SetUp(mob_jp_stat_dbDialog, OpenDialogOf(role::statDbSource));
    SetUp(import_mob_stat_dbDialog, OpenDialogOf(role::checkListSource));
    SelectFolderDialog1.Title = kFolderDialog.title;
}

void TForm1::Run(Handler handler) noexcept {
    try {
        const auto message = CaughtFailure([this, handler] { Call(handler); });
        // Tests whether a message exists, not whether it has text: a failure with an empty message
        // still opens the box.
        if (message) view_.ShowFailure(ApplicationTitle(), FailureBoxText(*message));
    } catch (...) {
        // Showing the failure failed too (memory is gone): nothing is left
        // to tell the user with, and the event loop must still go on.
    }
}

void TForm1::Call(Handler handler) {
    switch (handler) {
        case Handler::None:
            return;
#define MOBCONV_HANDLER_CASE(name) \
    case Handler::name:            \
        return name();
            MOBCONV_FORM_HANDLERS(MOBCONV_HANDLER_CASE)
#undef MOBCONV_HANDLER_CASE
    }
}

void TForm1::FormShow() { AppDir = WindowFolder(executablePath_(), siteOf_); }

void TForm1::ChooseFileFor(TOpenDialog& dialog, Control field) {
    // Every opening starts from the program folder again; only the file name carries over from the
    // last choice. Text typed into the field is not read back into the dialog.
    dialog.InitialDir = AppDir;
    if (dialog.Execute(view_)) view_.SetText(field, dialog.FileName);
}

void TForm1::mob_jpButtonClick() { ChooseFileFor(mob_jpDialog, role::nameSource); }

void TForm1::mob_jp_stat_dbButtonClick() {
    ChooseFileFor(mob_jp_stat_dbDialog, role::statDbSource);
}

void TForm1::EllipsesEdit1ButtonClick() {
    ChooseFileFor(import_mob_stat_dbDialog, role::checkListSource);
}

void TForm1::EllipsesEdit2ButtonClick() {
    SelectFolderDialog1.Directory = AppDir;
    if (SelectFolderDialog1.Execute(view_))
        view_.SetText(role::databaseFolder, FolderFieldText(SelectFolderDialog1.Directory));
}

void TForm1::Button3Click() {
    for (const FixedName& fixed : kButton3Names) {
        const std::string name(fixed.name);
        view_.SetText(fixed.field,
                      fixed.field == role::databaseFolder ? FolderFieldText(name) : name);
    }
}

void TForm1::Button1Click() {
    ShowMessage(MakeNameList(view_.Text(role::nameSource), KnownAppDir(AppDir), Context()));
}

void TForm1::SpeedButton1Click() {
    MakeCheckList(view_.Text(role::checkListSource), KnownAppDir(AppDir), Context());
}

void TForm1::Button2Click() {
    ShowMessage(ConvertStatDb(view_.Text(role::statDbSource), KnownAppDir(AppDir), Context()));
}

void TForm1::SpeedButton2Click() {
    ShowMessage(
        SurveyDatabase(DatabaseFolder(view_), KnownAppDir(AppDir), ModeOf(view_), Context()));
}

// The two steps of SpeedButton1Click and SpeedButton2Click under one hold of
// the program folder, so that no other job replaces or deletes the check list
// between them. A failure of the first step ends the whole job.
void TForm1::Button4Click() {
    ShowMessage(RunSurvey(view_.Text(role::checkListSource), DatabaseFolder(view_),
                          KnownAppDir(AppDir), ModeOf(view_), Context()));
}

void TForm1::ShowMessage(const std::string& cp932) {
    view_.ShowInformation(ApplicationTitle(), BoxText(cp932));
}

}  // namespace mobconv::form
