#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>

#include "platform/win32/win32_platform.h"
#include "resources/resource_ids.h"

namespace plat::win32 {

namespace {

HWND H(WindowId w) { return reinterpret_cast<HWND>(w); }

// The progress window is the only one made of common controls (its
// animation and gauge). The library is loaded when that window is first
// made, not with the program: loading it registers every one of its window
// classes and brings in the theme library, work an unattended run that
// shows no window would do for nothing.
void RegisterCommonControls() {
  static const bool done = [] {
    HMODULE dll = LoadLibraryA("comctl32.dll");
    if (!dll) return false;
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    using Init = void(WINAPI*)();
    if (auto initEx = reinterpret_cast<InitEx>(reinterpret_cast<void*>(GetProcAddress(dll, "InitCommonControlsEx")))) {
      INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS | ICC_ANIMATE_CLASS};
      return initEx(&icc) != FALSE;
    }
    // Libraries older than the extended call register every class at once.
    if (auto init = reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(dll, "InitCommonControls")))) {
      init();
      return true;
    }
    return false;
  }();
  (void)done;
}

// The window and its controls are painted on the button-face colour.
INT_PTR CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      SendDlgItemMessageA(hwnd, IDC_PROGRESS_GAUGE, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendDlgItemMessageA(hwnd, IDC_PROGRESS_GAUGE, PBM_SETPOS, 0, 0);
      RECT r;
      GetWindowRect(hwnd, &r);
      int w = r.right - r.left, h = r.bottom - r.top;
      SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      return FALSE;
  }
}

// The engine sets the status and gauge for every file, hundreds of times a
// second; each text set paints the control at once. What the eye cannot
// follow is kept back: a text or position is shown at once when the last
// one shown is older than kShowEveryMs, else when the window is next
// brought up to date (repaint), which the engine does every tenth file and
// at the end of each component.
constexpr DWORD kShowEveryMs = kScreenUpdateMs;

struct Shown {
  std::string text, pendingText;
  int percent = 0, pendingPercent = 0;
  bool textPending = false, percentPending = false;
  DWORD at = 0;
};

class Win32Progress final : public ProgressApi {
 public:
  WindowId create(WindowId parent, const std::string& aviPath) override {
    RegisterCommonControls();
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PROGRESS),
                                  H(parent), ProgressProc, 0);
    if (!dlg) return 0;
    if (GetFileAttributesA(aviPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
      HWND anim = GetDlgItem(dlg, IDC_PROGRESS_ANIMATION);
      if (SendMessageA(anim, ACM_OPENA, 0, reinterpret_cast<LPARAM>(aviPath.c_str())))
        SendMessageA(anim, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
    }
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    return reinterpret_cast<WindowId>(dlg);
  }
  void setTitle(WindowId w, const std::string& title) override {
    if (w) SetWindowTextA(H(w), title.c_str());
  }
  void setText(WindowId w, const std::string& text) override {
    if (!w) return;
    Shown& s = shown_[w];
    s.textPending = text != s.text;
    s.pendingText = text;
    if (Due(s)) Show(w, s);
  }
  void setPercent(WindowId w, int percent) override {
    if (!w) return;
    Shown& s = shown_[w];
    s.percentPending = percent != s.percent;
    s.pendingPercent = percent;
    if (Due(s)) Show(w, s);
  }
  void repaint(WindowId w) override {
    if (!w) return;
    Show(w, shown_[w]);
    // Only what changed or was uncovered is painted.
    RedrawWindow(H(w), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  void destroy(WindowId w) override {
    if (!w) return;
    shown_.erase(w);
    DestroyWindow(H(w));
  }

 private:
  static bool Due(const Shown& s) { return GetTickCount() - s.at >= kShowEveryMs; }
  static void Show(WindowId w, Shown& s) {
    if (s.textPending) {
      s.text = s.pendingText;
      SetDlgItemTextA(H(w), IDC_PROGRESS_STATUS, s.text.c_str());
    }
    if (s.percentPending) {
      s.percent = s.pendingPercent;
      SendDlgItemMessageA(H(w), IDC_PROGRESS_GAUGE, PBM_SETPOS, static_cast<WPARAM>(s.percent), 0);
    }
    if (s.textPending || s.percentPending) s.at = GetTickCount();
    s.textPending = s.percentPending = false;
  }
  std::map<WindowId, Shown> shown_;
};

}  // namespace

ProgressApi& Progress() {
  static Win32Progress p;
  return p;
}

}  // namespace plat::win32
