/*
 * Writes per-user registry defaults for the debugger and the toolbars. WriteDebugDefaults opens
 * the Debug key and writes one subkey for each table row whose keywords are both present. Rows
 * sharing a target write into the same subkey, so the later row's values are the ones left.
 * WriteToolbarDefaults writes the whole toolbar table only when the Buttons key did not exist
 * beforehand. Otherwise it only appends the code packer's button to the existing "Project"
 * toolbar.
 */
#include "environment/defaults.h"

#include <cstdlib>
#include <string>

#include "core/features.h"
#include "core/text_rules.h"
#include "environment/registry_writer.h"

namespace environment {

namespace {

// A debugger default, written when both keywords hold (the second one is
// optional).
struct DebugRow {
  const char* keyword;
  const char* alsoKeyword;
  const char* target;
  const char* debugType;
  double frequencyMhz;
  const char* name;
  const char* reference;
  const char* type;
};

const DebugRow kDebugRows[] = {
    {"LUMOST6", nullptr, "ST6", "1", 8.0, "SIM-ST6", "0", "7"},
    {"LUMOPHILIPS", nullptr, "80C51", "1", 12.0, "8xC52", "1052", "0"},
    {"LUMOPHILIPS", nullptr, "XA", "1", 12.0, "XA-G3", "3", "4"},
    {"LUMOINFINEON", nullptr, "80C51", "1", 12.0, "8xC52", "1052", "0"},
    {"LUMO", "8051-Tools", "80C51", "1", 12.0, "8xC52", "1052", "0"},
    {"LUMO", "XA-Tools", "XA", "1", 12.0, "XA-G3", "3", "4"},
};

// The command a code packer adds to the "Project" toolbar.
constexpr const char* kCodePackerButton = "17195";

struct ToolbarRow {
  const char* name;
  int buttons[9];
  // Only the first buttonCount entries of `buttons` are written; the rest of the array is unused.
  int buttonCount;  // without the code packer's button
  bool codePackerButton;
  int left, top, bottom, right;
};

const ToolbarRow kToolbars[] = {
    {"Standard", {24332, 24333, 24362, 19110}, 4, false, 0, 0, 32, 120},
    {"Editor", {24321, 24322, 24323, 24324, 24351, 24353}, 6, false, 190, 0, 32, 360},
    {"Project", {19030, 19032}, 2, true, 120, 0, 32, 190},
    {"View", {7750, 19054, 19090}, 3, false, 0, 32, 64, 776},
    {"Debug", {247, 802, 19151, 19122, 19120, 19121, 19130, 19132, 19133}, 9, false, 0, 32, 65, 491},
};

bool CodePackerInstalled(core::FeatureWords words) {
  for (const char* k : {"CodePacker51", "CodePackerXA", "CodePackerXE", "CodePackerST5"})
    if (core::HasFeature(words, k)) return true;
  return false;
}

std::string Decimal(long v) { return std::to_string(v); }

void WriteToolbar(const WriteKey& buttons, const ToolbarRow& row, bool codePacker) {
  WriteKey bar = buttons.Create(row.name);
  if (!bar) return;
  int count = row.buttonCount;
  for (int i = 0; i < count; ++i) bar.Text("Button" + Decimal(i), Decimal(row.buttons[i]));
  // For "Project" with a code packer, this writes Button2 as 17195 and raises Count to 3.
  if (row.codePackerButton && codePacker) bar.Text("Button" + Decimal(count++), kCodePackerButton);
  bar.Text("Count", Decimal(count));
  bar.Text("IsVisible", "1");
  bar.Text("Location", "1");
  bar.Text("left", Decimal(row.left));
  bar.Text("top", Decimal(row.top));
  bar.Text("bottom", Decimal(row.bottom));
  bar.Text("right", Decimal(row.right));
}

// An existing "Project" toolbar gets the code packer's button as its last
// one, unless one of its buttons already is that command.
void AppendCodePackerButton(const WriteKey& buttons) {
  WriteKey bar = buttons.Create("Project");
  if (!bar) return;
  std::string text;
  std::uint32_t type = 0;
  std::size_t needed = 0;
  long count = 0;
  // A missing or non-numeric Count gives 0. A negative one is clamped to 0, so the button then
  // goes in as Button0.
  if (plat::reg().readText(bar.handle(), "Count", 16, text, type, needed) == plat::RegRead::Ok)
    count = std::atol(text.c_str());
  if (count < 0) count = 0;
  // Any existing button equal to the command means nothing is written, so repeated runs never add
  // it twice.
  for (long i = 0; i < count; ++i) {
    if (plat::reg().readText(bar.handle(), "Button" + Decimal(i), 16, text, type, needed) == plat::RegRead::Ok &&
        text == kCodePackerButton)
      return;
  }
  // For example, Count "2" becomes "3" and the new button is Button2.
  bar.Text("Count", Decimal(count + 1));
  bar.Text("Button" + Decimal(count), kCodePackerButton);
}

}  // namespace

void WriteDebugDefaults(core::FeatureWords words) {
  WriteKey debug = WriteKey::Create(plat::kCurrentUser, "Software\\CORVANE\\Debug");
  if (!debug) return;
  for (const DebugRow& row : kDebugRows) {
    if (!core::HasFeature(words, row.keyword) ||
        (row.alsoKeyword && !core::HasFeature(words, row.alsoKeyword)))
      continue;
    WriteKey target = debug.Create(row.target);
    if (!target) continue;
    target.Text("Debug type", row.debugType);
    // The frequency is written as text with three decimals, so 12.0 becomes "12.000" and 8.0
    // becomes "8.000".
    target.Text("Debug Frequency", core::Format("%5.3f", row.frequencyMhz));
    target.Text("Name", row.name);
    target.Text("Reference", row.reference);
    target.Text("Type", row.type);
  }
}

void WriteToolbarDefaults(core::FeatureWords words) {
  constexpr const char* kButtonsKey = "Software\\CORVANE\\Lumo\\Buttons";
  // Checked before Create, because creating the key would make it exist.
  bool existed = KeyExists(plat::kCurrentUser, kButtonsKey);
  WriteKey buttons = WriteKey::Create(plat::kCurrentUser, kButtonsKey);
  if (!buttons) return;
  bool codePacker = CodePackerInstalled(words);
  // A layout that already exists keeps all of its toolbars; only the code packer's button may be
  // added.
  if (existed) {
    if (codePacker) AppendCodePackerButton(buttons);
    return;
  }
  for (const ToolbarRow& row : kToolbars) WriteToolbar(buttons, row, codePacker);
}

}  // namespace environment
