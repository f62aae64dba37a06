/* The floor of bench/peer-compare: the least a Win32 program can do to put
 * a payload on disk. It reads one blob in one call, then creates each
 * folder and, per file, CreateFile, WriteFile, CloseHandle: no log, no
 * scratch name, no rename, no check.
 *
 *   floor_program <blob> <destination folder>
 *
 * The blob: an index of lines "<relative path>\t<size>\n" ending with an
 * empty line, then the files' contents one after the other. Exit code 0
 * when every file was written.
 *
 * A blob too large for a 32-bit process to hold (the scale runs' 600 MB)
 * is read in two steps instead: the index, then each file's content into
 * one buffer of the largest file's size, right before it is written. */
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

/* The index alone (its bytes through the empty line), read from the
 * start of the blob in growing pieces; NULL when there is none. */
static char *ReadIndex(HANDLE in, DWORD *indexBytes) {
  DWORD cap = 1 << 20, have = 0;
  char *buf = NULL;
  for (;;) {
    char *more = (char *)realloc(buf, cap + 1);
    if (!more) return NULL;
    buf = more;
    DWORD got = 0;
    if (!ReadFile(in, buf + have, cap - have, &got, NULL)) return NULL;
    have += got;
    buf[have] = 0;
    char *end = strstr(buf, "\n\n");
    if (end) {
      *indexBytes = (DWORD)(end + 2 - buf);
      return buf;
    }
    if (got == 0) return NULL;
    cap *= 2;
  }
}

int main(int argc, char **argv) {
  if (argc != 3) return 1;
  HANDLE in = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (in == INVALID_HANDLE_VALUE) return 1;
  DWORD size = GetFileSize(in, NULL), got = 0;
  char *blob = (char *)malloc(size + 1);
  char *buffer = NULL; /* the streamed form's buffer, NULL when the blob is held */
  char *end, *data;
  if (blob && ReadFile(in, blob, size, &got, NULL) && got == size) {
    blob[size] = 0;
    end = strstr(blob, "\n\n");
    if (!end) return 1;
    data = end + 2;
  } else {
    free(blob);
    DWORD indexBytes = 0, largest = 1;
    if (SetFilePointer(in, 0, NULL, FILE_BEGIN) != 0 || !(blob = ReadIndex(in, &indexBytes)) ||
        SetFilePointer(in, (LONG)indexBytes, NULL, FILE_BEGIN) != indexBytes)
      return 1;
    end = blob + indexBytes - 2;
    for (char *l = blob; l < end + 1; l = strchr(l, '\n') + 1) {
      char *tab = memchr(l, '\t', (size_t)(strchr(l, '\n') - l));
      if (!tab) return 1;
      DWORD length = (DWORD)strtoul(tab + 1, NULL, 10);
      if (length > largest) largest = length;
    }
    if (!(buffer = (char *)malloc(largest))) return 1;
    data = buffer;
  }
  CreateDirectoryA(argv[2], NULL);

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
    if (buffer && (!ReadFile(in, buffer, length, &got, NULL) || got != length)) return 1;
    HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    if (out == INVALID_HANDLE_VALUE || !WriteFile(out, data, length, &written, NULL) || written != length)
      return 1;
    CloseHandle(out);
    if (!buffer) data += length;
    line = nl + 1;
  }
  CloseHandle(in);
  return 0;
}
