// Holds the program's single-instance semaphore for the given number of seconds without
// making a frame: what a first copy looks like to a second one early in its start-up.
// usage: hold_instance_name SECONDS MARKER (MARKER is created once the name is held)
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, "ZTDB3APP");
  if (semaphore == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
  HANDLE marker = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  Sleep(DWORD(std::atoi(argv[1])) * 1000);
  CloseHandle(semaphore);
  return 0;
}
