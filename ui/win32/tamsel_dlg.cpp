#include "ui/win32/tamsel_dlg.h"

#include "filler/print_check.h"
#include "generation/generation_job.h"
#include "generation/message_text.h"
#include "res/resource.h"
#include "ui/win32/report_box.h"
#include "ui/win32/window_text.h"

std::wstring ApplicationCaption() {
    std::wstring name = tamsel::platform::ProgramPath();
    name.erase(0, name.find_last_of(L"\\/") + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name;
}

POINT MinimisedIconOrigin(int width, int height, int cx, int cy) {
    return POINT{(width - cx + 1) / 2, (height - cy + 1) / 2};
}

CTamselDlg::CTamselDlg(CCmdTarget* commandRoute, GenerationJob job)
    : m_commandRoute(commandRoute),
      m_job(job ? std::move(job) : GenerationJob(tamsel::RunCheckedGenerationJob)),
      // A shared icon of the system's standard size; never destroyed.
      m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

INT_PTR CTamselDlg::DoModal() {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TAMSEL_DIALOG), nullptr,
                           DialogProcedure<CTamselDlg>, reinterpret_cast<LPARAM>(this));
}

INT_PTR CTamselDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_PAINT:
            if (!IsIconic(m_hWnd)) return FALSE;  // the dialog paints itself
            OnPaint();
            return TRUE;
        case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
        case WM_HELP:  // F1
            return m_commandRoute != nullptr && m_commandRoute->OnCmdMsg(ID_HELP);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
                OnGenerate();
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(m_hWnd, IDCANCEL);  // "Quitter", Escape or a close request
                return TRUE;
            }
            // Commands that come from no control go on to the application.
            return lParam == 0 && m_commandRoute != nullptr && m_commandRoute->OnCmdMsg(LOWORD(wParam));
        default: return FALSE;
    }
}

BOOL CTamselDlg::OnInitDialog() {
    // The small icon is the standard-size one too; the system scales it down.
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return TRUE;  // the focus goes to the first control, "Générer le PDF"
}

void CTamselDlg::OnPaint() {
    PAINTSTRUCT paint;
    const HDC context = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(m_hWnd, &client);
    const POINT origin = MinimisedIconOrigin(client.right - client.left, client.bottom - client.top, cx, cy);
    DrawIcon(context, origin.x, origin.y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

HCURSOR CTamselDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CTamselDlg::OnGenerate() {
    // The failures the job raises are reported here: none may reach the
    // system, which called this through the dialog procedure.
    tamsel::RunReportingFailures(*this, m_job);
}

std::string CTamselDlg::FamilyName() { return Narrow(WindowText(GetDlgItem(m_hWnd, IDC_NOM))); }

std::string CTamselDlg::FirstName() { return Narrow(WindowText(GetDlgItem(m_hWnd, IDC_PRENOM))); }

void CTamselDlg::ShowMessage(const std::string& text) { ShowReport(m_hWnd, tamsel::ReportText(text)); }

void CTamselDlg::EndWithOk() { EndDialog(m_hWnd, IDOK); }
