/*
 * Builds the setup's maximised main window and wraps the message boxes, cursor, redrawing and
 * message loop that the setup uses. createMainWindow registers two classes: a frame, and a
 * backdrop that fills the frame's client area and is resized with it on WM_SIZE. The backdrop
 * paints the frame colour, draws bands from a brush table created on its WM_CREATE, and writes the
 * title fetched from a callback at each paint. The title callback and the frame handle are
 * file-level globals, so a second createMainWindow replaces both. Backends gathers every backend
 * into one Platform.
 */
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "resources/resource_ids.h"

namespace plat::win32 {

namespace {

const char kFrameClass[] = "LumoSetupFrame";
const char kBackdropClass[] = "LumoSetupBackdrop";
const COLORREF kFrameColour = RGB(0, 128, 128);
const COLORREF kBandColour = RGB(150, 0, 0);
constexpr int kBrushCount = 256;

std::function<std::string()> g_title;
HWND g_frame = nullptr;

// The backdrop owns a table of 256 brushes indexed by band, so a vertical
// ramp could be drawn; every entry has the same colour.
struct BackdropBrushes {
  HBRUSH brush[kBrushCount] = {};
  BackdropBrushes() {
    for (HBRUSH& b : brush) b = CreateSolidBrush(kBandColour);
  }
  ~BackdropBrushes() {
    for (HBRUSH b : brush)
      if (b) DeleteObject(b);
  }
};

void PaintBackdrop(HWND hwnd, HDC dc, const BackdropBrushes& brushes) {
  RECT client;
  GetClientRect(hwnd, &client);
  unsigned w = static_cast<unsigned>(client.right);
  unsigned h = static_cast<unsigned>(client.bottom);
  for (unsigned i = 0; i < h / 3; ++i) {
    RECT band = {0, static_cast<LONG>(3 * i), static_cast<LONG>(w), static_cast<LONG>(3 * i + 3)};
    // Three-pixel bands, with the brush index scaled by the client height. With h = 600, band 100
    // covers rows 300 to 302 and uses brush 100*255/600 = 42.
    FillRect(dc, &band, brushes.brush[(i * 255u / h) % kBrushCount]);
  }
  SetBkMode(dc, TRANSPARENT);
  // A 50-point size converted to pixels. A negative height asks for the character height rather
  // than the cell height.
  int height = -(GetDeviceCaps(dc, LOGPIXELSY) * 50 / 72);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH, "Times New Roman");
  if (!font) return;  // bands only
  HGDIOBJ old = SelectObject(dc, font);
  // The text rectangle is the client area shifted 10 pixels right and down.
  RECT text = {10, 10, static_cast<LONG>(w) + 10, static_cast<LONG>(h) + 10};
  SetTextColor(dc, RGB(255, 255, 255));
  std::string title = g_title ? g_title() : std::string();
  DrawTextA(dc, title.c_str(), -1, &text, DT_CENTER);
  SelectObject(dc, old);
  DeleteObject(font);
}

LRESULT CALLBACK BackdropProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // One pointer serves every window of this class. It is made on WM_CREATE and freed on
  // WM_DESTROY, and painting skips the bands while it is null.
  static BackdropBrushes* brushes = nullptr;
  switch (msg) {
    case WM_CREATE:
      brushes = new BackdropBrushes;
      return 0;
    case WM_DESTROY:
      delete brushes;
      brushes = nullptr;
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers what it needs
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH frame = CreateSolidBrush(kFrameColour);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, frame);
      DeleteObject(frame);
      if (brushes) PaintBackdrop(hwnd, dc, *brushes);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      RECT r;
      GetClientRect(hwnd, &r);
      CreateWindowExA(0, kBackdropClass, "", WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom, hwnd,
                      nullptr, GetModuleHandleA(nullptr), nullptr);
      return 0;
    }
    case WM_SIZE: {
      HWND child = GetWindow(hwnd, GW_CHILD);
      // The new client width and height arrive in the low and high words of lp.
      if (child) MoveWindow(child, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    }
    case WM_CLOSE:
      return 0;  // the wizard decides when the setup ends
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

class Win32Ui final : public UiApi {
 public:
  int messageBox(WindowId owner, const std::string& text, const std::string& caption,
                 unsigned style) override {
    return MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
  }
  WindowId activeWindow() override { return reinterpret_cast<WindowId>(GetActiveWindow()); }
  WindowId createMainWindow(std::function<std::string()> title) override {
    g_title = std::move(title);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA bc = {};
    bc.lpfnWndProc = BackdropProc;
    bc.hInstance = inst;
    bc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    bc.lpszClassName = kBackdropClass;
    RegisterClassA(&bc);
    WNDCLASSA fc = {};
    fc.lpfnWndProc = FrameProc;
    fc.hInstance = inst;
    fc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(IDI_SETUP));
    fc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    fc.hbrBackground = CreateSolidBrush(kFrameColour);
    fc.lpszClassName = kFrameClass;
    RegisterClassA(&fc);
    g_frame = CreateWindowExA(0, kFrameClass, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, inst,
                              nullptr);
    // Zero when the frame cannot be created; the title callback stays set either way.
    if (!g_frame) return 0;
    ShowWindow(g_frame, SW_SHOWMAXIMIZED);
    UpdateWindow(g_frame);
    return reinterpret_cast<WindowId>(g_frame);
  }
  WindowId mainWindow() override { return reinterpret_cast<WindowId>(g_frame); }
  void repaint(WindowId w) override {
    HWND h = reinterpret_cast<HWND>(w);
    if (!h) return;
    // Invalidates and erases the window and its children, and paints them before returning.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  void update(WindowId w) override {
    HWND h = reinterpret_cast<HWND>(w);
    if (h) RedrawWindow(h, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  void postQuit(int code) override { PostQuitMessage(code); }
  int runMessageLoop() override {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // The loop ends on WM_QUIT (0) or on an error (-1). After WM_QUIT, wParam holds the code that
    // was passed to postQuit.
    return static_cast<int>(msg.wParam);
  }
  void setWaitCursor(bool wait) override {
    SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW));
  }
  bool requestLogoff() override { return ExitWindowsEx(EWX_LOGOFF, 0xFFFFFFFF) != 0; }
  void setFocus(WindowId w) override {
    if (w) SetFocus(reinterpret_cast<HWND>(w));
  }
};

}  // namespace

UiApi& Ui() {
  static Win32Ui u;
  return u;
}

// Each accessor returns a function-local static, so every field points at an object that lives
// until the program exits.
Platform Backends() {
  Platform p;
  p.system = &System();
  p.profile = &Profile();
  p.registry = &Registry();
  p.files = &Files();
  p.version = &Version();
  p.ui = &Ui();
  p.progress = &Progress();
  p.dialogs = &Dialogs();
  p.shell = &Shell();
  return p;
}

}  // namespace plat::win32
