/* parstm.sys: the kernel-mode driver image the installer puts in place as
 * the "CRV Parallel Driver" service. It loads, claims nothing and can be
 * unloaded again, so the service can be started, stopped and removed. */
#include <ddk/wdm.h>

static VOID NTAPI ParstmUnload(PDRIVER_OBJECT driver) { (void)driver; }

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath) {
  (void)registryPath;
  /* Without an unload routine the service could never be stopped. */
  driver->DriverUnload = ParstmUnload;
  return STATUS_SUCCESS;
}
