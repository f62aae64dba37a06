/*
 * Splits an absolute path into a root ("C:" or "\\server\share") and a list of names, each
 * accepted by core::TakeName. text() rebuilds the path with single backslashes and key() folds it
 * to upper case, so equality and within() compare parsed parts, not raw text.
 */
#include "uninstall/removal_paths.h"

#include "core/path_rules.h"
#include "core/text_rules.h"

namespace uninstall {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool RemovalPath::Parse(std::string_view text, RemovalPath& out) {
  out = RemovalPath();
  if (text.empty() || text.size() > kMaxPathChars) return false;
  RemovalPath p;
  std::size_t rest;
  // A drive letter needs a separator after the colon, so a drive-relative "C:FILE" falls through
  // and is refused.
  if (text.size() >= 3 && IsLetter(text[0]) && text[1] == ':' && IsSeparator(text[2])) {
    p.root_ = std::string(text.substr(0, 2));
    rest = 3;
  } else if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
    // \\server\share: neither part empty, and not the \\?\ or \\.\ forms
    // that reach past the names' rules.
    std::size_t serverEnd = text.find_first_of("\\/", 2);
    if (serverEnd == std::string_view::npos || serverEnd == 2) return false;
    std::size_t shareEnd = text.find_first_of("\\/", serverEnd + 1);
    if (shareEnd == std::string_view::npos) shareEnd = text.size();
    std::string_view server = text.substr(2, serverEnd - 2);
    std::string_view share = text.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    std::vector<std::string> check;
    // TakeName must take server and share as exactly one name each, unchanged; a part it skips or
    // rewrites refuses the whole path.
    if (share.empty() || !core::TakeName(server, check) || !core::TakeName(share, check) || check.size() != 2 ||
        check[0] != server || check[1] != share)
      return false;
    p.root_ = "\\\\" + std::string(server) + "\\" + std::string(share);
    rest = shareEnd;
  } else {
    return false;
  }
  while (rest < text.size()) {
    std::size_t end = text.find_first_of("\\/", rest);
    if (end == std::string_view::npos) end = text.size();
    // One refused part between separators rejects the whole path.
    if (!core::TakeName(text.substr(rest, end - rest), p.names_)) return false;
    rest = end + 1;
  }
  out = std::move(p);
  return true;
}

std::string RemovalPath::text() const {
  std::string s = root_;
  // A drive root alone gains a backslash ("C:" gives "C:\"), while a share root stays as it is.
  if (names_.empty()) return s.size() == 2 ? s + "\\" : s;
  for (const std::string& n : names_) {
    s += '\\';
    s += n;
  }
  return s;
}

std::string RemovalPath::key() const { return core::UpperAnsi(text()); }

RemovalPath RemovalPath::parent() const {
  RemovalPath p = *this;
  if (!p.names_.empty()) p.names_.pop_back();
  return p;
}

RemovalPath RemovalPath::child(std::string_view name) const {
  RemovalPath p = *this;
  p.names_.emplace_back(name);
  return p;
}

bool RemovalPath::sameRoot(const RemovalPath& other) const {
  return !root_.empty() && core::UpperAnsi(root_) == core::UpperAnsi(other.root_);
}

bool RemovalPath::within(const RemovalPath& dir) const {
  // Names compare whole, case folded: C:\A\B is within C:\a, but C:\AB is not within C:\A.
  if (!sameRoot(dir) || dir.names_.size() > names_.size()) return false;
  for (std::size_t i = 0; i < dir.names_.size(); ++i)
    if (core::UpperAnsi(names_[i]) != core::UpperAnsi(dir.names_[i])) return false;
  return true;
}

}  // namespace uninstall
