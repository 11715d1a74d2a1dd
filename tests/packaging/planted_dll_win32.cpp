// A DLL of no system's name, built beside the DLL search test: a stand-in
// for one planted in the program's folder.
#include <windows.h>

extern "C" __declspec(dllexport) int PlantedDllMark() { return 1; }
