/*
 * Wraps the system's file-version library: reading a file's FileVersion string, and VerFindFileA
 * and VerInstallFileA, which choose where a file goes and place it. The platform layer's flag
 * constants are checked against the system values at compile time, so callers can pass their own
 * constants straight through. installFile records the bare name of any copy left under a temporary
 * name, and lastTempFile reports it until the next installFile.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace plat::win32 {

// A mismatch stops the build instead of passing wrong bits to the system.
static_assert(kVffCurNeDest == VFF_CURNEDEST && kVffFileInUse == VFF_FILEINUSE &&
              kVffBuffTooSmall == VFF_BUFFTOOSMALL);
static_assert(kVifTempFile == VIF_TEMPFILE && kVifMismatch == VIF_MISMATCH && kVifSrcOld == VIF_SRCOLD &&
              kVifDiffLang == VIF_DIFFLANG && kVifDiffCodePg == VIF_DIFFCODEPG &&
              kVifDiffType == VIF_DIFFTYPE && kVifWriteProt == VIF_WRITEPROT &&
              kVifFileInUse == VIF_FILEINUSE && kVifOutOfSpace == VIF_OUTOFSPACE &&
              kVifAccessViolation == VIF_ACCESSVIOLATION && kVifSharingViolation == VIF_SHARINGVIOLATION &&
              kVifCannotCreate == VIF_CANNOTCREATE && kVifCannotDelete == VIF_CANNOTDELETE &&
              kVifCannotRename == VIF_CANNOTRENAME && kVifCannotDeleteCur == VIF_CANNOTDELETECUR &&
              kVifOutOfMemory == VIF_OUTOFMEMORY && kVifCannotReadSrc == VIF_CANNOTREADSRC &&
              kVifCannotReadDst == VIF_CANNOTREADDST && kVifBuffTooSmall == VIF_BUFFTOOSMALL);
static_assert(kViffForceInstall == VIFF_FORCEINSTALL && kViffDontDeleteOld == VIFF_DONTDELETEOLD &&
              kVfffIsSharedFile == VFFF_ISSHAREDFILE);

namespace {

// The A functions throughout: Wine's W variant of VerInstallFile is unreliable.
class Win32Version final : public VersionApi {
 public:
  bool fileVersionText(const std::string& path, std::string& out) override {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) return false;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return false;
    WORD* translation = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &len) ||
        len < 2 * sizeof(WORD))
      return false;
    char query[64];
    // Language 0x0409 with code page 0x04b0 gives the query \StringFileInfo\040904b0\FileVersion.
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0],
                  translation[1]);
    char* text = nullptr;
    if (!VerQueryValueA(data.data(), query, reinterpret_cast<void**>(&text), &len) || !text)
      return false;
    out = text;
    return true;
  }
  VerFindResult findFile(unsigned flags, const std::string& fileName, const std::string& windowsDir,
                         const std::string& appDir) override {
    char cur[MAX_PATH] = {};
    // dest has a spare byte while destLen offers only MAX_PATH, so the text stays terminated even
    // when the whole offered length is used.
    char dest[MAX_PATH + 1] = {};
    UINT curLen = sizeof cur;
    UINT destLen = MAX_PATH;
    VerFindResult r;
    std::string name = fileName, win = windowsDir, app = appDir;  // the A API wants mutable text
    r.flags = VerFindFileA(flags, name.data(), win.data(), app.data(), cur, &curLen, dest,
                           &destLen);
    r.currentDir = cur;
    r.destDir = dest;
    return r;
  }
  unsigned installFile(unsigned flags, const std::string& srcName, const std::string& destName,
                       const std::string& srcDir, const std::string& destDir,
                       const std::string& curDir) override {
    char tmp[MAX_PATH] = {};
    UINT tmpLen = sizeof tmp;
    std::string src = srcName, dst = destName, sdir = srcDir, ddir = destDir, cdir = curDir;
    DWORD r = VerInstallFileA(flags, src.data(), dst.data(), sdir.data(), ddir.data(),
                              cdir.data(), tmp, &tmpLen);
    // VIF_TEMPFILE: the copy stays under the name in `tmp` until the caller
    // forces the installation or removes it.
    // Wine gives the name with a leading backslash; the name alone is kept.
    lastTemp_ = (r & VIF_TEMPFILE) && tmpLen < sizeof tmp ? std::string(tmp) : std::string();
    // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0. So a bare name,
    // or an empty one, stays whole, while "\VER1A2.TMP" becomes "VER1A2.TMP".
    lastTemp_.erase(0, lastTemp_.find_last_of("\\/") + 1);
    return r;
  }
  std::string lastTempFile() override { return lastTemp_; }
  bool placesNewFilesUnchanged() override { return true; }

 private:
  std::string lastTemp_;
};

}  // namespace

VersionApi& Version() {
  static Win32Version v;
  return v;
}

}  // namespace plat::win32
