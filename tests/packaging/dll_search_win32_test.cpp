// The programs' DLL search under wine: a DLL in the program's own folder is
// not loaded by name once the process is set up as both programs set it up
// first of all; it is there, and loadable, as the look from the program's
// folder shows. A system DLL is still found by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "records/platform/process.h"

namespace mobconv {
namespace {

const wchar_t kPlanted[] = L"mobconv_planted.dll";

std::wstring FolderOf(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

TEST(DllSearch, APlantedDllIsNotLoadedByName) {
    platform::SetUpProcess();
    HMODULE planted = ::LoadLibraryW(kPlanted);
    const DWORD error = ::GetLastError();
    EXPECT_EQ(nullptr, planted) << "the DLL beside the program was loaded";
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), error);
    if (planted != nullptr) ::FreeLibrary(planted);

    // It is there: a search of the program's folder finds it.
    planted = ::LoadLibraryExW(kPlanted, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    ASSERT_NE(nullptr, planted) << "the test's DLL is missing beside it";
    EXPECT_EQ(FolderOf(nullptr), FolderOf(planted));
    EXPECT_NE(nullptr, ::GetProcAddress(planted, "PlantedDllMark"));
    ::FreeLibrary(planted);

    // A DLL of the system's, loaded later by name, comes from its folder.
    const HMODULE system = ::LoadLibraryW(L"version.dll");
    ASSERT_NE(nullptr, system);
    wchar_t systemFolder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(systemFolder, MAX_PATH);
    EXPECT_EQ(0, ::_wcsicmp((std::wstring(systemFolder, length) + L"\\").c_str(),
                            FolderOf(system).c_str()));
    ::FreeLibrary(system);
}

}  // namespace
}  // namespace mobconv
