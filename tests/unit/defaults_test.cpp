// The environment's first-start defaults: debugger settings per target and
// the toolbar layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/defaults.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

// A subkey under HKCU\...\Debug is written for each target whose conditions hold. The Philips
// edition writes 80c51 and xa; the LUMO edition needs the 8051 or XA tool word; LUMO with no tools
// writes none. Subkeys are listed folded, so they appear in lower case.
TEST_F(EnvironmentTest, DebugDefaultsForEveryRowWhoseKeywordsHold) {
  const struct {
    const char* what;
    std::uint32_t edition, tools51, toolsXA;
    std::vector<std::string> targets;
  } cases[] = {
      {"Philips", kEditionPhilips, 0, 0, {"80c51", "xa"}},
      {"LUMO with 8051 tools", kEditionLumo, kAnyTool, 0, {"80c51"}},
      {"LUMO with XA tools", kEditionLumo, 0, kAnyTool, {"xa"}},
      {"LUMO alone", kEditionLumo, 0, 0, {}},
      {"ST6", kEditionLumoSt6, 0, 0, {"st6"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Words(c.edition);
    Word(core::kTools51Mask, c.tools51);
    Word(core::kToolsXAMask, c.toolsXA);
    WriteDebugDefaults(core::Ctx().Words);
    EXPECT_EQ(Subkeys("HKCU\\Software\\CORVANE\\Debug"), c.targets) << c.what;
  }
  // Checked after the loop, so these are the values from the last case, the ST6 edition.
  std::string st6 = "HKCU\\Software\\CORVANE\\Debug\\ST6";
  EXPECT_EQ(Str(st6, "Debug type"), "1");
  EXPECT_EQ(Str(st6, "Debug Frequency"), "8.000");
  EXPECT_EQ(Str(st6, "Name"), "SIM-ST6");
  EXPECT_EQ(Str(st6, "Reference"), "0");
  EXPECT_EQ(Str(st6, "Type"), "7");

  // Existing values are overwritten: the user's XA Name is replaced by the default.
  Fresh();
  Words(kEditionPhilips);
  p.registry.setString("HKCU\\Software\\CORVANE\\Debug\\XA", "Name", "user's choice");
  WriteDebugDefaults(core::Ctx().Words);
  EXPECT_EQ(Str("HKCU\\Software\\CORVANE\\Debug\\XA", "Name"), "XA-G3");
  EXPECT_EQ(Str("HKCU\\Software\\CORVANE\\Debug\\XA", "Debug Frequency"), "12.000");
  EXPECT_EQ(Str("HKCU\\Software\\CORVANE\\Debug\\80C51", "Reference"), "1052");
}

// A new key gets all five toolbars. The Project bar gets a third button, 17195, only when the
// add-on word holds kAddOnCodePacker51, which raises Count from 2 to 3.
TEST_F(EnvironmentTest, ToolbarDefaultsOnANewKey) {
  for (bool codePacker : {false, true}) {
    Fresh();
    Word(core::kAddOnMask, codePacker ? std::uint32_t{kAddOnCodePacker51} : 0u);
    WriteToolbarDefaults(core::Ctx().Words);
    EXPECT_EQ(Subkeys(kButtons), (std::vector<std::string>{"debug", "editor", "project", "standard", "view"}));
    std::string project = kButtons + "\\Project";
    EXPECT_EQ(Str(project, "Count"), codePacker ? "3" : "2");
    EXPECT_EQ(Str(project, "Button1"), "19032");
    EXPECT_EQ(Str(project, "Button2"), codePacker ? "17195" : "<none>");
    EXPECT_EQ(Str(project, "left"), "120");
    EXPECT_EQ(Str(project, "right"), "190");
  }
  // These Debug values come from the last loop run and do not depend on the code-packer bit.
  std::string debug = kButtons + "\\Debug";
  EXPECT_EQ(Str(debug, "Count"), "9");
  EXPECT_EQ(Str(debug, "Button0"), "247");
  EXPECT_EQ(Str(debug, "Button8"), "19133");
  EXPECT_EQ(Str(debug, "IsVisible"), "1");
  EXPECT_EQ(Str(debug, "Location"), "1");
  EXPECT_EQ(Str(debug, "top"), "32");
  EXPECT_EQ(Str(debug, "bottom"), "65");
  EXPECT_EQ(Str(debug, "right"), "491");
  EXPECT_EQ(Str(kButtons + "\\View", "Button0"), "7750");
  EXPECT_EQ(Str(kButtons + "\\Editor", "left"), "190");
}

// An existing Project key is only appended to. The code-packer button is added when it is absent
// from the buttons already listed, so a second run leaves Count unchanged, and no other toolbar
// key is created.
TEST_F(EnvironmentTest, ToolbarDefaultsOnAnExistingKeyOnlyAppendTheCodePackerOnce) {
  const struct {
    const char* what;
    bool codePacker;
    const char* button1;
    const char* count;
    const char* button2;
  } cases[] = {
      {"code packer, button absent", true, "19032", "3", "17195"},
      {"code packer, button present", true, "17195", "2", "<none>"},
      {"no code packer", false, "19032", "2", "<none>"},
  };
  for (const auto& c : cases) {
    Fresh();
    Word(core::kToolsXEMask, c.codePacker ? 1u << 17 : 0);  // CodePackerXE
    std::string project = kButtons + "\\Project";
    p.registry.setString(project, "Count", "2");
    p.registry.setString(project, "Button0", "19030");
    p.registry.setString(project, "Button1", c.button1);
    WriteToolbarDefaults(core::Ctx().Words);
    EXPECT_EQ(Str(project, "Count"), c.count) << c.what;
    EXPECT_EQ(Str(project, "Button2"), c.button2) << c.what;
    // An existing key means the full defaults are not written, so Standard stays absent.
    EXPECT_FALSE(HasKey(kButtons + "\\Standard")) << c.what;
    // Run again: still one code-packer button.
    WriteToolbarDefaults(core::Ctx().Words);
    EXPECT_EQ(Str(project, "Count"), c.count) << c.what;
  }
}

}  // namespace
