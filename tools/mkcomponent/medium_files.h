// A finished medium on the host, seen as the setup sees its CD: drive D:,
// names found whatever their case (as Windows finds them), and its INI
// files read as the system's profile reader reads them. Everything else
// (the setup's scratch files) is a plain host path.
#pragma once

#include <map>
#include <string>

#include "host_files.h"
#include "platform/platform.h"

namespace mkcomponent {

constexpr char kMediumRoot[] = "D:\\";

// The host's files, with the paths of the setup below D:\ mapped onto the
// medium's folder.
class MediumFiles final : public HostFiles {
 public:
  explicit MediumFiles(std::string hostRoot) : root_(std::move(hostRoot)) {}
  // The host path a path of the setup stands for: below D:\ each name
  // matched without regard to case ("" when the medium has nothing there);
  // any other path is the checker's own scratch file on the host.
  std::string Host(const std::string& path) const;

  // The medium is read only.
  using HostFiles::open;
  plat::FileId open(const std::string& path, const char* mode, std::uint32_t& code) override;
  plat::Status removeFile(const std::string& path, plat::ReadOnlyFile readOnly) override;
  bool exists(const std::string& path) override;

 private:
  // folded name -> name, of one host folder
  const std::map<std::string, std::string>& Listing(const std::string& hostDir) const;
  std::string root_;
  mutable std::map<std::string, std::map<std::string, std::string>> listings_;
};

// GetPrivateProfileString over the medium's INI files: sections and keys
// compared without regard to case, blanks around keys and values dropped,
// one pair of quotes around a value dropped, the first of a repeated key
// taken. Writes go nowhere.
class MediumProfile final : public plat::ProfileApi {
 public:
  explicit MediumProfile(const MediumFiles& files) : files_(files) {}
  std::string read(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def, std::size_t size) override;
  plat::Status write(const std::string&, const std::string&, const std::string&, const char*) override {
    return HostFiles::NotServed();
  }

  // The whole value and the line it is on (0 when the key is missing).
  struct Value {
    std::string text;
    int line = 0;
  };
  Value Raw(const std::string& file, const std::string& section, const std::string& key);

  struct Section {
    std::string name;  // as written first
    int line = 0;
    std::map<std::string, Value> keys;  // folded key -> value
  };
  // folded section -> section
  using Ini = std::map<std::string, Section>;
  // The file's sections; empty when the medium has no such file.
  const Ini& Load(const std::string& file);

 private:
  const MediumFiles& files_;
  std::map<std::string, Ini> cache_;
};

}  // namespace mkcomponent
