// mkcomponent: lays out a component's data file (<name>.DAT: for each file
// its stored name, a zero byte and its content) and writes the script
// (<name>.INS) whose "copy" lines carry the exact offsets and lengths, then
// reads the pair back with the setup's own line reader and extraction.
//
//   mkcomponent <manifest> <output directory> <component name>
//   mkcomponent --check <medium folder>
//
// --check reads a finished medium as the setup will: one line per finding
// ("error" or "warning", file, line, what and why), then a summary; exit
// code 0 clean, 1 warnings only, 2 errors.
//
// Manifest, one directive a line ('#' starts a comment line; paths of
// host files are relative to the manifest's directory):
//   md <subdir>
//   file <host file> <subdir> [as <stored name>] [compress] [name <target name>]
//        [percent <n>] [VERSION] [SHARED] [V16ONLY] [V32ONLY] [WINDIR] [WINSYS]
//   regentry <key> <section> [<value>]
//   regentrywithpath <key> <section> <path>
//   simentry | endsimentry | emulentry | endemulentry
//   raw <text>        (a script line written as it stands; the setup must accept it)
//   unchecked <text>  (a line written as it stands and not checked: media that
//                      test how the setup refuses a corrupted source)
// "compress" stores the file SZDD-compressed with mscompress; its stored
// name then ends in "_" (FOO.DLL is stored as FOO.DL_).
#include <iostream>

#include "component_writer.h"
#include "medium_check.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") {
    mkcomponent::CheckResult r = mkcomponent::CheckMedium(argv[2]);
    for (const mkcomponent::Finding& f : r.findings) std::cout << mkcomponent::FormatFinding(f) << "\n";
    std::cout << argv[2] << ": " << mkcomponent::FormatSummary(r) << "\n";
    return r.exitCode();
  }
  if (argc != 4) {
    std::cerr << "usage: mkcomponent <manifest> <output directory> <component name>\n"
                 "       mkcomponent --check <medium folder>\n";
    return 2;
  }
  std::string error;
  if (!mkcomponent::MakeComponent(argv[1], argv[2], argv[3], error)) {
    std::cerr << "mkcomponent: " << error << "\n";
    return 1;
  }
  return 0;
}
