// mkcomponent: lays out a component's data file (<name>.DAT: for each file
// its stored name, a zero byte and its content) and writes the script
// (<name>.INS) whose "copy" lines carry the exact offsets and lengths.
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
//   raw <text>          (a script line written as it stands)
// "compress" stores the file SZDD-compressed with mscompress; its stored
// name then ends in "_" (FOO.DLL is stored as FOO.DL_).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxField = 79;  // longest field the setup reads
constexpr std::size_t kMaxLine = 254;  // longest line it reads as one

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw Failure{"line " + std::to_string(line) + ": " + what};
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// SZDD form of `data` made by mscompress in a scratch directory.
std::string Compress(const std::string& data, int line) {
  char dir[] = "/tmp/mkcomponent-XXXXXX";
  if (!mkdtemp(dir)) Fail(line, "cannot make a scratch directory");
  std::string plain = std::string(dir) + "/file.dat";
  std::string packed = plain + "_";  // mscompress appends the underscore
  std::ofstream(plain, std::ios::binary) << data;
  pid_t pid = fork();
  if (pid == 0) {
    execlp("mscompress", "mscompress", plain.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::string out;
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadFile(packed, out);
  std::remove(plain.c_str());
  std::remove(packed.c_str());
  rmdir(dir);
  if (!ok) Fail(line, "mscompress failed (is the mscompress package installed?)");
  return out;
}

// A name the setup can take as one field and as a bare file name.
void CheckName(const std::string& name, const char* what, int line) {
  if (name.empty() || name.size() > kMaxField)
    Fail(line, std::string(what) + " must have 1 to 79 characters: " + name);
  if (name.find_first_of("\\/:;\"") != std::string::npos || name.find_first_not_of('.') == std::string::npos)
    Fail(line, std::string(what) + " must be a plain file name without \\ / : ; or quotes: " + name);
}

// A directory below the destination: no drive, not absolute, never above it.
void CheckSubdir(const std::string& dir, int line) {
  if (dir.size() > kMaxField) Fail(line, "directory longer than 79 characters: " + dir);
  if (dir.find(':') != std::string::npos || dir.find(';') != std::string::npos ||
      (!dir.empty() && (dir[0] == '\\' || dir[0] == '/')))
    Fail(line, "directory must be relative to the destination: " + dir);
  int depth = 0;
  std::stringstream parts(dir);
  for (std::string part; std::getline(parts, part, '\\');) {
    if (part.find_first_not_of('.') == std::string::npos && part.size() >= 2) {
      if (--depth < 0) Fail(line, "directory climbs above the destination: " + dir);
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
}

struct Builder {
  std::string baseDir;
  std::string script;
  std::string data;

  void Emit(const std::string& text, int line) {
    if (text.size() > kMaxLine) Fail(line, "script line longer than 254 characters");
    script += text + "\r\n";
  }

  void File(const std::vector<std::string>& w, int line) {
    if (w.size() < 3) Fail(line, "file needs <host file> <subdir>");
    std::string host = w[1][0] == '/' ? w[1] : baseDir + "/" + w[1];
    std::string content;
    if (!ReadFile(host, content)) Fail(line, "cannot read " + host);
    std::string subdir = w[2];
    CheckSubdir(subdir, line);
    std::string stored = Upper(BaseName(w[1]));
    std::string target, percent;
    bool compress = false;
    std::vector<std::string> flags;
    for (std::size_t i = 3; i < w.size(); ++i) {
      const std::string& opt = w[i];
      auto value = [&](const char* what) {
        if (i + 1 >= w.size()) Fail(line, std::string(opt) + " needs " + what);
        return w[++i];
      };
      if (opt == "as") stored = value("a stored name");
      else if (opt == "compress") compress = true;
      else if (opt == "name") target = value("a target name");
      else if (opt == "percent") percent = value("a number");
      else if (opt == "VERSION" || opt == "SHARED" || opt == "V16ONLY" || opt == "V32ONLY" ||
               opt == "WINDIR" || opt == "WINSYS")
        flags.push_back(opt);
      else Fail(line, "unknown file option: " + opt);
    }
    if (compress) {
      content = Compress(content, line);
      if (stored.back() != '_') stored.back() = '_';
    }
    CheckName(stored, "stored name", line);
    if (!target.empty()) CheckName(target, "target name", line);
    if (!percent.empty() && (percent.find_first_not_of("0123456789") != std::string::npos || percent.size() > 3))
      Fail(line, "percent must be a number from 0 to 100: " + percent);
    if (subdir.empty()) Fail(line, "file needs a subdirectory (use . for the destination itself)");

    std::size_t offset = data.size();
    if (offset + stored.size() + 1 + content.size() > 0x7FFFFFFFu) Fail(line, "data file would pass 2 GB");
    data += stored;
    data += '\0';
    data += content;
    std::string text = "copy " + stored + " " + subdir;
    for (const std::string& f : flags) text += " " + f;
    text += " P" + std::to_string(offset) + " L" + std::to_string(content.size());
    if (!percent.empty()) text += " " + percent;
    if (!target.empty()) text += " N\"" + target + "\"";
    Emit(text, line);
  }

  void Line(const std::string& raw, int line) {
    std::vector<std::string> w = Words(raw);
    if (w.empty() || w[0][0] == '#') return;
    const std::string& verb = w[0];
    if (verb == "raw") {
      std::size_t at = raw.find("raw") + 3;
      Emit(raw.substr(raw.find_first_not_of(" \t", at) == std::string::npos ? raw.size()
                                                                            : raw.find_first_not_of(" \t", at)),
           line);
    } else if (verb == "md") {
      if (w.size() != 2) Fail(line, "md needs exactly one directory");
      CheckSubdir(w[1], line);
      Emit("md " + w[1], line);
    } else if (verb == "file") {
      File(w, line);
    } else if (verb == "regentry" || verb == "regentrywithpath") {
      if (w.size() < 3 || w.size() > 4 || (verb == "regentrywithpath" && w.size() != 4))
        Fail(line, verb + " needs <key> <section>" + (verb == "regentry" ? " [<value>]" : " <path>"));
      for (std::size_t i = 1; i < w.size(); ++i)
        if (w[i].size() > kMaxField || w[i].find(';') != std::string::npos)
          Fail(line, "field longer than 79 characters or with ';': " + w[i]);
      if (verb == "regentrywithpath") CheckSubdir(w[3], line);
      std::string text = verb;
      for (std::size_t i = 1; i < w.size(); ++i) text += " " + w[i];
      Emit(text, line);
    } else if (verb == "simentry" || verb == "endsimentry" || verb == "emulentry" || verb == "endemulentry") {
      if (w.size() != 1) Fail(line, verb + " takes no argument");
      Emit(verb, line);
    } else {
      Fail(line, "unknown directive: " + verb);
    }
  }
};

bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: mkcomponent <manifest> <output directory> <component name>\n";
    return 2;
  }
  std::string manifest = argv[1], outDir = argv[2], name = argv[3];
  try {
    CheckName(name + ".INS", "component name", 0);
    std::ifstream in(manifest);
    if (!in) throw Failure{"cannot read manifest " + manifest};
    Builder b;
    std::size_t slash = manifest.find_last_of('/');
    b.baseDir = slash == std::string::npos ? "." : manifest.substr(0, slash);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      b.Line(line, number);
    }
    mkdir(outDir.c_str(), 0755);
    if (!WriteFile(outDir + "/" + name + ".INS", b.script) || !WriteFile(outDir + "/" + name + ".DAT", b.data))
      throw Failure{"cannot write to " + outDir};
  } catch (const Failure& f) {
    std::cerr << "mkcomponent: " << manifest << ": " << f.message << "\n";
    return 1;
  }
  return 0;
}
