// file_holder.exe: a test-only Windows program (never on a product medium)
// that keeps a file open with no sharing, as a running program keeps its
// files, so that nobody else can delete it:
//
//   file_holder <file> <ready flag> <release flag>
//
// Once the file is held it creates <ready flag>; it lets go when <release
// flag> appears (watched through the folder's change notifications) or
// after two minutes. Exit code 0 when the file was held, 1 when it could
// not be opened.
#include <windows.h>

#include <string>

namespace {

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

std::string FolderOf(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  HANDLE held = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  HANDLE change = FindFirstChangeNotificationA(FolderOf(argv[3]).c_str(), FALSE,
                                               FILE_NOTIFY_CHANGE_FILE_NAME);
  HANDLE ready = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  DWORD deadline = GetTickCount() + 120000;
  while (!Exists(argv[3]) && static_cast<LONG>(deadline - GetTickCount()) > 0) {
    if (change == INVALID_HANDLE_VALUE) {
      Sleep(200);  // no notifications here: look again shortly
      continue;
    }
    WaitForSingleObject(change, 1000);
    FindNextChangeNotification(change);
  }
  if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
  CloseHandle(held);
  return 0;
}
