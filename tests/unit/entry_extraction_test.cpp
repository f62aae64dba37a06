// Extracting one entry of a data file, plain and staged, onto a disk that
// cannot take it: the result and the system's code of the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/entry_extraction.h"
#include "platform/fake/fake_platform.h"

namespace {

// Every way the disk refuses an entry must end as NotWritten with the system's matching code, both
// straight to the target file and through a staged scratch file.
TEST(EntryExtractionTest, AnEntryNotWrittenGivesTheSystemsCode) {
  const std::string content(5000, 'x');
  const struct {
    const char* what;
    std::function<void(fake::FakeFiles&)> disk;
    std::uint32_t code;
  } cases[] = {
      {"a write comes up short", [](fake::FakeFiles& f) { f.writeLimit = 3000; }, plat::kErrorDiskFull},
      {"the disk fills at the flush",
       [](fake::FakeFiles& f) {
         // A limit of 3000 bytes is below the 5000-byte content; with fullOnlyAtFlush the writes
         // pass and only the flush reports the disk as full.
         f.writeLimit = 3000;
         f.fullOnlyAtFlush = true;
       },
       plat::kErrorDiskFull},
      {"nothing can be made in the folder", [](fake::FakeFiles& f) { f.unwritable.insert(fake::Fold("C:\\OUT")); },
       plat::kErrorAccessDenied},
      {"the folder is gone", [](fake::FakeFiles& f) { f.dirs.erase(fake::Fold("C:\\OUT")); },
       plat::kErrorPathNotFound},
  };
  for (bool staged : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (staged ? ", staged" : ", plain"));
      fake::FakeFiles fs;
      // The data file holds the stored name, a zero byte and the content, so offset 0 with length
      // 5000 names the whole entry.
      fs.put("D:\\DATA.Z", std::string("BIG.BIN") + '\0' + content);
      fs.dirs.insert(fake::Fold("C:\\OUT"));
      c.disk(fs);
      engine::CopyAttributes a;
      a.offset = 0;
      a.length = static_cast<long>(content.size());
      plat::FileId data = fs.open("D:\\DATA.Z", "rb");
      // Starting at 0 makes a code the extractor never sets fail the comparison.
      std::uint32_t cause = 0;
      engine::EntryResult r;
      if (staged) {
        plat::FileId out = 0;
        r = engine::ExtractEntryStaged(fs, data, a, "BIG.BIN", "C:\\OUT\\scratch.tmp", out, nullptr, &cause);
      } else {
        r = engine::ExtractEntry(fs, data, a, "BIG.BIN", "C:\\OUT\\tempfile.tmp", nullptr, &cause);
      }
      EXPECT_EQ(r, engine::EntryResult::NotWritten);
      EXPECT_EQ(cause, c.code);
      fs.close(data);
      // After the data file is closed no handle may stay open, and a staged run must not leave its
      // scratch file behind.
      EXPECT_EQ(fs.openCount(), 0);
      EXPECT_FALSE(staged && fs.has("C:\\OUT\\scratch.tmp"));
    }
  }
}

}  // namespace
