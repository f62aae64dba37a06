// The wizard's page table against the dialog templates it names: every page
// row has its template, and the template carries exactly the common buttons
// the row says (the page framework writes their texts from the row).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "resources/resource_ids.h"
#include "setup/page_table.h"

namespace {

// The body of DIALOGEX `name` in the wizard's resource script.
std::string Template(const std::string& name) {
  std::ifstream in(LUMO_SOURCE_DIR "/src/resources/dialogs_wizard.rc");
  std::stringstream all;
  all << in.rdbuf();
  std::string s = all.str();
  std::size_t at = s.find("\n" + name + " DIALOGEX");
  if (at == std::string::npos) return {};
  return s.substr(at, s.find("\nEND", at) - at);
}

TEST(PageTable, EveryPageHasItsTemplateWithTheButtonsItsRowNames) {
  const struct {
    int resource;
    const char* name;
  } templates[] = {{IDD_PRESENTATION, "IDD_PRESENTATION"}, {IDD_LICENSE, "IDD_LICENSE"},
                   {IDD_README, "IDD_README"},             {IDD_USER_INFO, "IDD_USER_INFO"},
                   {IDD_SETUP_TYPE, "IDD_SETUP_TYPE"},     {IDD_DESTINATION, "IDD_DESTINATION"},
                   {IDD_SETTINGS, "IDD_SETTINGS"},         {IDD_FINISH, "IDD_FINISH"},
                   {IDD_SETUP_PATH, "IDD_SETUP_PATH"}};
  const struct {
    unsigned has;
    const char* id;
  } buttons[] = {{setup::kHasBack, ", IDC_PAGE_BACK,"}, {setup::kHasNext, ", IDC_PAGE_NEXT,"},
                 {setup::kHasExit, ", IDC_PAGE_EXIT,"}, {setup::kHasHelp, ", IDC_PAGE_HELP,"}};
  for (const auto& t : templates) {
    const setup::PageRow& row = setup::PageRowFor(t.resource);
    std::string body = Template(t.name);
    ASSERT_FALSE(body.empty()) << t.name;
    for (const auto& b : buttons)
      EXPECT_EQ(body.find(b.id) != std::string::npos, (row.buttons & b.has) != 0)
          << row.name << b.id;
  }
  for (std::size_t i = 0; i < setup::kWizardStateCount; ++i) {
    const setup::PageRow& row = setup::kWizardStates[i];
    EXPECT_EQ(row.resource == 0, row.captionId == 0) << row.name << ": pages have captions";
    EXPECT_NE(row.run, nullptr) << row.name;
  }
}

}  // namespace
