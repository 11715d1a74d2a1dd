// The main window's behaviour, written once for every view: the event
// handlers, the dialogs' settings that live as long as the window, and the
// dispatcher through which a view runs every handler. A job handler reads its
// fields, calls the job and shows the closing message; nothing here knows a
// toolkit.
#pragma once

#include <functional>
#include <string>

#include "app/form/description.h"
#include "app/form/view.h"
#include "app/form/waiting_box.h"
#include "jobs/job_context.h"
#include "records/platform/program_path.h"
#include "records/platform/user_folders.h"

namespace mobconv::form {

// An open-file dialog with its settings kept between openings.
struct TOpenDialog {
    std::string Filter;   // "text|pattern|text|pattern"
    int FilterIndex = 1;  // 1-based
    std::string InitialDir;
    // The preset name when it opens; after a confirmation, the chosen file's
    // full path, which is the preset of the next opening.
    std::string FileName;

    // True when the user confirmed a file.
    bool Execute(TView& view);
};

// The folder dialog: the whole file system, folders only.
struct TSelectFolderDialog {
    std::string Title;      // the instruction shown with the folders
    std::string Directory;  // selected when it opens; after a confirmation, the chosen folder

    bool Execute(TView& view);
};

// A folder path as the database folder field holds it: one platform separator
// appended, whatever the path ends with, because the survey appends its file
// names directly to the text (a root "/" gives "//").
std::string FolderFieldText(const std::string& folder);

class TForm1 {
  public:
    // `executablePath` is asked at every show for the path that AppDir is
    // taken from (empty when the system can't tell), and `siteOf` for whose
    // its folder is (program_folder.h); tests give a path inside a folder of
    // their own, and a site.
    explicit TForm1(
        TView& view, std::function<std::string()> executablePath = platform::ProgramPath,
        std::function<platform::FolderSite(const std::string&)> siteOf = platform::SiteOf);

    // Runs one handler; a failure is shown in the failure box and goes no
    // further. Every event of a view comes in here.
    void Run(Handler handler) noexcept;

    TOpenDialog mob_jpDialog;
    TOpenDialog mob_jp_stat_dbDialog;
    TOpenDialog import_mob_stat_dbDialog;
    TSelectFolderDialog SelectFolderDialog1;

    // The program folder with its trailing separator, as native bytes; empty
    // until the window is first shown, and kept as it was by a show that
    // fails. Every job writes its files here, and every dialog opens here.
    std::string AppDir;

    // The handlers, one for each of MOBCONV_FORM_HANDLERS; a view calls them
    // only through Run.
#define MOBCONV_HANDLER_DECLARATION(name) void name();
    MOBCONV_FORM_HANDLERS(MOBCONV_HANDLER_DECLARATION)
#undef MOBCONV_HANDLER_DECLARATION

  private:
    void Call(Handler handler);
    void ChooseFileFor(TOpenDialog& dialog, Control field);
    void ShowMessage(const std::string& cp932);
    // What every job of the window is handed: its own threads, and the
    // window's sink.
    JobContext Context() { return JobContext(events_); }

    TView& view_;
    WaitingBoxEvents events_{view_};
    std::function<std::string()> executablePath_;
    std::function<platform::FolderSite(const std::string&)> siteOf_;
};

}  // namespace mobconv::form
