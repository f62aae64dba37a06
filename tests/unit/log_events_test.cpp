// The run log's catalogue: the lines its writer composes, and what restates
// it outside the code (the README's lists of events, the words the Wine
// library and tests find lines by) held to its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/log_events.h"

namespace {

namespace fs = std::filesystem;
using core::ComposeEvent;
using core::Event;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(LogEventsTest, LinesAreTheFormsWithTheFieldsInPlace) {
  struct Case {
    Event event;
    std::vector<std::string_view> fields;
    const char* line;
  } cases[] = {
      {Event::LogoffRequested, {}, "logoff requested"},
      {Event::Exit, {"3010"}, "exit 3010"},
      {Event::Config, {"PatchMask", "0x00000010"}, "config PatchMask=0x00000010"},
      {Event::SilentStop, {"7", "the page refused its input"},
       "silent stop on page 7: the page refused its input"},
      {Event::Prompt, {"CANCEL", "Insert disk 2", "D:\\"}, "prompt CANCEL Insert disk 2 [D:\\]"},
      {Event::Prompt, {"OK", "Insert disk 2", ""}, "prompt OK Insert disk 2 []"},
      {Event::AnswerMissing, {"1074", "NO"}, "answer 1074 not in the answer file: NO"},
      {Event::Remove, {"Software\\CORVANE\\Lumo", "Old"}, "remove Software\\CORVANE\\Lumo\\Old"},
      {Event::Rename, {"C:\\LUMO\\LONGNA~1.HTM", "C:\\LUMO\\LongName.htm"},
       "rename C:\\LUMO\\LONGNA~1.HTM -> C:\\LUMO\\LongName.htm"},
      {Event::VerifyCounts, {"1", "2", "3", "4", "5"}, "verify 1 ok, 2 missing, 3 changed, 4 extra, 5 unchecked"},
      {Event::Ignored, {"5", "too-long"}, "ignored 5 too-long"},
      // A field is written as it is, brackets and all: only the form is read.
      {Event::Box, {"0", "OK", "a <b> c\\n"}, "box 0 OK a <b> c\\n"},
      // The cause a failure may end with, and none when it is empty.
      {Event::File, {"C:\\LUMO\\A.TXT", "access-denied", "(error 5: Access is denied)"},
       "file C:\\LUMO\\A.TXT access-denied (error 5: Access is denied)"},
      {Event::File, {"C:\\LUMO\\A.TXT", "installed", ""}, "file C:\\LUMO\\A.TXT installed"},
      {Event::Kept, {"C:\\LUMO\\A.EXE", "in-use", "(error 32: The process cannot access the file)"},
       "kept C:\\LUMO\\A.EXE in-use (error 32: The process cannot access the file)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeEvent(c.event, c.fields), c.line) << core::RowOf(c.event).name;
  }
  EXPECT_EQ(core::EventWords(Event::SilentStop), "silent stop on page");
  EXPECT_EQ(core::EventWords(Event::LogoffRequested), "logoff requested");
}

// The forms of the first bullet list after the line holding `marker`: a
// bullet starts with its event's form in backticks (an empty form for a
// bullet that names none), its further lines are indented.
std::vector<std::string> FormsListedAfter(const std::vector<std::string>& readme, const std::string& marker) {
  std::vector<std::string> forms;
  auto at = std::find_if(readme.begin(), readme.end(),
                         [&](const std::string& l) { return l.find(marker) != std::string::npos; });
  if (at == readme.end()) return forms;
  for (++at; at != readme.end(); ++at) {
    const std::string& l = *at;
    if (l.rfind("- ", 0) == 0) {
      std::size_t open = l.find('`'), close = l.find('`', open + 1);
      forms.push_back(open == 2 && close != std::string::npos ? l.substr(3, close - 3) : "");
    } else if (l.empty() || l.rfind("  ", 0) != 0) {
      if (!forms.empty()) break;
    }
  }
  return forms;
}

std::vector<std::string> CatalogueForms(core::EventProgram program) {
  std::vector<std::string> forms;
  for (const core::EventRow& r : core::kEventRows)
    if (r.program == program || r.program == core::EventProgram::Both) forms.emplace_back(r.form);
  std::sort(forms.begin(), forms.end());
  return forms;
}

TEST(LogEventsTest, TheReadmeListsEachProgramsEventsAsTheCatalogueHasThem) {
  std::vector<std::string> readme = Lines(ReadText(fs::path(LUMO_SOURCE_DIR) / "README.md"));
  struct Case {
    const char* marker;
    core::EventProgram program;
  } cases[] = {{"## Run log", core::EventProgram::Setup},
               {"Its run log (`-LOG=`) has one event a line", core::EventProgram::Uninstall}};
  for (const Case& c : cases) {
    std::vector<std::string> listed = FormsListedAfter(readme, c.marker);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, CatalogueForms(c.program)) << "the list after \"" << c.marker << "\"";
  }
}

// The first words of the string literals the Wine library and tests find
// run-log lines by, each with where it is: the prefixes given to
// lines_starting and wait_line, a whole line looked for in a log's lines,
// and the prefixes the library's readers (media.py) take apart.
struct Matched {
  std::string word, where;
};

std::vector<Matched> MatchedWords(const fs::path& file) {
  static const std::regex kPrefix(R"re((?:lines_starting|wait_line)\(\s*r?"([^"]*)")re");
  // A literal (not the tail of a concatenation), then perhaps "% values",
  // then ", <log>.lines" or " in <log>.lines".
  static const std::regex kWholeLine(R"re((^|[^+\s\w]\s*)r?"([^"]*)"(?:\s*%\s*(?:\w+|\([^()]*\)))?)re"
                                     R"re(\s*\)?\s*(?:,|\bin)\s*[\w.()]*\.lines\b(?!_))re");
  static const std::regex kReader(R"re(startswith\(\s*r?"([^"]*)")re");
  bool reader = file.filename() == "media.py";
  std::vector<std::string> lines = Lines(ReadText(file));
  std::vector<Matched> found;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // A call may go on on the next line; a match that starts there is
    // that line's.
    std::string text = lines[n];
    if (n + 1 < lines.size()) text += " " + lines[n + 1];
    if (text.find("lines") == std::string::npos && text.find("wait_line") == std::string::npos &&
        (!reader || text.find("startswith") == std::string::npos))
      continue;
    auto scan = [&](const std::regex& pattern, int group) {
      for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) {
        const std::ssub_match& literal = (*m)[group];
        if (static_cast<std::size_t>(literal.first - text.cbegin()) >= lines[n].size()) continue;
        std::string word = Lower(literal.str().substr(0, literal.str().find(' ')));
        if (!word.empty()) found.push_back({word, file.filename().string() + ":" + std::to_string(n + 1)});
      }
    };
    scan(kPrefix, 1);
    scan(kWholeLine, 2);
    if (reader) scan(kReader, 1);
  }
  return found;
}

TEST(LogEventsTest, TheWineLibraryAndTestsFindLinesOnlyByTheCataloguesWords) {
  const fs::path root(LUMO_SOURCE_DIR);
  std::set<std::string> known;
  for (const core::EventRow& r : core::kEventRows) {
    std::string words(core::EventWords(r.event));
    known.insert(Lower(words.substr(0, words.find(' '))));
  }
  // The test programs (tests/win32) write lines of their own to the same
  // kind of log; their words are theirs, read from their sources.
  static const std::regex kProbeLine(R"re(LogLine\("([^" ]+))re");
  for (const auto& f : fs::directory_iterator(root / "tests" / "win32")) {
    std::string text = ReadText(f.path());
    for (std::sregex_iterator m(text.begin(), text.end(), kProbeLine), end; m != end; ++m)
      known.insert(Lower((*m)[1]));
  }

  std::vector<std::string> unknown;
  std::set<std::string> matched;
  for (const char* dir : {"tests/wine", "tools/winekit", "tools/demo"})
    for (const auto& f : fs::directory_iterator(root / dir)) {
      if (f.path().extension() != ".py") continue;
      for (const Matched& m : MatchedWords(f.path())) {
        matched.insert(m.word);
        if (!known.count(m.word)) unknown.push_back(m.where + " " + m.word);
      }
    }
  EXPECT_EQ(unknown, std::vector<std::string>{}) << "words that name no event of the catalogue";
  // The scan finds what it looks for: the readers' own words are among them.
  for (const char* w : {"config", "box", "state", "exit", "component", "kept"})
    EXPECT_TRUE(matched.count(w)) << w;
}

// Only the catalogue's writer composes a line of the programs' run logs.
TEST(LogEventsTest, TheProgramsWriteTheirLinesOnlyAsEvents) {
  const fs::path src = fs::path(LUMO_SOURCE_DIR) / "src";
  std::vector<std::string> writers;
  for (const auto& f : fs::recursive_directory_iterator(src)) {
    if (!f.is_regular_file()) continue;
    std::string rel = fs::relative(f.path(), src).generic_string();
    if (rel == "core/run_log.h" || rel == "core/run_log.cpp" || rel == "core/log_events.cpp") continue;
    if (ReadText(f.path()).find("LogLine(") != std::string::npos) writers.push_back(rel);
  }
  EXPECT_EQ(writers, std::vector<std::string>{});
}

}  // namespace
