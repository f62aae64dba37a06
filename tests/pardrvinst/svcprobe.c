/* Test-only program for the driver installer's Wine tests (never on a
 * medium): reads, creates and removes services through the real service
 * control manager and writes what it found to a file, so the tests never
 * read a Wine program's output through a pipe.
 *
 *   svcprobe <out-file> query <name>...
 *   svcprobe <out-file> create <name> <type> <start> <error> <binary> <group> <deps> <display>
 *   svcprobe <out-file> start <name>
 *   svcprobe <out-file> stop <name>
 *   svcprobe <out-file> remove <name>...
 *   svcprobe <out-file> message <code>
 *
 * Numbers are decimal; <deps> is a list separated by ";" and "-" stands for
 * an empty <group>, <deps> or <display>. query writes, per service, either
 * "<name>: missing <error>" or "<name>.<field>=<value>" lines for type,
 * start, error, binary, group, deps (";"-separated), display, account,
 * state (the current state of the service's status) and depend_on_service,
 * the registry's DependOnService value as it is stored, each zero byte
 * written as "\0" (the service manager of Wine does not return the
 * dependencies). message writes the system's text for an error code, as
 * FormatMessageA gives it without inserts. The exit code is 0 when every
 * step did what it was asked. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static FILE *out;

static const char *dash_empty(const char *s) { return strcmp(s, "-") == 0 ? "" : s; }

static int query(SC_HANDLE scm, const char *name) {
  SC_HANDLE svc = OpenServiceA(scm, name, SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS);
  if (!svc) {
    fprintf(out, "%s: missing %lu\n", name, GetLastError());
    return 0;
  }
  DWORD need = 0;
  QueryServiceConfigA(svc, NULL, 0, &need);
  QUERY_SERVICE_CONFIGA *cfg = (QUERY_SERVICE_CONFIGA *)calloc(1, need + 16);
  int ok = cfg && QueryServiceConfigA(svc, cfg, need + 16, &need);
  if (ok) {
    fprintf(out, "%s.type=%lu\n", name, cfg->dwServiceType);
    fprintf(out, "%s.start=%lu\n", name, cfg->dwStartType);
    fprintf(out, "%s.error=%lu\n", name, cfg->dwErrorControl);
    fprintf(out, "%s.binary=%s\n", name, cfg->lpBinaryPathName ? cfg->lpBinaryPathName : "");
    fprintf(out, "%s.group=%s\n", name, cfg->lpLoadOrderGroup ? cfg->lpLoadOrderGroup : "");
    fprintf(out, "%s.deps=", name);
    /* A doubly zero-terminated list: each name, then an empty one. */
    for (const char *d = cfg->lpDependencies; d && *d; d += strlen(d) + 1)
      fprintf(out, "%s%s", d == cfg->lpDependencies ? "" : ";", d);
    fprintf(out, "\n%s.display=%s\n", name, cfg->lpDisplayName ? cfg->lpDisplayName : "");
    fprintf(out, "%s.account=%s\n", name, cfg->lpServiceStartName ? cfg->lpServiceStartName : "");
  } else {
    fprintf(out, "%s: config unreadable %lu\n", name, GetLastError());
  }
  SERVICE_STATUS st;
  if (QueryServiceStatus(svc, &st))
    fprintf(out, "%s.state=%lu\n", name, st.dwCurrentState);
  char key[300];
  HKEY hk;
  snprintf(key, sizeof key, "System\\CurrentControlSet\\Services\\%s", name);
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &hk) == ERROR_SUCCESS) {
    unsigned char data[1024];
    DWORD size = sizeof data, type = 0;
    if (RegQueryValueExA(hk, "DependOnService", NULL, &type, data, &size) == ERROR_SUCCESS) {
      fprintf(out, "%s.depend_on_service=", name);
      for (DWORD i = 0; i < size; ++i) {
        if (data[i])
          fputc(data[i], out);
        else
          fputs("\\0", out);
      }
      fputc('\n', out);
    }
    RegCloseKey(hk);
  }
  free(cfg);
  CloseServiceHandle(svc);
  return ok;
}

/* Wide copy of an ANSI string; a ";"-separated list becomes a doubly
 * zero-terminated one. CreateServiceW: the ANSI entry of some Wine versions
 * converts the dependency list as a single string. */
static WCHAR *widen(const char *s, int list) {
  int n = MultiByteToWideChar(CP_ACP, 0, s, -1, NULL, 0);
  WCHAR *w = (WCHAR *)calloc((size_t)n + 1, sizeof(WCHAR));
  if (!w) exit(2);
  MultiByteToWideChar(CP_ACP, 0, s, -1, w, n);
  if (list)
    for (WCHAR *p = w; *p; ++p)
      if (*p == L';') *p = 0;
  return w;
}

static int create(SC_HANDLE scm, char **a) {
  /* name type start error binary group deps display */
  const char *group = dash_empty(a[5]), *deps = dash_empty(a[6]), *display = dash_empty(a[7]);
  WCHAR *nameW = widen(a[0], 0), *binW = widen(a[4], 0), *groupW = widen(group, 0);
  WCHAR *depsW = widen(deps, 1), *displayW = widen(display, 0);
  SC_HANDLE svc = CreateServiceW(scm, nameW, *display ? displayW : NULL, SERVICE_ALL_ACCESS,
                                 strtoul(a[1], NULL, 10), strtoul(a[2], NULL, 10),
                                 strtoul(a[3], NULL, 10), binW, *group ? groupW : NULL, NULL,
                                 *deps ? depsW : NULL, NULL, NULL);
  int ok = svc != NULL;
  if (ok)
    fprintf(out, "%s: created\n", a[0]);
  else
    fprintf(out, "%s: create failed %lu\n", a[0], GetLastError());
  if (svc) CloseServiceHandle(svc);
  free(nameW), free(binW), free(groupW), free(depsW), free(displayW);
  return ok;
}

static int start(SC_HANDLE scm, const char *name) {
  SC_HANDLE svc = OpenServiceA(scm, name, SERVICE_START);
  if (!svc) {
    fprintf(out, "%s: missing %lu\n", name, GetLastError());
    return 0;
  }
  int ok = StartServiceA(svc, 0, NULL);
  fprintf(out, "%s: start %s %lu\n", name, ok ? "ok" : "failed", ok ? 0 : GetLastError());
  CloseServiceHandle(svc);
  return ok;
}

/* Sends the stop control and waits (10 s at most) for the service to
 * report that it stopped: the service manager's status is the only signal
 * there is. False when it was not running or did not stop. */
static int stop_and_wait(SC_HANDLE svc) {
  SERVICE_STATUS st;
  if (!ControlService(svc, SERVICE_CONTROL_STOP, &st)) return 0;
  for (int i = 0; i < 200; ++i) {
    if (!QueryServiceStatus(svc, &st)) return 0;
    if (st.dwCurrentState == SERVICE_STOPPED) return 1;
    Sleep(50);
  }
  return 0;
}

static int stop(SC_HANDLE scm, const char *name) {
  SC_HANDLE svc = OpenServiceA(scm, name, SERVICE_STOP | SERVICE_QUERY_STATUS);
  if (!svc) {
    fprintf(out, "%s: missing %lu\n", name, GetLastError());
    return 0;
  }
  int ok = stop_and_wait(svc);
  fprintf(out, "%s: %s\n", name, ok ? "stopped" : "not stopped");
  CloseServiceHandle(svc);
  return ok;
}

/* Stops the service if it runs, then deletes it. */
static int remove_service(SC_HANDLE scm, const char *name) {
  SC_HANDLE svc = OpenServiceA(scm, name, SERVICE_ALL_ACCESS);
  if (!svc) {
    fprintf(out, "%s: absent\n", name);
    return 1;
  }
  stop_and_wait(svc);
  int ok = DeleteService(svc);
  fprintf(out, "%s: %s %lu\n", name, ok ? "removed" : "remove failed", ok ? 0 : GetLastError());
  CloseServiceHandle(svc);
  return ok;
}

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  out = fopen(argv[1], "w");
  if (!out) return 2;
  SC_HANDLE scm = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
  if (!scm) {
    fprintf(out, "manager: %lu\n", GetLastError());
    fclose(out);
    return 1;
  }
  int ok = 1;
  const char *cmd = argv[2];
  if (strcmp(cmd, "query") == 0) {
    for (int i = 3; i < argc; ++i) ok &= query(scm, argv[i]);
  } else if (strcmp(cmd, "create") == 0 && argc == 11) {
    ok = create(scm, argv + 3);
  } else if (strcmp(cmd, "start") == 0 && argc == 4) {
    ok = start(scm, argv[3]);
  } else if (strcmp(cmd, "stop") == 0 && argc == 4) {
    ok = stop(scm, argv[3]);
  } else if (strcmp(cmd, "message") == 0 && argc == 4) {
    char *text = NULL;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             NULL, strtoul(argv[3], NULL, 10), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             (char *)&text, 0, NULL);
    if (n) fwrite(text, 1, n, out);
    ok = n != 0;
    if (text) LocalFree(text);
  } else if (strcmp(cmd, "remove") == 0) {
    for (int i = 3; i < argc; ++i) ok &= remove_service(scm, argv[i]);
  } else {
    fprintf(out, "usage\n");
    ok = 0;
  }
  CloseServiceHandle(scm);
  fclose(out);
  return ok ? 0 : 1;
}
