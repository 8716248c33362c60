// Stands in for a version of Zelvorin from before the running mark: a program that runs until it
// is ended and holds no mark, so that only its program file, locked while it runs, tells the
// installer that it runs. It says "running" once it does.

#include <windows.h>

#include <cstdio>

int main()
{
    std::puts("running");
    std::fflush(stdout);
    Sleep(INFINITE);
}
