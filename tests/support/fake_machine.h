// The fake machine the engine's tests, the fuzz targets and the kit planner
// start from: the medium in D:\, the destination C:\LUMO made and its
// uninstall log named, as the wizard leaves them before the installation.
#pragma once

#include "core/setup_context.h"
#include "platform/fake/fake_platform.h"

namespace testsupport {

inline void PrepareMachine(fake::FakePlatform& p) {
  p.files.dirs = {fake::Fold(p.system.windowsDir), fake::Fold(p.system.systemDir),
                  fake::Fold("C:\\LUMO")};
  p.version.placeFiles = &p.files;
  core::SetupContext& c = core::Ctx();
  c.SourceDir = "D:\\";
  c.DestDir = "C:\\LUMO";
  c.WindowsDir = p.system.windowsDir;
  c.SystemDir = p.system.systemDir;
  c.UninstallLogPath = "C:\\LUMO\\uninst.ins";
}

}  // namespace testsupport
