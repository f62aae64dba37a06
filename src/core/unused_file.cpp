#include "core/unused_file.h"

#include "platform/platform.h"

namespace core {

namespace {
// More than enough for files of ours a killed run may have left behind;
// a folder full of them is not worth probing further.
constexpr int kMaxNumber = 99;
}  // namespace

std::string CreateUnusedFile(std::string_view dir, std::string_view stem, std::string_view ext) {
  std::string base(dir);
  if (!base.empty() && base.back() != '\\') base += '\\';
  for (int n = 0; n <= kMaxNumber; ++n) {
    std::string path = base;
    path += stem;
    if (n) path += std::to_string(n);
    path += ext;
    if (plat::files().createNew(path)) return path;
    // Only a name in use is worth another try; anything else is the folder's refusal.
    if (!plat::files().exists(path)) return {};
  }
  return {};
}

}  // namespace core
