// Stands in for a running Steam client: a program named steam (steam.exe on Windows) that only
// waits, a minute at most, until the test ends it.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

int main() {
#ifdef _WIN32
    Sleep(60 * 1000);
#else
    sleep(60);
#endif
    return 0;
}
