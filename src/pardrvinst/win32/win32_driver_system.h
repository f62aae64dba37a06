#pragma once
// DriverSystem on Win32.

#include <windows.h>

#include "pardrvinst/driver_system.h"

namespace pardrv {

class Win32DriverSystem : public DriverSystem {
 public:
  explicit Win32DriverSystem(HINSTANCE instance) : instance_(instance) {}

  Handle openManager() override;
  Handle openService(Handle manager, const std::string& name) override;
  Handle createService(Handle manager, const ServiceSpec& spec) override;
  bool setDemandStart(Handle service) override;
  bool stopService(Handle service) override;
  bool startService(Handle service) override;
  bool deleteService(Handle service) override;
  void closeHandle(Handle handle) override;
  std::uint32_t lastError() override;
  std::string errorText(std::uint32_t code) override;

  std::string systemDirectory() override;
  std::string modulePath() override;
  std::string fullPath(const std::string& path) override;
  bool setCurrentDirectory(const std::string& dir) override;
  bool setArchiveOnly(const std::string& path) override;
  bool copyFile(const std::string& from, const std::string& to) override;
  bool deleteFile(const std::string& path) override;
  void createLog(const std::string& path) override;
  void appendLog(const std::string& path, const std::string& line) override;

  void messageBox(const std::string& caption, const std::string& text) override;
  void runCommand(const std::string& commandLine) override;
  int runDialog(DialogActions& actions) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

  HINSTANCE instance_;
  HWND dialog_ = nullptr;  // owner of the boxes while the dialog is open
  DialogActions* actions_ = nullptr;
};

}  // namespace pardrv
