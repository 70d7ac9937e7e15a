// Stays alive for the whole test run, so Wine's desktop and service processes, started while it
// runs, are never shut down and started again by a test: a process started on behalf of a test
// keeps that test's error output open, and ctest waits for it after the test has ended.
#include <windows.h>

int main()
{
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
}
