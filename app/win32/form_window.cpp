/*
 * Builds the main window and its child controls from the tables form::kWindow and form::kControls,
 * and turns window messages into calls of the form's handlers. The constructor makes the taskbar
 * owner first, then the window, then the controls, and sizes everything for the window's DPI.
 * WindowProc finds the object through the window's user data and hands messages to Handle, which
 * passes clicks through Command to form_.Run. One index ties together a control's entry in
 * kControls, its handle in controls_ and its control ID.
 */
#include "app/win32/form_window.h"

#include "app/form/title.h"
#include "records/platform/wide_text_win32.h"

namespace mobconv::win32 {

namespace {

using form::Control;
using form::ControlKind;

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr int kFirstControlId = 100;
// A dialog frame: a caption with the system menu and close box, no sizing,
// no minimise or maximise box. A popup, as dialogs are: the taskbar's entry
// that owns it hides and shows it with ShowOwnedPopups, which moves popups only.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr UINT kDesignDpi = 96;

// Design sizes are pixels at 96 DPI. MulDiv rounds to the nearest pixel instead of cutting off: 13
// at 144 DPI is 19.5 and gives 20.
int Scaled(int pixels, UINT dpi) {
    return ::MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

// Gives only what differs between kinds; CreateControls adds WS_CHILD and, where the design asks
// for it, WS_VISIBLE.
ControlClass ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox:
            // Clipped by the controls it frames, which lie above it.
            return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
        case ControlKind::Label:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::PathField:
        case ControlKind::FolderField:
            return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
        case ControlKind::Button:
            return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
        // Without WS_TABSTOP the Tab key passes it by, so it is reached with the mouse.
        case ControlKind::SpeedButton:
            return {L"BUTTON", BS_PUSHBUTTON, 0};
        case ControlKind::CheckBox:
            return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    }
    return {L"STATIC", 0, 0};
}

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    // A class name can be registered once per module, so a later FormWindow uses the class that is
    // already there.
    if (::GetClassInfoExW(instance, kWindowClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormWindow::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A system colour passed as a class brush is its index plus one, which keeps index 0 apart
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windowClass);
}

// The label's text extent in the window's font.
SIZE TextSize(HWND label, HFONT font) {
    const int length = ::GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(label, text.data(), length + 1);
    HDC context = ::GetDC(label);
    // The window's font has to be selected here, as a fresh DC measures with the system font. The
    // old one goes back before the release, so that Layout can later delete the font.
    const HGDIOBJ previous = ::SelectObject(context, font);
    SIZE size{};
    ::GetTextExtentPoint32W(context, text.c_str(), length, &size);
    ::SelectObject(context, previous);
    ::ReleaseDC(label, context);
    return size;
}

// The window's colour, the system's button face.
HBRUSH FaceBrush() { return ::GetSysColorBrush(COLOR_BTNFACE); }

}  // namespace

// form_ receives this object before the window exists, and owner_ is ready before the body runs
// because CreateWindowExW needs its handle as the owner.
FormWindow::FormWindow(TDialogs& dialogs, std::function<std::string()> executablePath,
                       std::function<void()> onDestroyed)
    : dialogs_(dialogs),
      onDestroyed_(std::move(onDestroyed)),
      form_(*this, std::move(executablePath)),
      owner_(form::ApplicationTitle()) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    RegisterWindowClass(instance);
    const form::WindowDescription& design = form::kWindow;
    // The last argument, this, reaches WindowProc with WM_NCCREATE. The design size is passed here
    // as the outer size; Layout then corrects it so that the client area has that size, scaled.
    window_ =
        ::CreateWindowExW(kWindowExStyle, kWindowClass, platform::Widen(design.caption).c_str(),
                          kWindowStyle, design.left, design.top, design.clientWidth,
                          design.clientHeight, owner_.Handle(), nullptr, instance, this);
    owner_.Own(window_);
    // The controls are created with no size or place, so Layout has to follow.
    CreateControls();
    Layout(::GetDpiForWindow(window_));
}

// The window goes while fields_ is still alive, since each EDIT holds a pointer to its PathField
// until its own WM_NCDESTROY. After a close by the user window_ is already null and nothing is
// destroyed twice. The font goes last, when no control uses it any more.
FormWindow::~FormWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
    if (font_ != nullptr) ::DeleteObject(font_);
}

void FormWindow::CreateControls() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Created in tab order, since the tab order of Win32 is the creation
    // order. Every control is a child of the window itself, so that its
    // events come here; a group box only frames its controls.
    for (const Control control : form::CreationOrder()) {
        const std::size_t index = form::IndexOf(control);
        const form::ControlDescription& design = form::kControls[index];
        const ControlClass kind = ClassOf(design.kind);
        const DWORD visible = design.visible ? WS_VISIBLE : 0;
        // For a child window the menu argument carries the control ID: index 3 becomes 103, and
        // Command subtracts 100 to get back to the entry.
        const HWND handle =
            ::CreateWindowExW(kind.exStyle, kind.name, platform::Widen(design.text).c_str(),
                              WS_CHILD | visible | kind.style, 0, 0, 0, 0, window_,
                              reinterpret_cast<HMENU>(
                                  static_cast<INT_PTR>(kFirstControlId + static_cast<int>(index))),
                              instance, nullptr);
        controls_[index] = handle;
        if (design.kind == ControlKind::CheckBox)
            ::SendMessageW(handle, BM_SETCHECK, design.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (form::IsPathField(design.kind)) {
            const form::Handler handler = design.handler;
            // Held by pointer, so that a PathField keeps its address when the vector grows; the
            // EDIT's user data refers to it.
            fields_.push_back(std::make_unique<PathField>(handle, design.kind,
                                                          [this, handler] { form_.Run(handler); }));
        }
    }
    // The group boxes below everything they frame, which clips them out.
    for (std::size_t i = 0; i < form::kControls.size(); ++i)
        if (form::kControls[i].kind == ControlKind::GroupBox)
            ::SetWindowPos(controls_[i], HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Runs once at construction and again at each DPI change. Every size is computed afresh from the
// design, so rounding does not add up over several changes.
void FormWindow::Layout(UINT dpi) {
    const form::WindowDescription& design = form::kWindow;
    RECT frame{0, 0, Scaled(design.clientWidth, dpi), Scaled(design.clientHeight, dpi)};
    ::AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, dpi);
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The old font stays alive until every control has been given the new one.
    const HFONT previous = font_;
    // A negative height asks for the character height without the internal leading: 12 design
    // pixels at 144 DPI are passed as -18.
    font_ =
        ::CreateFontW(-Scaled(design.fontPixelSize, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, platform::Widen(design.fontFamily).c_str());
    for (std::size_t i = 0; i < form::kControls.size(); ++i) {
        const form::ControlDescription& control = form::kControls[i];
        const HWND handle = controls_[i];
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        const form::Place place = form::PlaceInWindow(control.id);
        int width = Scaled(place.width, dpi);
        int height = Scaled(place.height, dpi);
        // Labels are as large as their text in the window's font, so that a
        // stand-in font that runs wider never clips them.
        if (control.kind == ControlKind::Label) {
            // Measured with the scaled font, so already in device pixels and not to be scaled
            // again.
            const SIZE text = TextSize(handle, font_);
            width = text.cx;
            height = text.cy;
        }
        ::SetWindowPos(handle, nullptr, Scaled(place.left, dpi), Scaled(place.top, dpi), width,
                       height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int buttonWidth = ::GetSystemMetricsForDpi(SM_CXHSCROLL, dpi);
    // After the loop, because a field places its button by the EDIT's new client area and takes
    // over the EDIT's new font.
    for (const auto& field : fields_) field->Layout(buttonWidth);
    ::InvalidateRect(window_, nullptr, TRUE);
    if (previous != nullptr) ::DeleteObject(previous);
}

HWND FormWindow::ControlHandle(Control control) const {
    const std::size_t index = form::IndexOf(control);
    return index < controls_.size() ? controls_[index] : nullptr;
}

// Null for a control that is not a path field, which EllipsisButton passes on as a null handle.
const PathField* FormWindow::FieldOf(Control field) const {
    const HWND edit = ControlHandle(field);
    for (const auto& each : fields_)
        if (each->Edit() == edit) return each.get();
    return nullptr;
}

HWND FormWindow::EllipsisButton(Control field) const {
    const PathField* each = FieldOf(field);
    return each != nullptr ? each->Button() : nullptr;
}

// For a minimising command the window is first shown without activation, and only then is the
// entry minimised. The entry hides it with ShowOwnedPopups, which later brings back only windows
// it has hidden itself; one never shown would stay hidden on restore.
void FormWindow::Show(int showCommand) {
    const bool minimised = showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
                           showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
    owner_.Show(false);
    ::ShowWindow(window_, minimised ? SW_SHOWNOACTIVATE : showCommand);
    ::UpdateWindow(window_);
    if (minimised) owner_.Show(true);
}

std::string FormWindow::Text(Control field) {
    const HWND handle = ControlHandle(field);
    const int length = ::GetWindowTextLengthW(handle);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(handle, text.data(), length + 1);
    // Cuts off the terminator, and the rest too if fewer characters were copied than the length
    // announced.
    text.resize(static_cast<std::size_t>(copied));
    return platform::Narrow(text);
}

void FormWindow::SetText(Control field, const std::string& text) {
    ::SetWindowTextW(ControlHandle(field), platform::Widen(text).c_str());
}

// The box is a BS_AUTOCHECKBOX and toggles itself, so its state is kept in the control alone and
// read from there.
bool FormWindow::Checked(Control checkBox) {
    return ::SendMessageW(ControlHandle(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::optional<std::string> FormWindow::ChooseFile(const form::FileChoice& choice) {
    return dialogs_.ChooseFile(window_, choice);
}

std::optional<std::string> FormWindow::ChooseFolder(const form::FolderChoice& choice) {
    return dialogs_.ChooseFolder(window_, choice);
}

void FormWindow::ShowInformation(const std::string& title, const std::string& text) {
    dialogs_.ShowInformation(window_, title, text);
}

void FormWindow::ShowFailure(const std::string& title, const std::string& text) {
    dialogs_.ShowFailure(window_, title, text);
}

void FormWindow::ShowWaiting(const std::string& title, const std::string& text) {
    waiting_.Show(window_, font_, ::GetDpiForWindow(window_), title, text);
}

bool FormWindow::WaitingGivenUp() { return waiting_.GivenUp(); }

void FormWindow::HideWaiting() { waiting_.Hide(); }

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<FormWindow*>(created->lpCreateParams);
        // Set here because messages reach Handle before CreateWindowExW has returned its handle.
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages come before WM_NCCREATE, when no object is attached yet.
    if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(window, message, wParam, lParam);
}

// The focused button is the default one, so Enter presses it; with the
// focus anywhere else there is none, and Enter and Esc press nothing.
LRESULT FormWindow::DefaultButton() const {
    const HWND focus = ::GetFocus();
    // For a focused button at index 4 the answer is ID 104 in the low word, with DC_HASDEFID in
    // the high word.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] == focus && form::kControls[i].kind == ControlKind::Button)
            return MAKELRESULT(kFirstControlId + static_cast<int>(i), DC_HASDEFID);
    return 0;
}

void FormWindow::Command(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return;
    // The "…" buttons are created without an ID of their own, so they are told apart by handle,
    // before the ID is looked at.
    for (const auto& field : fields_) {
        if (field->Button() == reinterpret_cast<HWND>(lParam)) {
            field->ButtonClicked();
            return;
        }
    }
    const int index = static_cast<int>(LOWORD(wParam)) - kFirstControlId;
    // With no default button, Enter arrives as IDOK (1) and Esc as IDCANCEL (2); less 100 both are
    // negative and end here.
    if (index < 0 || index >= static_cast<int>(form::kControls.size())) return;
    const form::ControlDescription& control = form::kControls[static_cast<std::size_t>(index)];
    // A check box reports BN_CLICKED as well, but runs no handler.
    if (control.kind == ControlKind::Button || control.kind == ControlKind::SpeedButton)
        form_.Run(control.handler);
}

LRESULT FormWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SHOWWINDOW:
            // Any showing counts, not just the first.
            if (wParam) form_.Run(form::kWindow.onShow);
            break;
        case WM_ACTIVATE:
            // The focus comes back to where it was, or to the first control.
            if (LOWORD(wParam) == WA_INACTIVE) {
                lastFocus_ = ::GetFocus();
            } else {
                // The remembered control is used only while it is still a child of this window; at
                // the first activation there is none.
                HWND focus = lastFocus_ != nullptr && ::IsChild(window_, lastFocus_)
                                 ? lastFocus_
                                 : ::GetNextDlgTabItem(window_, nullptr, FALSE);
                if (focus != nullptr) ::SetFocus(focus);
            }
            // DefWindowProcW would put the focus on the window itself.
            return 0;
        case WM_COMMAND:
            Command(wParam, lParam);
            return 0;
        case DM_GETDEFID:
            return DefaultButton();
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT: {
            // Also for a themed control that draws the window behind itself.
            RECT client{};
            ::GetClientRect(window, &client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, FaceBrush());
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // The window's face colour behind labels, group boxes and the check box.
            ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOWTEXT));
            // System brushes belong to the system and are not deleted.
            return reinterpret_cast<LRESULT>(FaceBrush());
        case WM_CTLCOLOREDIT: {
            // White whether focused or not.
            ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
        }
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Only the suggested position is taken; the size comes from the design at the new DPI.
            Layout(HIWORD(wParam));
            return 0;
        }
        case WM_CLOSE:
            ::DestroyWindow(window_);
            return 0;
        case WM_NCDESTROY:
            // Keeps the destructor from destroying the window again. From here on only the
            // parameter is a usable handle, which is why the last call passes window.
            window_ = nullptr;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (onDestroyed_) onDestroyed_();
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Ends on WM_QUIT (0) and also on an error (-1). A message that IsDialogMessageW has handled must
// not be dispatched again; once the window is gone, the remaining messages take the plain path.
int RunMessageLoop(HWND window) {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (::IsWindow(window) && ::IsDialogMessageW(window, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace mobconv::win32
