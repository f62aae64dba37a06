// What each wizard page shows and stores, run against an in-memory view.
#include <gtest/gtest.h>

#include "setup/page_rules.h"
#include "wizard_fixture.h"

namespace wizardtest {
namespace {

using namespace core;
using namespace setup;

// Each case zeroes every feature word, sets only its own pairs and runs the presentation page; the
// cases are listed in the order of the page's rules, so a case also shows which rule wins over the
// ones after it.
TEST_F(PageTest, PresentationTextsFollowTheFirstRuleThatApplies) {
  // The enumerators index `words` below, so their order must match that array: ST5 is index 6 and
  // selects kToolsST5Mask.
  enum Word { E, T51, XA, ST6, XE, ADD, ST5, ST7 };
  const FeatureWord words[] = {kEditionMask, kTools51Mask, kToolsXAMask, kToolsST6Mask,
                               kToolsXEMask, kAddOnMask,   kToolsST5Mask, kToolsST7Mask};
  const struct {
    const char* name;
    std::vector<std::pair<Word, std::uint32_t>> set;
    // The string ids expected in controls 110, 111 and 113; a `main` of 0 means control 110 stays
    // empty.
    unsigned main, second, note;
  } cases[] = {
      {"ST5 before every edition", {{ST5, 1}, {E, kLumo}}, 1255, 1256, 1258},
      {"ST7", {{ST7, 1}, {E, kLumoSt6}}, 1259, 1260, 1261},
      {"LUMO ST6", {{E, kLumoSt6}}, 1005, 1006, 1008},
      {"Philips, three SmartXA simulators", {{E, kPhilips}, {ADD, 0x6001}}, 1222, 1002, 1004},
      {"Philips, SmartXA2 and its lite version", {{E, kPhilips}, {ADD, 0x6000}}, 1221, 1002, 1004},
      {"Philips, SmartXA emulator", {{E, kPhilips}, {ADD, 0x2}}, 1102, 1002, 1004},
      {"Philips, Mifare first", {{E, kPhilips}, {ADD, 0x6001 | 0x10000}}, 1223, 1002, 1004},
      {"Philips alone", {{E, kPhilips}}, 1085, 1002, 1004},
      {"Infineon", {{E, kInfineon}}, 1103, 1002, 1004},
      {"LUMO with XE8000 before XA", {{E, kLumo}, {XE, 1}, {XA, 1}}, 1235, 1002, 1004},
      {"LUMO XA with both MRK", {{E, kLumo}, {XA, 1}, {ADD, 0x4 | 0x80000}}, 1227, 1002, 1004},
      {"LUMO XA with 8051 but no ST6", {{E, kLumo}, {XA, 1}, {T51, 1}}, 1085, 1002, 1004},
      {"LUMO XA with 8051 and ST6", {{E, kLumo}, {XA, 1}, {T51, 1}, {ST6, 1}}, 1001, 1002, 1004},
      {"LUMO XA with ST6 only", {{E, kLumo}, {XA, 1}, {ST6, 1}}, 1001, 1002, 1004},
      {"LUMO XA alone", {{E, kLumo}, {XA, 1}}, 1232, 1002, 1004},
      {"LUMO with both MRK, no XA", {{E, kLumo}, {ADD, 0x4 | 0x80000}}, 1226, 1002, 1004},
      {"LUMO with MicSim", {{E, kLumo}, {ADD, 0x10}}, 1210, 1002, 1004},
      {"LUMO alone", {{E, kLumo}}, 1103, 1002, 1004},
      {"tool kit", {{T51, 1}}, 0, 1010, 1011},
      {"ST6 release", {{E, kRelease}, {ST6, 1}}, 0, 1099, 1011},
      {"80C51 release", {{E, kRelease}, {T51, 2}}, 0, 1100, 1011},
      {"release without tools", {{E, kRelease}}, 0, 1098, 1011},
  };
  // Even with a text for string 2004 available, control 112 must stay empty in every case.
  p.system.strings[2004] = "unused";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Without this, a word set by an earlier case could make an earlier rule apply and hide the
    // one under test.
    for (FeatureWord w : words) Ctx().Words[w] = 0;
    // `w` is a Word, used as an index into `words`; `v` is the value stored in that feature word.
    for (auto [w, v] : c.set) Ctx().Words[words[w]] = v;
    auto view = Run(PresentationPage(app));
    // Texts are compared in the "#id" form that Id builds from a string id, for example Id(1255)
    // is "#1255".
    EXPECT_EQ(view.at(110).text, c.main ? Id(c.main) : "");
    EXPECT_EQ(view.at(111).text, Id(c.second));
    EXPECT_EQ(view.at(112).text, "");
    EXPECT_EQ(view.at(113).text, Id(c.note));
    EXPECT_EQ(view.caption, Id(1031));
    // Back is disabled on this page whatever the feature words are.
    EXPECT_FALSE(view.at(kButtonBack).enabled);
  }
}

TEST_F(PageTest, PatchPresentationNamesThePatchAndWhereItGoes) {
  p.system.strings[1233] = "install \"%s\" for Pavo %s.";
  p.system.strings[1237] = "into \"%s\".";
  SetupContext& c = Ctx();
  c.PatchMask = 1;
  // The build is put into the text as it is: the "%s" inside it stays literal in the result below
  // rather than taking another argument.
  c.PatchBuild = "6.1.2%s";  // medium text is never a format
  c.PatchDesc = "SP2";
  c.PatchDir = "\\BIN";
  auto view = Run(PresentationPage(app));
  EXPECT_EQ(view.at(110).text, "install \"SP2\" for Pavo 6.1.2%s.");
  // With a patch, control 111 holds a single space instead of a string id.
  EXPECT_EQ(view.at(111).text, " ");
  // The patch folder is appended to the destination: "C:\\LUMO" plus "\\BIN" gives "C:\\LUMO\\BIN"
  // inside the 1237 format.
  EXPECT_EQ(view.at(113).text, "into \"C:\\LUMO\\BIN\".");
  c.PatchDir.clear();
  // Without a patch folder the note falls back to string 1004.
  EXPECT_EQ(Run(PresentationPage(app)).at(113).text, Id(1004));
  // without its build the package is not presented as a patch
  c.PatchBuild.clear();
  // PatchMask is still 1 here, yet with an empty build the page shows the tool kit's second text,
  // 1010.
  EXPECT_EQ(Run(PresentationPage(app)).at(111).text, Id(1010));
}

TEST_F(PageTest, SettingsShowTheStoredValuesAndTheSpaceOfTheDestinationDrive) {
  // The free and required sizes are shown through this format, so 3ull << 20 (3145728 bytes)
  // appears as "3 MB".
  p.system.strings[1078] = "%.0f MB";
  Words(kLumoSt6);
  Ctx().UserName = "Ada";
  Ctx().Company = "Engines";
  Ctx().DestDir = "e:\\pavo";
  // Another drive than the current one (C:, with 100 MB free).
  p.system.freeSpace['E'] = 3ull << 20;
  auto view = Run(SettingsPage(app));
  EXPECT_EQ(view.at(201).text, "Ada");
  EXPECT_EQ(view.at(202).text, "Engines");
  EXPECT_EQ(view.at(215).text, "e:\\pavo");
  EXPECT_EQ(view.at(208).text, "3 MB");
  // Control 209 holds the space the edition needs: 8 MB for LUMO ST6, and below 32 MB for Infineon
  // and 1 MB for a release.
  EXPECT_EQ(view.at(209).text, "8 MB");
  // The drive root is built from the path's own letter, upper-cased, with a backslash added.
  EXPECT_EQ(DriveRootOf("e:\\pavo"), "E:\\");
  EXPECT_EQ(DriveRootOf("\\pavo"), "");  // the current drive
  Words(kInfineon);
  EXPECT_EQ(Run(SettingsPage(app)).at(209).text, "32 MB");
  Words(kRelease);
  EXPECT_EQ(Run(SettingsPage(app)).at(209).text, "1 MB");
}

TEST_F(PageTest, DestinationIsNormalisedAndCheckedBeforeItIsStored) {
  const struct {
    const char* typed;
    bool xeTools;
    bool accepted;
    const char* stored;
    std::vector<unsigned> boxes;
  } cases[] = {
      {"C:\\Tools\\", false, true, "C:\\Tools", {}},
      {"C:\\Tools\\\\", false, true, "C:\\Tools\\", {}},  // only one is removed
      {"", false, false, "", {1062}},
      {"C:\\Program Files\\Pavo", false, true, "C:\\Program Files\\Pavo", {}},
      {"C:\\Program Files\\Pavo", true, false, "C:\\Program Files\\Pavo", {1248, 1062}},
      {"C:\\Program Files\\Pavo\\New", true, true, "C:\\Program Files\\Pavo\\New", {}},  // not there yet
      {"C:\\PAVO\\", true, true, "C:\\PAVO", {}},  // its short form differs only in case
  };
  // Each case types into edit 206 and presses Next; both fake folders exist, and their short forms
  // are given so that the XE rule can compare long and short spellings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Fresh();
    p.files.dirs.insert(fake::Fold("C:\\Program Files\\Pavo"));
    p.files.shortNames[fake::Fold("C:\\Program Files\\Pavo")] = "C:\\PROGRA~1\\PAVO";
    p.files.dirs.insert(fake::Fold("C:\\PAVO"));
    p.files.shortNames[fake::Fold("C:\\PAVO")] = "c:\\pavo";
    Words(kLumo);
    // The bool is stored as 1 or 0 in the XE word; with 1, an existing folder whose short form
    // differs from the normalised path other than in case is refused with 1248.
    Ctx().Words[kToolsXEMask] = c.xeTools;
    // An accepted case moves the state to 6, so it is put back to 5 before each run.
    app.WizardState = 5;
    std::string typed = c.typed;
    auto view = Run(DestinationPage(app),
                    {[typed](plat::MemoryPageView& v) { v.type(206, typed); }, {kButtonNext}});
    EXPECT_EQ(app.WizardState, c.accepted ? 6 : 5);
    // The normalised text is stored even when refused: the empty case leaves DestDir empty, and
    // the refused Program Files case keeps the typed path.
    EXPECT_EQ(Ctx().DestDir.str(), c.stored);
    // A refusal shows its own box first and then the page's 1062, in that order.
    EXPECT_EQ(BoxIds(), c.boxes);
  }
}

// A folder that would make the whole drive or the system "the
// installation" is refused (1249, then the page's 1062), however it is
// spelt; its neighbours are not.
TEST_F(PageTest, DestinationIsNeverADriveOrTheSystem) {
  const struct {
    const char* typed;
    bool refused;
    // A default member initialiser: the cases that name only `typed` and `refused` use
    // "C:\\WINDOWS".
    const char* windowsDir = "C:\\WINDOWS";
  } cases[] = {
      {"C:\\", true},
      {"E:\\\\", true},  // one backslash is removed, the root stays
      {"\\\\server\\share", true},
      {"\\\\server\\share\\Pavo", false},
      {"c:\\windows", true},
      {"C:\\WINDOWS\\", true},
      {"C:\\Windows\\Pavo", true},
      {"C:\\WINDOWS\\system32\\Pavo\\New", true},
      {"C:\\WINDOWSX", false},
      {"C:\\WINDOWS2\\Pavo", false},
      {"C:\\OS", true, "C:\\OS\\WINDOWS"},  // above it
      {"C:\\OS\\Tools", false, "C:\\OS\\WINDOWS"},
      {"Pavo", true},  // relative: inside the current folder, the system folder
      {"C:\\Long Windows\\Pavo", true, "C:\\LONGWI~1"},  // its 8.3 form names the Windows folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Fresh();
    Ctx().WindowsDir = c.windowsDir;
    // The current folder lies inside the Windows folder, so a relative name resolves under it and
    // must be refused.
    p.system.currentDir = "C:\\WINDOWS\\system32";
    p.files.dirs.insert(fake::Fold("C:\\Long Windows"));
    // With the last case's Windows folder given in 8.3 form, the typed long path only matches it
    // through this short name.
    p.files.shortNames[fake::Fold("C:\\Long Windows")] = "C:\\LONGWI~1";
    Words(kLumo);
    app.WizardState = 5;
    std::string typed = c.typed;
    Run(DestinationPage(app), {[typed](plat::MemoryPageView& v) { v.type(206, typed); }, {kButtonNext}});
    // A refused folder keeps the wizard on page 5; "C:\\WINDOWSX" and "C:\\WINDOWS2\\Pavo" pass
    // because a match must end at a path separator, not inside a name.
    EXPECT_EQ(app.WizardState, c.refused ? 5 : 6);
    EXPECT_EQ(BoxIds(), (c.refused ? std::vector<unsigned>{1249, 1062} : std::vector<unsigned>{}));
  }
}

TEST_F(PageTest, DestinationTextsAndTheFolderBrowser) {
  Words(kLumo);
  Ctx().Words[kToolsXEMask] = 1;
  auto view = Run(DestinationPage(app));
  // The edit starts with the default destination and accepts at most 260 characters.
  EXPECT_EQ(view.at(206).text, "C:\\LUMO");
  EXPECT_EQ(view.at(206).limit, 260u);
  // With the XE word set, controls 110 and 112 show 1013 and 1248; with no words at all they show
  // 1014 and 1018.
  EXPECT_EQ(view.at(110).text + view.at(112).text, Id(1013) + Id(1248));
  Words(0);
  view = Run(DestinationPage(app));
  EXPECT_EQ(view.at(110).text + view.at(112).text, Id(1014) + Id(1018));

  // Cancelled: the destination stays what it was (the browser may have
  // written into its buffer).
  view = Run(DestinationPage(app), Press({106}));
  EXPECT_EQ(Ctx().DestDir.str(), "C:\\LUMO");
  // The browser's title names the product being installed.
  EXPECT_EQ(p.dialogs.browseTitles.back(), "Select Setup Directory for LUMO");
  // A chosen drive root keeps its backslash: LUMO is appended as it is.
  p.dialogs.browseChoosesFolder = true;
  p.dialogs.browseFolderPath = "E:\\";
  view = Run(DestinationPage(app), Press({106}));
  // A backslash is put before LUMO without checking for the one the root already ends in: "E:\\"
  // gives "E:\\\\LUMO", two backslashes in the stored path.
  EXPECT_EQ(Ctx().DestDir.str(), "E:\\\\LUMO");
  // The edit is refreshed with the new destination while the page stays open.
  EXPECT_EQ(view.at(206).text, "E:\\\\LUMO");
  EXPECT_EQ(app.WizardState, 5);  // Browse does not leave the page
}

TEST_F(PageTest, LicenseListsTheMediumFileOrItsOwnText) {
  p.system.strings[1280] = "Own terms\nSecond line";
  // 260 characters: one more than the longest line the list accepts.
  const std::string longLine(260, 'x');
  const struct {
    const char* name;
    bool present;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"file order, blank lines inside kept", true, "Terms\r\n\r\nMore\r\n", {"Terms", "", "More"}},
      {"only blank lines: an empty list", true, "\n\r\n\n", {}},
      {"a line of 259 characters is shown", true, std::string(259, 'y') + "\nend",
       {std::string(259, 'y'), "end"}},
      {"a longer line ends the reading", true, "first\n" + longLine + "\nnever\n", {"first"}},
      {"no file: the built-in text", false, "", {"Own terms", "Second line"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Set again in each case so that the built-in text is there after Fresh.
    p.system.strings[1280] = "Own terms\nSecond line";
    if (c.present) p.files.put("D:\\license.txt", c.content);
    auto view = Run(LicensePage(app));
    // Control 105 receives the file's lines in order; blank lines at the end are dropped, so a
    // file of only blank lines gives an empty list.
    EXPECT_EQ(view.at(105).lines, c.lines);
    // The Next and Exit buttons are relabelled 1230 and 1231 on this page.
    EXPECT_EQ(view.at(kButtonNext).text + view.at(kButtonExit).text, Id(1230) + Id(1231));
    // Whether the file is present or not, no handle stays open after the page has read it.
    EXPECT_EQ(p.files.openCount(), 0);
  }
}

TEST_F(PageTest, ReadmeOpensTheMediumFileOrSaysWhyNot) {
  Words(kLumo);
  // Next shows the readme and stays; Skip moves on.
  auto view = Run(ReadmePage(app), Press({kButtonNext, 105}));
  // The shell is asked once, for the readme in the medium's root, and the page stays open until
  // 105 (Skip) moves the state from 5 to 6.
  EXPECT_EQ(p.dialogs.shellCalls, (std::vector<std::string>{"|D:\\readme.txt"}));
  EXPECT_EQ(app.WizardState, 6);
  EXPECT_TRUE(BoxIds().empty());

  // A failing shell: a stop box naming the file.
  app.WizardState = 5;
  // A shell result of 2 counts as a failure here, and the state stays at 5 below.
  p.dialogs.shellResult = 2;
  Run(ReadmePage(app), Press({kButtonNext}));
  ASSERT_EQ(p.ui.boxes.size(), 1u);
  EXPECT_EQ(p.ui.boxes[0].text, "D:\\readme.txt");
  EXPECT_EQ(p.ui.boxes[0].caption, "Unable to open file");
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOk | plat::kMbIconStop);
  EXPECT_EQ(app.WizardState, 5);

  // A network medium: 1081, and the shell is never asked.
  p.dialogs.shellCalls.clear();
  // With a UNC source folder the page shows box 1081 instead of asking the shell.
  Ctx().SourceDir = "\\\\server\\kit\\";
  Run(ReadmePage(app), Press({kButtonNext}));
  EXPECT_TRUE(p.dialogs.shellCalls.empty());
  EXPECT_EQ(BoxIds().back(), 1081u);
}

TEST_F(PageTest, UserInformationIsStoredOnNextOnly) {
  Ctx().UserName = "Old";
  Ctx().Company = "Old Co";
  auto typeNew = [](plat::MemoryPageView& v) {
    // 300 characters are typed, but only the first 254 are stored, both in the context and in the
    // registry.
    v.type(201, std::string(300, 'n'));
    v.type(202, "");
  };
  auto view = Run(UserInfoPage(app), {typeNew, {kButtonBack}});
  // After Back, the name field, 201, holds the focus.
  EXPECT_EQ(view.focused, 201);
  EXPECT_EQ(Ctx().UserName.str(), "Old");  // Back never stores
  // Back writes nothing to the registry either.
  EXPECT_TRUE(p.registry.keys.empty());
  Run(UserInfoPage(app), {typeNew, {kButtonNext}});
  EXPECT_EQ(Ctx().UserName.str(), std::string(254, 'n'));
  // An empty company is stored as empty; it does not keep the old value.
  EXPECT_EQ(Ctx().Company.str(), "");
  EXPECT_EQ(p.registry.getString("HKLM\\Software\\CORVANE\\Lumo\\6.1\\User Info\\Registration", "Name"),
            std::string(254, 'n'));
  // A registry that refuses the copy does not keep the user on the page.
  p.registry.failingCreate.insert(fake::Fold("HKLM\\Software\\CORVANE\\Lumo\\6.1\\User Info"));
  app.WizardState = 3;
  Run(UserInfoPage(app), Press({kButtonNext}));
  // The page still advances, from 3 to 4, when the registry write fails.
  EXPECT_EQ(app.WizardState, 4);
}

TEST_F(PageTest, SetupTypeIsFixedAndTheLanguagePreselected) {
  const struct {
    std::uint32_t edition;
    std::uint16_t offset;
    // The language radio expected to be checked: offset 0 picks English, 1000 picks French for
    // plain LUMO, but a Philips or Infineon edition stays English.
    bool english;
  } cases[] = {
      {kLumo | kEnglish | kFrench, 0, true},
      {kLumo | kEnglish | kFrench, 1000, false},
      {kLumo | kPhilips | kEnglish | kFrench, 1000, true},
      {kInfineon | kEnglish | kFrench, 1000, true},
  };
  for (const auto& c : cases) {
    Fresh();
    Words(c.edition);
    Ctx().LanguageOffset = c.offset;
    auto view = Run(SetupTypePage(app), Press({kButtonNext}));
    // Radio 106 is English and 107 French; exactly one of them is checked.
    EXPECT_EQ(view.at(106).checked, c.english) << c.edition << " " << c.offset;
    EXPECT_EQ(view.at(107).checked, !c.english);
    EXPECT_TRUE(view.at(204).checked);
    EXPECT_FALSE(view.at(205).checked);
    // The setup type, 204 rather than 205, is fixed: the language frame 108 and both type radios
    // are disabled.
    EXPECT_FALSE(view.at(108).enabled || view.at(204).enabled || view.at(205).enabled);
    // Pressing Next without changes stores the preselected language.
    EXPECT_EQ(app.UseEnglish, c.english);
  }
  // The user's choice decides the components' language.
  Words(kLumo | kEnglish | kFrench);
  Run(SetupTypePage(app), {[](plat::MemoryPageView& v) {
        v.check(106, false);
        v.check(107, true);
      }, {kButtonNext}});
  // Checking French before Next overrides the preselection.
  EXPECT_FALSE(app.UseEnglish);
}

TEST_F(PageTest, FinishTextsFollowTheToolsInstalled) {
  const struct {
    const char* name;
    std::uint32_t edition, addOn, st7, xe;
    // Each text is the "#id" of the string shown, or "-" when the control is hidden; `shown` below
    // makes that mapping.
    const char* t110;  // "-" hidden
    const char* t111;
    const char* t112;
    bool link;
    bool icon;
  } cases[] = {
      {"MRK with LUMO", kLumo, 0x4, 0, 0, "-", "#289", "#1087", true, true},
      {"MRK tools alone", 0, 0x80000, 0, 0, "-", "#289", "-", true, true},
      {"ST7", kLumo, 0, 1, 0, "-", "#1272", "#1087", false, true},
      {"XE with an edition", kInfineon, 0, 0, 1, "-", "#1055", "#1087", false, true},
      {"XE alone", 0, 0, 0, 1, "-", "#1055", "-", false, true},
      {"plain LUMO", kLumo, 0, 0, 0, "#1054", "-", "#1087", false, false},
      {"plain Philips", kPhilips, 0, 0, 0, "#1054", "-", "-", false, false},
  };
  auto shown = [](const plat::MemoryPageView::Control& c) { return c.visible ? c.text : "-"; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Words(c.edition, 0, c.addOn);
    Ctx().Words[kToolsST7Mask] = c.st7;
    Ctx().Words[kToolsXEMask] = c.xe;
    // The finish page is run at state 8, the end of the sequence.
    app.WizardState = 8;
    auto view = Run(FinishPage(app), Press({}));
    EXPECT_EQ(shown(view.at(110)), c.t110);
    EXPECT_EQ(shown(view.at(111)), c.t111);
    EXPECT_EQ(shown(view.at(112)), c.t112);
    // The link control 777 exists only when one of the MRK add-on bits is set, and its URL
    // contains "mrk".
    EXPECT_EQ(view.controls.count(777) == 1, c.link);
    if (c.link) {
      EXPECT_NE(view.at(777).url.find("mrk"), std::string::npos);
    }
    EXPECT_FALSE(view.at(kButtonBack).visible || view.at(kButtonNext).visible);
    // Next is hidden yet still relabelled 1057.
    EXPECT_EQ(view.at(kButtonNext).text, Id(1057));
    // The icon stands where other pages have Help: it gets no button text.
    EXPECT_EQ(view.at(IDC_FINISH_ICON).visible, c.icon);
    EXPECT_EQ(view.at(IDC_FINISH_ICON).text, "");
  }
}

}  // namespace
}  // namespace wizardtest
