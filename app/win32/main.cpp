// The program mobconv.exe: the window on Windows.
#include <ole2.h>
#include <windows.h>

#include "app/form/title.h"
#include "app/win32/dialogs.h"
#include "app/win32/form_window.h"
#include "records/platform/process.h"
#include "records/platform/program_path.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    mobconv::platform::SetUpProcess();
    // The shell's folder browser wants OLE on the thread.
    const HRESULT ole = ::OleInitialize(nullptr);
    mobconv::win32::Win32Dialogs dialogs;
    int status = 0;
    {
        // Has to come before the window, whose constructor reads the title for the taskbar entry.
        mobconv::form::SetApplicationTitle(
            mobconv::form::TitleFromExecutable(mobconv::platform::ProgramPath()));
        // Destroying the window posts the quit message that ends the loop below.
        mobconv::win32::FormWindow window(dialogs, mobconv::platform::ProgramPath,
                                          [] { ::PostQuitMessage(0); });
        window.Show(showCommand);
        status = mobconv::win32::RunMessageLoop(window.Handle());
    }
    // The inner block has ended, so the window is gone before OLE is; only a successful
    // OleInitialize is balanced.
    if (SUCCEEDED(ole)) ::OleUninitialize();
    return status;
}
