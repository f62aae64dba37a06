// stmdrv_probe.exe: a test-only stand-in (never on a product medium) for the
// parallel-port driver installer that the ST6 emulator writer starts as
// "STMDRV\Setup.exe" from the medium. It writes "started" with its command
// line to C:\stmdrv-probe.txt, then stays until the test creates
// C:\stmdrv-probe.release (or a minute has passed), and writes how it ended:
// a setup that waited for it would only go on after "timed out".
#include <windows.h>

#include <cstdio>

namespace {

constexpr char kMarker[] = "C:\\stmdrv-probe.txt";
constexpr char kRelease[] = "C:\\stmdrv-probe.release";

void Note(const char* text) {
  if (FILE* f = std::fopen(kMarker, "ab")) {
    std::fputs(text, f);
    std::fputs("\r\n", f);
    std::fclose(f);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char line[1024];
  std::snprintf(line, sizeof line, "started %s", GetCommandLineA());
  Note(line);
  for (int i = 0; i < 600; ++i) {
    if (GetFileAttributesA(kRelease) != INVALID_FILE_ATTRIBUTES) {
      Note("released");
      return 0;
    }
    Sleep(100);
  }
  Note("timed out");
  return 1;
}
