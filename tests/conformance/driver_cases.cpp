/*
 * A table of driver-installer cases. Each case runs a short series of DriverSystem calls and joins
 * their results, "ok" or "error<code>", into one Line that must equal its expected text. Each case
 * that uses the service first removes any leftover of the case service so an earlier run cannot
 * change its results. Each handle a case opens is closed before it returns, which the in-memory
 * test checks.
 */
#include "conformance/driver_cases.h"

#include "conformance/outcome_line.h"

// GCC 12 warns, wrongly, of overlapping copies where a text literal is put
// before a temporary string, as the outcome lines do.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace conformance {

namespace {

// A call's result and, when it failed, its error code.
std::string Result(const pardrv::Status& s) { return s ? std::string("ok") : "error" + std::to_string(s.code()); }
// A failed open gives a null handle and passes its code through an out parameter, so the code
// comes in separately.
std::string Result(pardrv::Handle h, std::uint32_t error) {
  return h ? std::string("ok") : "error" + std::to_string(error);
}

pardrv::ServiceSpec CaseServiceSpec(DriverWorld& w) {
  pardrv::ServiceSpec s;
  s.name = kCaseService;
  s.displayName = "Lumo conformance driver";
  s.type = 1;          // a kernel driver
  s.startType = 3;     // on demand
  s.errorControl = 1;  // normal
  // Inside the case's own folder, so no real driver file is named.
  s.binaryPath = w.root() + "\\case.sys";
  return s;
}

// The case's service as the case leaves it removed, whatever happened.
void RemoveCaseService(pardrv::DriverSystem& sys, pardrv::Handle scm) {
  std::uint32_t error = 0;
  pardrv::Handle svc = sys.openService(scm, kCaseService, error);
  // No service: nothing to remove.
  if (!svc) return;
  // The result is ignored: stopping a service that is not running fails (the second case expects
  // error1062 there), and the delete still goes ahead.
  sys.stopService(svc);
  sys.deleteService(svc);
  sys.closeHandle(svc);
}

const std::vector<DriverCase> kCases = {
    {"a service that is not there", "error1060",
     [](pardrv::DriverSystem& sys, DriverWorld&) -> std::string {
       std::uint32_t error = 0;
       pardrv::Handle scm = sys.openManager(error);
       // Any leftover is removed first, so the open below must fail.
       RemoveCaseService(sys, scm);
       pardrv::Handle svc = sys.openService(scm, kCaseService, error);
       std::string s = Result(svc, error);
       if (svc) sys.closeHandle(svc);
       sys.closeHandle(scm);
       return s;
     }},
    {"a service is created once, and a stopped one takes no stop control", "ok error1073 error1062 ok ok error1060",
     [](pardrv::DriverSystem& sys, DriverWorld& w) -> std::string {
       std::uint32_t error = 0;
       pardrv::Handle scm = sys.openManager(error);
       RemoveCaseService(sys, scm);
       Line l;
       pardrv::Handle svc = sys.createService(scm, CaseServiceSpec(w), error);
       l << Result(svc, error);
       // The same name a second time must fail; its handle is closed only if the create succeeded
       // after all.
       pardrv::Handle again = sys.createService(scm, CaseServiceSpec(w), error);
       l << Result(again, error);
       if (again) sys.closeHandle(again);
       // The service was never started, so the stop must fail.
       l << Result(sys.stopService(svc));
       l << Result(sys.setDemandStart(svc));
       l << Result(sys.deleteService(svc));
       sys.closeHandle(svc);
       // After the delete and the last close the service is gone, so opening it must fail.
       pardrv::Handle gone = sys.openService(scm, kCaseService, error);
       l << Result(gone, error);
       if (gone) sys.closeHandle(gone);
       // Removes the service again in case an earlier step did not.
       RemoveCaseService(sys, scm);
       sys.closeHandle(scm);
       return l;
     }},
    {"files are copied over and deleted", "ok [new] ok [<none>] error2 error2 error2",
     [](pardrv::DriverSystem& sys, DriverWorld& w) -> std::string {
       std::string from = w.root() + "\\from.sys", to = w.root() + "\\to.sys";
       w.putFile(from, "new");
       w.putFile(to, "old");
       Line l;
       // Copying over an existing file replaces its content: "[new]".
       l << Result(sys.copyFile(from, to)) << "[" + w.fileContent(to) + "]";
       l << Result(sys.deleteFile(to)) << "[" + w.fileContent(to) + "]";
       // The file is gone now, so this delete fails, and so do the copy from a missing source and
       // setArchiveOnly on the missing file.
       l << Result(sys.deleteFile(to));
       l << Result(sys.copyFile(w.root() + "\\missing.sys", to));
       l << Result(sys.setArchiveOnly(to));
       return l;
     }},
    {"a running driver's image can be neither copied over nor deleted", "ok ok error32 error5 ok ok ok",
     [](pardrv::DriverSystem& sys, DriverWorld& w) -> std::string {
       std::uint32_t error = 0;
       pardrv::Handle scm = sys.openManager(error);
       RemoveCaseService(sys, scm);
       pardrv::ServiceSpec spec = CaseServiceSpec(w);
       // The image must be loadable for startService to succeed.
       w.putDriverImage(spec.binaryPath);
       w.putFile(w.root() + "\\new.sys", "new");
       Line l;
       pardrv::Handle svc = sys.createService(scm, spec, error);
       l << Result(svc, error) << Result(sys.startService(svc));
       // While the driver runs, neither the copy over its image nor the delete may succeed.
       l << Result(sys.copyFile(w.root() + "\\new.sys", spec.binaryPath));
       l << Result(sys.deleteFile(spec.binaryPath));
       l << Result(sys.stopService(svc)) << Result(sys.deleteService(svc));
       sys.closeHandle(svc);
       // Once the service is stopped and deleted, the image can be deleted.
       l << Result(sys.deleteFile(spec.binaryPath));
       sys.closeHandle(scm);
       return l;
     }},
};

}  // namespace

const std::vector<DriverCase>& DriverCases() { return kCases; }

}  // namespace conformance
