/* The floor of bench/peer-compare: the least a Win32 program can do to put
 * a payload on disk. It reads one blob in one call, then creates each
 * folder and, per file, CreateFile, WriteFile, CloseHandle: no log, no
 * scratch name, no rename, no check.
 *
 *   floor_program <blob> <destination folder>
 *
 * The blob: an index of lines "<relative path>\t<size>\n" ending with an
 * empty line, then the files' contents one after the other. Exit code 0
 * when every file was written. */
#include <windows.h>

#include <stdlib.h>
#include <string.h>

static int MakeParents(const char *dest, const char *rel) {
  char path[MAX_PATH * 2];
  size_t n = strlen(dest);
  memcpy(path, dest, n);
  path[n++] = '\\';
  for (const char *p = rel; *p; ++p) {
    if (*p == '\\') {
      path[n] = 0;
      CreateDirectoryA(path, NULL); /* an existing one is no failure */
    }
    path[n++] = *p;
  }
  return 1;
}

int main(int argc, char **argv) {
  if (argc != 3) return 1;
  HANDLE in = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (in == INVALID_HANDLE_VALUE) return 1;
  DWORD size = GetFileSize(in, NULL), got = 0;
  char *blob = (char *)malloc(size + 1);
  if (!blob || !ReadFile(in, blob, size, &got, NULL) || got != size) return 1;
  CloseHandle(in);
  blob[size] = 0;
  CreateDirectoryA(argv[2], NULL);

  char *end = strstr(blob, "\n\n");
  if (!end) return 1;
  char *data = end + 2;
  char *line = blob;
  char last[MAX_PATH] = "";
  while (line < end + 1) {
    char *nl = strchr(line, '\n');
    char *tab = memchr(line, '\t', (size_t)(nl - line));
    if (!tab) return 1;
    *tab = 0;
    DWORD length = (DWORD)strtoul(tab + 1, NULL, 10);
    char *slash = strrchr(line, '\\');
    if (slash && (strncmp(last, line, (size_t)(slash - line)) != 0 || last[slash - line] != 0)) {
      MakeParents(argv[2], line);
      memcpy(last, line, (size_t)(slash - line));
      last[slash - line] = 0;
    }
    char path[MAX_PATH * 2];
    strcpy(path, argv[2]);
    strcat(path, "\\");
    strcat(path, line);
    HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    if (out == INVALID_HANDLE_VALUE || !WriteFile(out, data, length, &written, NULL) || written != length)
      return 1;
    CloseHandle(out);
    data += length;
    line = nl + 1;
  }
  return 0;
}
