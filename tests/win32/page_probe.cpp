// page_probe.exe: a test-only Windows program (never on a product medium)
// that shows the wizard's dialog templates through the product's page
// backend with a page of its own, so the look and the buttons of every
// template can be checked under Wine without the wizard's logic.
//
//   page_probe -LOG=<file> +page=<id>[:nopicture][:relink][:link=<url>] ...
//
// Each page opens over the backdrop with caption "Page <id>" and stays until
// one of its buttons ends it. The log gets "page <id>" when a page opens,
// "shown <id>" once it is on the screen with everything painted (clicks and
// keys reach it from then on), "command <id> <button>" for every button and
// "end <id> <result>" when it closes; 101, 102, 103, 1 and 2 end the page
// with their own id. With link=<url> the page puts link 777 over control 105
// (hidden) and shows it; with relink too, Help (104) points the link at the
// same address again.
//
// So that tests can find things on a screenshot, a page first logs where it
// is and how it is painted, in screen pixels:
//   window <id> <x> <y> <w> <h>          the page's window
//   client <id> <x> <y> <w> <h>          its client area
//   colours <id> <face> <shadow> <light> RRGGBB of the system colours
//   control <id> <ctl> <cx> <cy> <visible> <enabled>   centre of a control
#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "probe_entry.h"
#include "core/run.h"
#include "core/run_log.h"
#include "core/run_options.h"

namespace {

// The timer of a page is its id. A timer message comes only when no window
// of the thread is left to paint, so once the page is visible it is painted;
// the empty queue that PeekMessage then finds makes Wine send what was
// painted to the display.
void CALLBACK LogShown(HWND hwnd, UINT, UINT_PTR page, DWORD) {
  if (!IsWindowVisible(hwnd)) return;
  KillTimer(hwnd, page);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  core::LogLine("shown " + std::to_string(page));
}

class ProbePage final : public plat::PageController {
 public:
  ProbePage(int id, bool picture, bool relink, std::string url)
      : id_(id), picture_(picture), relink_(relink), url_(std::move(url)) {}

  bool showsPicture() const override { return picture_; }

  void onInit(plat::PageView& view) override {
    view.setCaption("Page " + std::to_string(id_));
    if (!url_.empty()) {
      view.show(105, false);
      view.addLink(777, 105, url_, url_);
      view.show(777, true);
    }
    HWND hwnd = reinterpret_cast<HWND>(view.window());
    LogGeometry(hwnd);
    core::LogLine("page " + std::to_string(id_));
    SetTimer(hwnd, static_cast<UINT_PTR>(id_), USER_TIMER_MINIMUM, LogShown);
  }

  void onCommand(plat::PageView& view, int button) override {
    core::LogLine("command " + std::to_string(id_) + " " + std::to_string(button));
    if (button == 104 && relink_ && !url_.empty()) view.setLinkUrl(777, url_);
    if ((button >= 101 && button <= 103) || button == 1 || button == 2) view.end(button);
  }

 private:
  static std::string Hex(COLORREF c) {
    char buf[8];
    wsprintfA(buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
  }

  void LogGeometry(HWND hwnd) {
    std::string page = std::to_string(id_) + " ";
    RECT w;
    GetWindowRect(hwnd, &w);
    RECT c;
    GetClientRect(hwnd, &c);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    char line[160];
    wsprintfA(line, "window %s%ld %ld %ld %ld", page.c_str(), w.left, w.top, w.right - w.left, w.bottom - w.top);
    core::LogLine(line);
    wsprintfA(line, "client %s%ld %ld %ld %ld", page.c_str(), origin.x, origin.y, c.right, c.bottom);
    core::LogLine(line);
    core::LogLine("colours " + page + Hex(GetSysColor(COLOR_BTNFACE)) + " " +
                   Hex(GetSysColor(COLOR_BTNSHADOW)) + " " + Hex(GetSysColor(COLOR_BTNHIGHLIGHT)));
    for (int ctl : {1, 2, 101, 102, 103, 104, 105, 106, 107, 201, 202, 206, 215, 777}) {
      HWND item = GetDlgItem(hwnd, ctl);
      if (!item) continue;
      RECT r;
      GetWindowRect(item, &r);
      LONG style = GetWindowLongA(item, GWL_STYLE);
      wsprintfA(line, "control %s%d %ld %ld %d %d", page.c_str(), ctl, (r.left + r.right) / 2,
                (r.top + r.bottom) / 2, (style & WS_VISIBLE) ? 1 : 0, (style & WS_DISABLED) ? 0 : 1);
      core::LogLine(line);
    }
  }

  int id_;
  bool picture_;
  bool relink_;
  std::string url_;
};

int Run(const std::vector<std::string>& switches, const std::vector<std::string>& steps) {
  core::Run run;
  std::string error;
  core::RunOptions& opt = core::Options();
  if (!core::ParseRunOptions(switches, opt, error)) return 1;
  core::OpenRunLog(opt.logPath);
  plat::WindowId main = plat::ui().createMainWindow([] { return std::string("page probe"); });
  int code = 0;
  for (const std::string& step : steps) {
    if (step.rfind("+page=", 0) != 0) {
      code = 1;
      break;
    }
    std::string spec = step.substr(6);
    int id = atoi(spec.c_str());
    std::size_t at = spec.find(":link=");
    std::string url = at == std::string::npos ? std::string() : spec.substr(at + 6);
    std::string flags = spec.substr(0, at);
    ProbePage page(id, flags.find(":nopicture") == std::string::npos, flags.find(":relink") != std::string::npos,
                   url);
    int result = plat::dialogs().runPage(main, id, page);
    core::LogLine("end " + std::to_string(id) + " " + std::to_string(result));
  }
  core::LogLine("exit " + std::to_string(code));
  core::CloseRunLog();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProbeMain(Run); }
