#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "generation/dialog_window.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/dialog_procedure.h"
#include "ui/command_target.h"

// Tamsel's only window, made from dialog template 102: the family name, the
// first name, "Générer le PDF" (the default button) and "Quitter". One
// generation ends the dialog.
class CTamselDlg : public tamsel::DialogWindow {
public:
    using GenerationJob = std::function<void(tamsel::DialogWindow&)>;

    // F1 goes to `commandRoute`, the application, when there is one; `job`
    // is the generation's stand-in in the tests.
    explicit CTamselDlg(CCmdTarget* commandRoute = nullptr, GenerationJob job = nullptr);
    CTamselDlg(const CTamselDlg&) = delete;
    CTamselDlg& operator=(const CTamselDlg&) = delete;

    // Runs the dialog modally: IDOK after a generation, IDCANCEL when it was
    // closed any other way, -1 when the window could not be made.
    INT_PTR DoModal();

    HWND m_hWnd = nullptr;  // while the dialog is open

    // tamsel::DialogWindow
    std::string FamilyName() override;
    std::string FirstName() override;
    void ShowMessage(const std::string& text) override;
    void EndWithOk() override;

private:
    friend INT_PTR CALLBACK DialogProcedure<CTamselDlg>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnGenerate();

    CCmdTarget* m_commandRoute;
    GenerationJob m_job;
    HICON m_hIcon;
};

// Where a minimised dialog draws its icon of cx × cy pixels in a client area
// of width × height: centred, the odd pixel to the right and below, the
// halves truncated toward zero.
POINT MinimisedIconOrigin(int width, int height, int cx, int cy);

// The caption of every message: the executable's file name without extension.
std::wstring ApplicationCaption();

// UTF-8 to UTF-16 and back, for the wide Windows API.
using tamsel::platform::Narrow;
using tamsel::platform::Widen;
