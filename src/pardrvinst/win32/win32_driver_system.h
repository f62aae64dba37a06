/*
 * Declares the Win32 DriverSystem. It keeps the module instance that loads the dialog and its
 * icon, and, during runDialog, the dialog window and the button actions. DialogProc is static
 * because the dialog API takes a plain function; it reaches the object through the pointer kept in
 * the dialog's user data. Outside runDialog dialog_ and actions_ are null, so boxes have no owner
 * and stray commands are ignored.
 */
#pragma once
// DriverSystem on Win32.

#include <windows.h>

#include "pardrvinst/driver_system.h"

namespace pardrv {

class Win32DriverSystem : public DriverSystem {
 public:
  explicit Win32DriverSystem(HINSTANCE instance) : instance_(instance) {}

  Handle openManager(std::uint32_t& error) override;
  Handle openService(Handle manager, const std::string& name, std::uint32_t& error) override;
  Handle createService(Handle manager, const ServiceSpec& spec, std::uint32_t& error) override;
  Status setDemandStart(Handle service) override;
  Status stopService(Handle service) override;
  Status startService(Handle service) override;
  Status deleteService(Handle service) override;
  void closeHandle(Handle handle) override;
  std::string errorText(std::uint32_t code) override;

  std::string systemDirectory() override;
  std::string modulePath() override;
  std::string fullPath(const std::string& path) override;
  Status setCurrentDirectory(const std::string& dir) override;
  Status setArchiveOnly(const std::string& path) override;
  Status copyFile(const std::string& from, const std::string& to) override;
  Status deleteFile(const std::string& path) override;
  void createLog(const std::string& path) override;
  void appendLog(const std::string& path, const std::string& line) override;

  void messageBox(const std::string& caption, const std::string& text) override;
  void runCommand(const std::string& commandLine) override;
  int runDialog(DialogActions& actions) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

  HINSTANCE instance_;
  HWND dialog_ = nullptr;  // owner of the boxes while the dialog is open
  // Set only for the length of runDialog; DialogProc forwards button presses to it.
  DialogActions* actions_ = nullptr;
};

}  // namespace pardrv
