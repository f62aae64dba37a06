// The derivative databases' CSV reading: the field rules and the lines kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/csv_reader.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

TEST(CsvField, FieldRules) {
  const std::string longField(300, 'a');
  const struct {
    std::string line;
    int n;
    std::string field;
    bool commaFollows;
  } cases[] = {
      {"a,b,c", 0, "a", true},
      {"a,b,c", 2, "c", false},
      {"a,b,c", 3, "", false},                  // fewer commas than the field's number
      {"a,b,c", 7, "", false},
      {"a,  b  ,c", 1, "b  ", true},            // leading blanks go, trailing ones stay
      {"a,\t b,c", 1, "b", true},
      {"a,,c", 1, "", true},
      {"a,b,", 2, "", false},
      {"", 0, "", false},
      {"x," + longField + ",y", 1, std::string(259, 'a'), true},  // 259 characters at most
      {"x,   " + longField, 1, std::string(259, 'a'), false},
  };
  for (const auto& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(ReadCsvField(c.line, c.n, out), c.commaFollows) << c.line << " #" << c.n;
    EXPECT_EQ(out, c.field) << c.line << " #" << c.n;
  }
}

TEST_F(EnvironmentTest, CsvLinesSkipTwoHeadersAndKeepALastLineWithoutTerminator) {
  std::string longLine(1500, 'L');
  p.files.put("D:\\t.csv", "h1\r\nh2\r\nfirst\r\n" + longLine + "\r\nsecond\r\nlast");
  CsvFile csv("D:\\t.csv");
  std::vector<std::string> lines;
  for (std::string line; csv.NextLine(line);) lines.push_back(line);
  // An over-long line keeps its first 1023 characters; its tail is no line.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", std::string(1023, 'L'), "second", "last"}));

  CsvFile missing("D:\\none.csv");
  std::string line;
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(missing.NextLine(line));
}

}  // namespace
