// The driver installer's steps against an in-memory machine: installation
// and removal, their messages and exit codes. What Wine cannot show (a user
// without administrator rights) is covered here.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver_machine.h"
#include "pardrvinst/driver_setup.h"

namespace pardrv {
namespace {

using namespace testmachine;

// Builds the spec of a rival GenPort service that ConflictingServices installs as running and then
// compares field by field. The dependency string gets an explicit length of 9, "Parport" plus two
// zero bytes, because a plain char literal would end at the first zero.
ServiceSpec GenPortSpec() {
  ServiceSpec s;
  s.name = "GenPort";
  s.displayName = "Generic Port I/O";
  s.type = 1;
  s.startType = 2;
  s.errorControl = 1;
  s.binaryPath = "C:\\WINNT\\system32\\drivers\\genport.sys";
  s.dependencies = std::string("Parport\0\0", 9);
  return s;
}

// Nothing exists on the machine beforehand, so the conflicting services are opened but not found
// (the fake answers 1060), and no stop, demand start or delete call follows for them.
TEST(PardrvInstall, CreatesTheDriverServiceAndCopiesTheImage) {
  Machine m;
  EXPECT_EQ(m.run({"-INSTALL", "-SILENT"}), 0);

  const ServiceSpec& s = m.created;
  EXPECT_EQ(s.name, "CRV Parallel Driver");
  EXPECT_EQ(s.displayName, "CRV Parallel Driver");
  EXPECT_EQ(s.type, 0x1u);          // SERVICE_KERNEL_DRIVER
  EXPECT_EQ(s.startType, 0x2u);     // SERVICE_AUTO_START
  EXPECT_EQ(s.errorControl, 0x0u);  // SERVICE_ERROR_IGNORE
  EXPECT_EQ(s.binaryPath, "C:\\WINNT\\system32\\drivers\\parstm.sys");
  EXPECT_EQ(s.dependencies, std::string("Parport\0\0", 9));
  EXPECT_EQ(m.files.at(m.driverPath()).content, "driver image");
  EXPECT_TRUE(m.services.at("CRV Parallel Driver").running);

  // The image comes from the program's own directory, whatever the caller's was.
  EXPECT_EQ(m.calls.front(), "setCurrentDirectory D:\\STMDRV");
  // The image is set archive-only before the copy, so a read-only old image can be overwritten
  // (the fake's copyFile fails with 5 over one). It is set again after, because the copy carries
  // the source's read-only flag. The first call finds no file here and fails with 2, yet the run
  // goes on. Failed opens return handle 0, and no close is recorded for them.
  const std::vector<std::string> steps = {
      "setCurrentDirectory D:\\STMDRV",
      "openManager",
      "setArchiveOnly " + m.driverPath(),
      "copyFile parstm.sys " + m.driverPath(),
      "setArchiveOnly " + m.driverPath(),
      "openService GenPort",
      "openService Parallel CRV Protocols Driver",
      "createService CRV Parallel Driver",
      "startService CRV Parallel Driver",
      "close CRV Parallel Driver",
      "close manager",
  };
  EXPECT_EQ(m.calls, steps);
  EXPECT_EQ(m.log(), (std::vector<std::string>{"box CRV Parallel Driver Install | Installation successful",
                                               "exit 0"}));
  EXPECT_TRUE(m.shownBoxes.empty());  // -SILENT
}

TEST(PardrvInstall, ReadOnlyDriverFileIsReplacedAndLeftArchiveOnly) {
  Machine m;
  m.files[m.driverPath()] = {"old image", true};
  m.files[m.mediumFile("parstm.sys")].readOnly = true;  // as on a CD-ROM
  EXPECT_EQ(m.run({"-INSTALL", "-SILENT"}), 0);
  EXPECT_EQ(m.files.at(m.driverPath()).content, "driver image");
  EXPECT_FALSE(m.files.at(m.driverPath()).readOnly);
}

// The service exists but is not running: createService fails with 1073, so the installer opens it
// and stops it. The fake's stop then fails with 1062, and the service is started anyway. The exit
// code stays 0, so that stop failure is tolerated.
TEST(PardrvInstall, ExistingServiceIsStoppedAndStartedAgain) {
  Machine m;
  m.services["CRV Parallel Driver"].spec = DriverServiceSpec(m.systemDir);
  EXPECT_EQ(m.run({"-INSTALL", "-SILENT"}), 0);
  // The last six calls. This needs at least six recorded calls, which the full install always
  // makes.
  std::vector<std::string> tail(m.calls.end() - 6, m.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "createService CRV Parallel Driver", "openService CRV Parallel Driver",
                      "stopService CRV Parallel Driver", "startService CRV Parallel Driver",
                      "close CRV Parallel Driver", "close manager"}));
  EXPECT_EQ(m.loggedBoxes(), (Boxes{{kCaption, "Installation successful"}}));
  EXPECT_TRUE(m.leaksNoHandle());
}

TEST(PardrvInstall, ARunningDriverKeepsItsImageAndTheInstallationFails) {
  // Windows holds the image of a loaded driver open: the copy over it fails
  // (a sharing violation) before any service is touched.
  Machine m;
  // The service is running with the driver's own binary path, so loadedImage is true for
  // driverPath and the fake's copyFile returns 32.
  m.services["CRV Parallel Driver"] = {DriverServiceSpec(m.systemDir), true};
  m.files[m.driverPath()].content = "running image";
  EXPECT_EQ(m.run({"-INSTALL", "-SILENT"}), 1);
  // errorText(32) ends in "\r\n", and the box shows the text without it, so the program trims the
  // system's line break.
  EXPECT_EQ(m.loggedBoxes(),
            (Boxes{{"Copy driver image file",
                    "The process cannot access the file because it is being used by another process."},
                   {kCaption, "Installation Failed"}}));
  EXPECT_EQ(m.files.at(m.driverPath()).content, "running image");
  EXPECT_TRUE(m.services.at("CRV Parallel Driver").running);
  EXPECT_TRUE(m.leaksNoHandle());
}

// GenPort is running with a full spec. The protocols driver is running with only a name. The first
// must be kept but set to demand start; the second must be stopped and removed.
TEST(PardrvInstall, ConflictingServices) {
  Machine m;
  m.services["GenPort"] = {GenPortSpec(), true};
  m.services["Parallel CRV Protocols Driver"].spec.name = "Parallel CRV Protocols Driver";
  m.services["Parallel CRV Protocols Driver"].running = true;
  EXPECT_EQ(m.run({"-INSTALL", "-SILENT"}), 0);

  // GenPort is stopped and only its start type changes.
  ServiceSpec expected = GenPortSpec();
  expected.startType = 3;  // SERVICE_DEMAND_START
  const FakeService& genport = m.services.at("GenPort");
  EXPECT_FALSE(genport.running);
  EXPECT_EQ(genport.spec.startType, expected.startType);
  EXPECT_EQ(genport.spec.displayName, expected.displayName);
  EXPECT_EQ(genport.spec.binaryPath, expected.binaryPath);
  EXPECT_EQ(genport.spec.dependencies, expected.dependencies);
  EXPECT_EQ(genport.spec.errorControl, expected.errorControl);
  EXPECT_EQ(genport.spec.type, expected.type);
  EXPECT_TRUE(m.called("stopService Parallel CRV Protocols Driver"));
  // Gone from the map, so it was deleted and not merely stopped.
  EXPECT_FALSE(m.services.count("Parallel CRV Protocols Driver"));
  EXPECT_TRUE(m.services.count("CRV Parallel Driver"));
  EXPECT_TRUE(m.leaksNoHandle());
}

// Every failure: the step's message, then "Installation Failed", exit 1,
// nothing after the failed step, every handle closed.
TEST(PardrvInstall, Failures) {
  struct Case {
    const char* name;
    void (*setUp)(Machine&);
    Boxes boxes;
    // Whether the image reached driverPath before the failing step.
    bool copied;
  };
  // Code 5 from the manager shows the fixed administrator text instead of the system's. The other
  // codes show errorText without its line break. Clearing files removes the medium image, so the
  // copy fails with 2. createError wins over the fake's exists check. 99999 has no text, so the
  // program falls back to "Error" and the number. The first two cases copy nothing because
  // openManager precedes copyFile.
  const Case cases[] = {
      {"not an administrator", [](Machine& m) { m.managerError = 5; },
       {{"Open Service Manager", kAdmin}, {kCaption, "Installation Failed"}}, false},
      {"manager refused otherwise", [](Machine& m) { m.managerError = 1115; },
       {{"Open Service Manager", "A system shutdown is in progress."}, {kCaption, "Installation Failed"}},
       false},
      {"driver image missing", [](Machine& m) { m.files.clear(); },
       {{"Copy driver image file", "The system cannot find the file specified."},
        {kCaption, "Installation Failed"}},
       false},
      {"service cannot be created", [](Machine& m) { m.createError = 1072; },
       {{"Create Service", "The specified service has been marked for deletion."},
        {kCaption, "Installation Failed"}},
       true},
      {"an error the system has no text for", [](Machine& m) { m.createError = 99999; },
       {{"Create Service", "Error 99999"}, {kCaption, "Installation Failed"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    c.setUp(m);
    EXPECT_EQ(m.run({"-INSTALL"}), 1);
    EXPECT_EQ(m.shownBoxes, c.boxes);
    EXPECT_EQ(m.loggedBoxes(), c.boxes);
    EXPECT_EQ(m.log().back(), "exit 1");
    EXPECT_EQ(m.files.count(m.driverPath()) == 1, c.copied);
    EXPECT_FALSE(m.services.count("CRV Parallel Driver"));
    EXPECT_FALSE(m.called("startService CRV Parallel Driver"));
    EXPECT_TRUE(m.leaksNoHandle());
  }
}

TEST(PardrvUninstall, Cases) {
  struct Case {
    const char* name;
    void (*setUp)(Machine&);
    int exitCode;
    Boxes boxes;
    bool serviceLeft;
    // A running service's image cannot be deleted (the fake answers 5), yet "installed" still
    // exits 0.
    bool fileLeft;  // the image of a running driver stays
  };
  auto installed = [](Machine& m) {
    m.services["CRV Parallel Driver"] = {DriverServiceSpec(m.systemDir), true};
    m.files[m.driverPath()].content = "driver image";
  };
  // The lambda captures nothing, so it converts to a function pointer. Held in a static, it can be
  // called from the case lambdas, which are captureless too and so cannot capture a local.
  static void (*const kInstalled)(Machine&) = installed;
  const Case cases[] = {
      {"installed", kInstalled, 0, {{kCaption, "Uninstallation successful"}}, false, true},
      {"installed, not running",
       [](Machine& m) {
         kInstalled(m);
         m.services["CRV Parallel Driver"].running = false;
       },
       0, {{kCaption, "Uninstallation successful"}}, false, false},
      {"no service", [](Machine& m) { m.files[m.driverPath()].content = "left behind"; }, 1,
       {{"Open Service", "Cannot uninstall the driver"}, {kCaption, "Uninstallation Failed"}}, false, false},
      {"not an administrator",
       [](Machine& m) {
         kInstalled(m);
         m.managerError = 5;
       },
       1, {{"Open Service Manager", kAdmin}, {kCaption, "Uninstallation Failed"}}, true, true},
      {"service cannot be deleted",
       [](Machine& m) {
         kInstalled(m);
         m.deleteError = 5;
       },
       1, {{"Delete Service", "Access is denied."}, {kCaption, "Uninstallation Failed"}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    c.setUp(m);
    EXPECT_EQ(m.run({"-uninstall"}), c.exitCode);
    EXPECT_EQ(m.shownBoxes, c.boxes);
    EXPECT_EQ(m.log().back(), "exit " + std::to_string(c.exitCode));
    // The driver file goes first, whatever happens next.
    EXPECT_EQ(m.calls.at(1), "deleteFile " + m.driverPath());
    EXPECT_EQ(m.files.count(m.driverPath()) == 1, c.fileLeft);
    EXPECT_EQ(m.services.count("CRV Parallel Driver") == 1, c.serviceLeft);
    EXPECT_TRUE(m.leaksNoHandle());
  }
}

// Stop precedes delete, and the service handle is closed before the manager's.
TEST(PardrvUninstall, StopsTheServiceBeforeDeletingIt) {
  Machine m;
  m.services["CRV Parallel Driver"] = {DriverServiceSpec(m.systemDir), true};
  EXPECT_EQ(m.run({"-UNINSTALL", "-SILENT"}), 0);
  std::vector<std::string> tail(m.calls.end() - 4, m.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"stopService CRV Parallel Driver",
                                            "deleteService CRV Parallel Driver",
                                            "close CRV Parallel Driver", "close manager"}));
}

TEST(PardrvReporter, MessagesWithLineBreaksStayOnOneLogLine) {
  Machine m;
  Reporter r(m, true, kLog);
  // Each carriage return and line feed, the trailing one included, becomes a backslash and a
  // letter, so the whole message is one log entry.
  r.box("Copy driver image file", "first\r\nsecond\n");
  EXPECT_EQ(m.log(), (std::vector<std::string>{"box Copy driver image file | first\\r\\nsecond\\n"}));
}

}  // namespace
}  // namespace pardrv
