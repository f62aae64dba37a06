/*
 * Wraps registry key handles that are closed when the wrapper dies, and creates or opens keys
 * below a root or below another wrapper. Each successful create or open goes through Made, which
 * logs the readable path; a failure yields an empty key. Writes and subkey calls on an empty key
 * do nothing, so a chain of Create calls followed by Text simply writes nothing after the first
 * failure.
 */
#include "environment/registry_writer.h"

#include <utility>

#include "core/log_events.h"

namespace environment {

namespace {

const char* RootName(plat::RegKey root) {
  switch (root) {
    case plat::kClassesRoot: return "HKCR";
    case plat::kCurrentUser: return "HKCU";
    case plat::kLocalMachine: return "HKLM";
    default: return "?";
  }
}

// Only HKCU keys keep the default security; any other root, including one RootName shows as "?",
// asks for the open-to-everyone form.
bool OpenToEveryone(plat::RegKey root) { return root != plat::kCurrentUser; }

}  // namespace

WriteKey::~WriteKey() {
  if (handle_) plat::reg().close(handle_);
}

// The source's handle becomes 0, so its destructor closes nothing and the handle is closed exactly
// once.
WriteKey::WriteKey(WriteKey&& other) noexcept
    : root_(other.root_), handle_(std::exchange(other.handle_, 0)), path_(std::move(other.path_)) {}

WriteKey& WriteKey::operator=(WriteKey&& other) noexcept {
  if (this != &other) {
    if (handle_) plat::reg().close(handle_);
    root_ = other.root_;
    handle_ = std::exchange(other.handle_, 0);
    path_ = std::move(other.path_);
  }
  return *this;
}

// Nothing is logged for a zero handle, which gives an empty WriteKey.
WriteKey WriteKey::Made(plat::RegKey root, plat::RegKey handle, std::string path) {
  if (!handle) return WriteKey();
  core::Log<core::Event::Registry>(path);
  return WriteKey(root, handle, std::move(path));
}

WriteKey WriteKey::Create(plat::RegKey root, std::string_view path) {
  std::string p(path);
  return Made(root, plat::reg().create(root, p, OpenToEveryone(root)),
              std::string(RootName(root)) + "\\" + p);
}

WriteKey WriteKey::Open(plat::RegKey root, std::string_view path) {
  std::string p(path);
  return Made(root, plat::reg().open(root, p, plat::RegAccess::All),
              std::string(RootName(root)) + "\\" + p);
}

// The security follows the root the chain started from, not this key, so every level below an HKLM
// key is open to everyone; the logged path grows by one segment, e.g. HKLM\Software\X becomes
// HKLM\Software\X\Sub.
WriteKey WriteKey::Create(std::string_view subPath) const {
  if (!handle_) return WriteKey();
  std::string p(subPath);
  return Made(root_, plat::reg().create(handle_, p, OpenToEveryone(root_)), path_ + "\\" + p);
}

WriteKey WriteKey::Open(std::string_view subPath) const {
  if (!handle_) return WriteKey();
  std::string p(subPath);
  return Made(root_, plat::reg().open(handle_, p, plat::RegAccess::All), path_ + "\\" + p);
}

void WriteKey::Text(std::string_view name, std::string_view value) const {
  if (handle_) plat::reg().setText(handle_, std::string(name), std::string(value), plat::kRegSz);
}

void WriteKey::Dword(std::string_view name, std::uint32_t value) const {
  if (handle_) plat::reg().setDword(handle_, std::string(name), value);
}

void WriteKey::Bytes(std::string_view name, std::uint32_t type, const std::string& bytes) const {
  if (handle_) plat::reg().setBytes(handle_, std::string(name), type, bytes);
}

bool WriteKey::HasSubkey(std::string_view name) const {
  if (!handle_) return false;
  plat::RegKey k = plat::reg().open(handle_, std::string(name), plat::RegAccess::Query);
  if (k) plat::reg().close(k);
  return k != 0;
}

bool KeyExists(plat::RegKey root, std::string_view path) {
  plat::RegKey k = plat::reg().open(root, std::string(path), plat::RegAccess::Query);
  if (k) plat::reg().close(k);
  return k != 0;
}

}  // namespace environment
