// Wizard pages as modal dialogs, the link control, and the shell calls the
// pages make (folder browser, ShellExecute, WinHelp).
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "platform/win32/com_library.h"
#include "platform/win32/shell_library.h"
#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

HWND H(WindowId w) { return reinterpret_cast<HWND>(w); }

// ---- Link control -------------------------------------------------------------

const char kLinkClass[] = "LumoSetupLink";
// A link is drawn in this colour until a successful open switches it to the visited one;
// setLinkUrl switches it back.
const COLORREF kLinkColour = RGB(0, 0, 255);
const COLORREF kVisitedColour = RGB(128, 0, 128);

// One per link window, allocated by addLink, hung on GWLP_USERDATA and deleted on WM_NCDESTROY.
struct LinkData {
  std::string url;
  COLORREF colour = kLinkColour;
};

// Null for a link window whose data is not attached yet or has already been freed, so every caller
// checks.
LinkData* Link(HWND hwnd) { return reinterpret_cast<LinkData*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// The help program's pointing hand, looked up once per process; the module
// stays loaded because the cursor lives in it. Null when there is none.
HCURSOR HandCursor() {
  static bool fetched = false;
  static HCURSOR hand = nullptr;
  if (fetched) return hand;
  // Set before the lookup so a failed lookup is not repeated on every mouse move.
  fetched = true;
  char path[MAX_PATH + 16] = {};
  UINT n = GetWindowsDirectoryA(path, MAX_PATH);
  // A result of MAX_PATH or more is the size the directory would need, not a path that fit, so
  // nothing is appended; the 16 spare bytes leave room for the file name.
  if (n == 0 || n >= MAX_PATH) return hand;
  lstrcatA(path, "\\winhlp32.exe");
  HMODULE help = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (help) hand = LoadCursorA(help, MAKEINTRESOURCEA(106));
  return hand;
}

// Builds an underlined copy of the default GUI font for each paint and deletes it after
// reselecting the old one; if it cannot be made, the text uses the DC's current font. Text past
// 511 characters is not drawn.
void PaintLink(HWND hwnd, HDC dc) {
  const LinkData* link = Link(hwnd);
  char text[512] = {};
  int len = GetWindowTextA(hwnd, text, sizeof text);
  LOGFONTA lf = {};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfUnderline = TRUE;
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SetTextColor(dc, link ? link->colour : kLinkColour);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(hwnd, &client);
  // ETO_OPAQUE fills the whole client rectangle with the button-face background colour, which is
  // why WM_ERASEBKGND can skip erasing.
  ExtTextOutA(dc, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &client, text, static_cast<UINT>(len), nullptr);
  if (font) {
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

LRESULT CALLBACK LinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the text is drawn opaque over the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintLink(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      // Only over the client area; elsewhere, or with no hand cursor, the class arrow applies.
      if (LOWORD(lp) == HTCLIENT) {
        if (HCURSOR hand = HandCursor()) {
          SetCursor(hand);
          return TRUE;
        }
      }
      break;
    case WM_LBUTTONDOWN: {
      LinkData* link = Link(hwnd);
      if (!link) return 0;
      const ShellLibrary* shell = ShellDll();
      HINSTANCE r = shell ? shell->execute(nullptr, "open", link->url.c_str(), nullptr, nullptr, SW_SHOWNORMAL)
                          : nullptr;
      // ShellExecute reports success with a value above 32; on failure the link keeps its colour.
      if (reinterpret_cast<std::uintptr_t>(r) > 32) {
        link->colour = kVisitedColour;
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
      }
      return 0;
    }
    case WM_SETTEXT: {
      // The default procedure stores the new caption, but nothing would repaint this class without
      // the invalidation.
      LRESULT r = DefWindowProcA(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    // Last message the window gets; clearing the pointer keeps later Link calls from seeing freed
    // memory.
    case WM_NCDESTROY:
      delete Link(hwnd);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void RegisterLinkClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = LinkProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kLinkClass;
  // Only a successful registration is remembered, so a failure is retried by the next addLink.
  registered = RegisterClassA(&wc) != 0;
}

// ---- Pages --------------------------------------------------------------------

class DialogPageView final : public PageView {
 public:
  HWND hwnd = nullptr;
  // Set by focus(); PageProc reads it after onInit to decide who places the initial focus.
  bool focusSet = false;

  WindowId window() override { return reinterpret_cast<WindowId>(hwnd); }
  void setCaption(const std::string& text) override { SetWindowTextA(hwnd, text.c_str()); }
  void setText(int id, const std::string& text) override { SetDlgItemTextA(hwnd, id, text.c_str()); }
  std::string text(int id, std::size_t size) override {
    if (size == 0) return {};
    std::vector<char> buf(size, '\0');
    UINT n = GetDlgItemTextA(hwnd, id, buf.data(), static_cast<int>(size));
    // GetDlgItemText writes at most size-1 characters plus the terminator; e.g. size 5 with
    // "abcdefg" gives n 4 and "abcd". The clamp keeps the length inside the buffer.
    return std::string(buf.data(), n < size ? n : size - 1);
  }
  void setLimit(int id, std::size_t chars) override {
    SendDlgItemMessageA(hwnd, id, EM_LIMITTEXT, static_cast<WPARAM>(chars), 0);
  }
  void show(int id, bool visible) override {
    if (HWND c = GetDlgItem(hwnd, id)) ShowWindow(c, visible ? SW_SHOW : SW_HIDE);
  }
  void enable(int id, bool enabled) override {
    if (HWND c = GetDlgItem(hwnd, id)) EnableWindow(c, enabled ? TRUE : FALSE);
  }
  void check(int id, bool on) override { CheckDlgButton(hwnd, id, on ? BST_CHECKED : BST_UNCHECKED); }
  bool isChecked(int id) override { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
  void addListLine(int id, const std::string& line) override {
    HWND list = GetDlgItem(hwnd, id);
    if (!list) return;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // A list made with a horizontal scroll bar scrolls as far as its widest
    // line (the bar comes and goes, so the style cannot tell; others ignore it).
    HDC dc = GetDC(list);
    if (!dc) return;
    // Measures with the list's own font; with no font set, WM_GETFONT returns null and the DC's
    // default font is used.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    LRESULT widest = SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
    // The extent only grows, with an 8-pixel margin: a 200-pixel line against a widest of 120 sets
    // 208, and a later 150-pixel line leaves it.
    if (extent.cx + 8 > widest) SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent.cx + 8), 0);
  }
  void focus(int id) override {
    if (HWND c = GetDlgItem(hwnd, id)) {
      SetFocus(c);
      focusSet = true;
    }
  }
  void addLink(int id, int atId, const std::string& caption, const std::string& url) override {
    HWND at = GetDlgItem(hwnd, atId);
    if (!at) return;
    RECT r;
    GetWindowRect(at, &r);
    // GetWindowRect gives screen coordinates; mapping both corners makes them relative to the
    // dialog so the link takes the control's exact place and size.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    RegisterLinkClass();
    HWND link = CreateWindowExA(0, kLinkClass, caption.c_str(), WS_CHILD | WS_VISIBLE, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
    if (!link) return;
    LinkData* data = new LinkData;
    data->url = url;
    // Attached after creation, so paints before this use the default colour; the invalidation
    // repaints with the data in place.
    SetWindowLongPtrA(link, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
    InvalidateRect(link, nullptr, TRUE);
  }
  void setLinkUrl(int id, const std::string& url) override {
    HWND link = GetDlgItem(hwnd, id);
    LinkData* data = link ? Link(link) : nullptr;
    if (!data) return;
    data->url = url;
    // A new target counts as not yet visited.
    data->colour = kLinkColour;
    InvalidateRect(link, nullptr, TRUE);
    UpdateWindow(link);
  }
  // The value becomes runPage's result.
  void end(int result) override { EndDialog(hwnd, result); }
};

// One modal run: the page, its view and the GDI objects the page owns.
struct PageRun {
  // Lives on runPage's stack for the whole modal loop; PageProc finds it through DWLP_USER.
  PageController* page = nullptr;
  int resource = 0;
  DialogPageView view;
  HBRUSH face = nullptr;
  HBITMAP picture = nullptr;

  // Runs after DialogBoxParamA returns, so the brush handed out for control colours stays valid
  // while any control can paint.
  ~PageRun() {
    if (face) DeleteObject(face);
    if (picture) DeleteObject(picture);
  }
};

// Null for messages that arrive before WM_INITDIALOG stores the pointer, hence the checks in
// PageProc.
PageRun* Run(HWND hwnd) { return reinterpret_cast<PageRun*>(GetWindowLongPtrA(hwnd, DWLP_USER)); }

void FillBox(HDC dc, int x, int y, int w, int h, HBRUSH brush) {
  RECT r = {x, y, x + w, y + h};
  FillRect(dc, &r, brush);
}

// Button-face background with a sunken outer edge, the picture in its
// engraved frame at the top left, and the separator above the buttons.
void PaintPage(HWND hwnd, HDC dc, const PageRun& run) {
  RECT client;
  GetClientRect(hwnd, &client);
  int W = client.right, H = client.bottom;
  FillRect(dc, &client, run.face);

  int bw = 0, bh = 0;
  if (run.picture) {
    BITMAP bm = {};
    GetObjectA(run.picture, sizeof bm, &bm);
    bw = bm.bmWidth;
    bh = bm.bmHeight;
  }
  // Frame around the picture: 5 pixels on each side and 7 above and below; e.g. a 100x200 bitmap
  // gives a 110x214 frame.
  int pw = bw + 10, ph = bh + 14;

  HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  FillBox(dc, 1, H - 1, W - 1, 1, shadow);
  FillBox(dc, W - 1, 1, 1, H - 2, shadow);
  if (run.picture) {
    // Shadow on the frame's top and left, light on its bottom and right (y ph+19, x pw+14), so
    // with a 100x200 bitmap the frame spans x 15 to 124 and y 20 to 233 and the bitmap sits at
    // 20,27 inside it.
    FillBox(dc, 15, 20, pw, 1, shadow);
    FillBox(dc, 15, 20, 1, ph - 1, shadow);
  }
  // A shadow line with a light line just below it, 60 pixels above the bottom edge.
  FillBox(dc, 3, H - 60, W - 1, 1, shadow);
  DeleteObject(shadow);

  HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
  FillBox(dc, 0, 0, W, 1, light);
  FillBox(dc, 0, 1, 1, H - 1, light);
  if (run.picture) {
    FillBox(dc, 16, ph + 19, pw - 1, 1, light);
    FillBox(dc, pw + 14, 20, 1, ph - 1, light);
  }
  FillBox(dc, 3, H - 59, W - 1, 1, light);
  DeleteObject(light);

  if (run.picture) {
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
      HGDIOBJ old = SelectObject(mem, run.picture);
      BitBlt(dc, 20, 27, bw, bh, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    }
  }
}

INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PageRun* run = Run(hwnd);
  switch (msg) {
    case WM_INITDIALOG: {
      // lp is the PageRun address runPage passed to DialogBoxParamA.
      run = reinterpret_cast<PageRun*>(lp);
      SetWindowLongPtrA(hwnd, DWLP_USER, lp);
      run->view.hwnd = hwnd;
      RECT r;
      GetWindowRect(hwnd, &r);
      int w = r.right - r.left, h = r.bottom - r.top;
      // Centres on the primary screen without resizing or activating.
      SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
      // The picture is a bitmap resource with the same id as the dialog template.
      if (run->page->showsPicture())
        run->picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(run->resource));
      run->page->onInit(run->view);
      // A page that placed the focus itself keeps it.
      return run->view.focusSet ? FALSE : TRUE;
    }
    case WM_ERASEBKGND:
      if (!run) return FALSE;
      PaintPage(hwnd, reinterpret_cast<HDC>(wp), *run);
      // Tells the dialog manager the background is already erased, so the drawing is not painted
      // over.
      SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, TRUE);
      return TRUE;
    // Every control of a page is painted on the page's colour, editable
    // edit boxes and lists too.
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (!run) return FALSE;
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
      // The brush belongs to the PageRun and must not be deleted by the control.
      return reinterpret_cast<INT_PTR>(run->face);
    case WM_COMMAND:
      // Buttons only (Enter and Escape arrive as IDOK and IDCANCEL with the
      // same code); edit and list notifications are not the page's business.
      if (run && HIWORD(wp) == BN_CLICKED) {
        // The page decides whether to close, through the view's end().
        run->page->onCommand(run->view, LOWORD(wp));
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // The close box goes through the page exactly as Cancel does, so a page that refuses Cancel
      // also stays open here.
      if (run) run->page->onCommand(run->view, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

class Win32Dialogs final : public DialogApi {
 public:
  // Returns the value the page passed to end(), or DialogBoxParamA's failure result if the dialog
  // could not be made.
  int runPage(WindowId parent, int resource, PageController& page) override {
    PageRun run;
    run.page = &page;
    run.resource = resource;
    run.face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource), H(parent),
                                PageProc, reinterpret_cast<LPARAM>(&run));
    return static_cast<int>(r);
  }

  bool browseFolder(WindowId owner, const std::string& title, std::string& path) override {
    const ComLibrary* com = Com();
    const ShellLibrary* shell = ShellDll();
    if (!com || !shell) return false;
    // Initialised on the first browse and never repeated; the browser is shown even if
    // initialisation failed.
    static bool comReady = SUCCEEDED(com->initialize(nullptr));
    (void)comReady;
    char name[MAX_PATH] = {};
    // Truncates to MAX_PATH-1 characters so the copy always ends in a terminator.
    lstrcpynA(name, path.c_str(), sizeof name);
    BROWSEINFOA bi = {};
    bi.hwndOwner = H(owner);
    bi.pszDisplayName = name;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST pidl = shell->browseForFolder(&bi);
    // Null when the user cancels.
    if (!pidl) return false;
    char chosen[MAX_PATH] = {};
    BOOL ok = shell->getPathFromIDList(pidl, chosen);
    // The item list is freed whether or not it converted to a file-system path.
    com->taskMemFree(pidl);
    if (!ok) return false;
    path = chosen;
    return true;
  }

  std::uintptr_t shellOpen(WindowId owner, const char* verb, const std::string& file) override {
    const ShellLibrary* shell = ShellDll();
    // SE_ERR_DLLNOTFOUND is 32 or below, so callers see it as failure like any ShellExecute error.
    if (!shell) return SE_ERR_DLLNOTFOUND;
    HINSTANCE r = shell->execute(H(owner), verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::uintptr_t>(r);
  }

  void showHelp(WindowId owner, const std::string& helpFile, unsigned context) override {
    WinHelpA(H(owner), helpFile.c_str(), HELP_CONTEXT, context);
  }
};

}  // namespace

// One shared instance, created on first call.
DialogApi& Dialogs() {
  static Win32Dialogs d;
  return d;
}

}  // namespace plat::win32
