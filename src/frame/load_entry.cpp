// Load-time entry of the library. It needs no initialisation; on Windows it
// only declines the per-thread attach and detach notifications.
#if defined(_WIN32)
#  include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
#endif
