#pragma once

// « Tamsel — formulaire d’après un dessin » on Windows, made from dialog
// template IDD_DESIGN_WINDOW, modal over the list window: a school's design
// with the boxes of the name and the date over it, placed with the mouse,
// the arrow keys, their numbers or a ready-made placement. An image design
// is drawn; a PDF one (Windows has no PDF renderer here) is a blank page of
// its proportions. « Aperçu » makes a sample certificate and opens it in the
// desktop's viewer; « Enregistrer » writes the form where the user says. The
// form filler always runs on a thread of its own.

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "design/design_form.h"
#include "design/form_saving.h"
#include "design/placement_editor.h"
#include "filler/tool_runner.h"
#include "generation/background_task.h"
#include "platform/win32/pixels_on_white.h"
#include "ui/win32/anchored_layout.h"
#include "ui/win32/design_page.h"
#include "ui/win32/dialog_procedure.h"

// A step posts the window this when it is done.
inline constexpr UINT kDesignStepMessage = WM_APP + 2;

struct DesignWindowServices {
    std::string formFiller;  // as found
    tamsel::ToolRunner run;
    std::function<void(const std::string&)> openDocument;  // with the desktop's default program
    std::function<void(const std::string&)> saved;         // hears of each form saved
    // The list of the list window: the sample shows its first row, and a
    // box to add is offered its columns.
    std::optional<tamsel::ListSample> list = std::nullopt;
};

class CDesignWindow {
public:
    CDesignWindow(std::string designFile, DesignWindowServices services);
    CDesignWindow(const CDesignWindow&) = delete;
    CDesignWindow& operator=(const CDesignWindow&) = delete;
    // Stops the form filler and waits for it; removes the work folder.
    ~CDesignWindow();

    // Shows the window over `owner` and reads the design, off the window's
    // thread; a design that cannot be one is said so and the window closes.
    // Returns once it is closed.
    void Run(HWND owner);

    const tamsel::design::PlacementEditor& editor() const { return m_editor; }
    const DesignPage* page() const { return m_page.get(); }  // once the window exists
    // A design read or a form made meanwhile.
    bool busy() const { return m_opening || m_preview || m_saving; }

    HWND m_hWnd = nullptr;  // while the window exists

private:
    struct Opened {
        tamsel::Result<tamsel::design::Design> design;
        std::optional<tamsel::platform::PixelsOnWhite> picture;
    };
    struct Previewed {
        tamsel::Status problem;
        std::string certificate;
    };

    friend INT_PTR CALLBACK DialogProcedure<CDesignWindow>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnCommand(int id, int code);
    std::function<void()> Waker();
    tamsel::design::DesignTools Tools(const std::atomic<bool>& cancel) const;
    void TakeNews();
    void OnOpened();
    void OnPreviewed();
    void OnSaved();
    void ShowBoxes();
    void AddBox();
    void OfferColumns();
    const tamsel::ListSample* List() const { return m_services.list ? &*m_services.list : nullptr; }
    void AddPicture();
    void ShowNumbers();
    void NumberTyped(int id);
    void ShowProblem(const tamsel::Status& problem);
    void ShowStatus(const std::string& status);
    void EnableSteps();
    void Preview();
    void Save();
    void Report(const std::string& reason);

    std::string m_designFile;
    DesignWindowServices m_services;
    std::string m_workFolder;  // the image design's PDF, the previews' forms and certificates
    std::optional<tamsel::design::Design> m_design;
    tamsel::design::PlacementEditor m_editor;
    std::unique_ptr<DesignPage> m_page;
    AnchoredLayout m_layout;
    bool m_showingNumbers = false;      // the edits are being filled, not typed in
    bool m_typedNumberRefused = false;  // the last number typed was none: its text and reason stay
    unsigned m_previews = 0;
    std::string m_savingTo;

    // Last: their threads wake the window, and end first.
    std::unique_ptr<tamsel::BackgroundTask<Opened>> m_opening;
    std::unique_ptr<tamsel::BackgroundTask<Previewed>> m_preview;
    std::unique_ptr<tamsel::BackgroundTask<tamsel::design::SavedForm>> m_saving;
};
