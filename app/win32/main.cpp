// The program mobconv.exe: the window on Windows.
#include <ole2.h>
#include <windows.h>

#include "app/form/executable_path.h"
#include "app/form/failure_display.h"
#include "app/form/title.h"
#include "app/win32/dialogs.h"
#include "app/win32/form_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // The shell's folder browser wants OLE on the thread.
    const HRESULT ole = ::OleInitialize(nullptr);
    mobconv::win32::Win32Dialogs dialogs;
    int status = 0;
    {
        // Without its own path the program starts untitled; the show event
        // then fails on the same path and tells why, like any other failure.
        mobconv::form::CaughtFailure([] {
            mobconv::form::SetApplicationTitle(
                mobconv::form::TitleFromExecutable(mobconv::form::ExecutablePath()));
        });
        mobconv::win32::FormWindow window(dialogs, mobconv::form::ExecutablePath,
                                          [] { ::PostQuitMessage(0); });
        window.Show(showCommand);
        status = mobconv::win32::RunMessageLoop(window.Handle());
    }
    if (SUCCEEDED(ole)) ::OleUninitialize();
    return status;
}
