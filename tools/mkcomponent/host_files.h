// The file interface of the setup over the host's files, so a medium tool
// reads scripts and data files through the setup's own rules. Files opened
// in text mode ("rt") read their lines as the Windows C runtime gives them:
// a carriage return before a line feed is dropped, and Ctrl-Z ends the file.
#pragma once

#include "platform/platform.h"

namespace mkcomponent {

class HostFiles : public plat::FileApi {
 public:
  // What the calls a medium does not need answer.
  static plat::Status NotServed() { return plat::Status::Failure(plat::kErrorAccessDenied); }

  using plat::FileApi::open;
  // A failure's code is the one Windows gives for what the host met.
  plat::FileId open(const std::string& path, const char* mode, std::uint32_t& code) override;
  void close(plat::FileId f) override;
  std::size_t read(plat::FileId f, void* buf, std::size_t n) override;
  plat::Status write(plat::FileId f, const void* buf, std::size_t n) override;
  plat::Status flush(plat::FileId f) override;
  bool seek(plat::FileId f, long offset) override;
  bool readLine(plat::FileId f, char* buf, int size) override;
  // The host has no read-only mark a removal would have to respect.
  plat::Status removeFile(const std::string& path, plat::ReadOnlyFile) override;
  bool exists(const std::string& path) override;

  // Not needed to read a medium: each fails.
  plat::Status createNew(const std::string&) override { return NotServed(); }
  plat::Status createDirectory(const std::string&) override { return NotServed(); }
  plat::Status createOpenDirectory(const std::string&) override { return NotServed(); }
  plat::Status copy(const std::string&, const std::string&, bool) override { return NotServed(); }
  plat::Status rename(const std::string&, const std::string&) override { return NotServed(); }
  plat::Status clearReadOnly(const std::string&) override { return NotServed(); }
  bool shortPath(const std::string&, std::string&) override { return false; }
  plat::Status removeDirectory(const std::string&) override { return NotServed(); }
  bool listDirectory(const std::string&, std::vector<std::string>&) override { return false; }
  plat::Status removeAtRestart(const std::string&) override { return NotServed(); }
  bool isReparsePoint(const std::string&) override { return false; }
  bool finalPath(const std::string&, std::string& out) override {
    out.clear();
    return false;
  }
};

}  // namespace mkcomponent
