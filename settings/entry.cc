// The DLL entry function. Loading runs only the static initialisation of the
// library's globals and unloading their destruction; nothing else starts.
#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
