// mkcomponent: lays out a component's data file (<name>.DAT: for each file
// its stored name, a zero byte and its content) and writes the script
// (<name>.INS) whose "copy" lines carry the exact offsets and lengths, then
// reads the pair back with the setup's own line reader and extraction.
//
//   mkcomponent <manifest> <output directory> <component name>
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

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: mkcomponent <manifest> <output directory> <component name>\n";
    return 2;
  }
  std::string error;
  if (!mkcomponent::MakeComponent(argv[1], argv[2], argv[3], error)) {
    std::cerr << "mkcomponent: " << error << "\n";
    return 1;
  }
  return 0;
}
