/*
 * Runs the window where the boxes of a certificate are placed over a design, from reading the
 * design to saving the form. The slow work (opening, preview, saving) goes to background steps,
 * which post a message when they have news; TakeNews then hands a finished step's result to its
 * handler on the window's own thread. The placement lives in one editor, changed by the page
 * control and by the numbers and lists beside it, and ShowNumbers copies it back to the controls.
 * Preview and saving need an opened design, no step under way and a placement that passes the
 * editor's check.
 */
#include "ui/win32/design_window.h"

#include <commctrl.h>

#include <exception>
#include <new>

#include "base/french_text.h"
#include "design/form_pictures.h"
#include "design/window_texts.h"
#include "folders/paths.h"
#include "list/certificate_fields.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "res/design_resource.h"
#include "res/resource.h"
#include "ui/win32/design_picture.h"
#include "ui/win32/desktop.h"
#include "ui/win32/report_box.h"
#include "ui/win32/tamsel_dlg.h"
#include "ui/win32/window_text.h"

namespace design = tamsel::design;
using tamsel::platform::Narrow;
using tamsel::platform::Widen;

namespace {

// The edits of the numbers, by BoxNumber.
constexpr int kNumberEdits[] = {IDC_BOX_X, IDC_BOX_Y, IDC_BOX_WIDTH, IDC_BOX_HEIGHT, IDC_BOX_SIZE};
constexpr int kSizeEdit = IDC_BOX_SIZE;

constexpr COLORREF kProblemColour = RGB(176, 0, 32);

constexpr const char* kPdfNotDrawn =
    "Un dessin PDF n’est pas dessiné ici : placez les cases par leurs nombres ou d’un coup, puis voyez le diplôme "
    "avec « Aperçu ».";
constexpr const char* kPictureNotDrawn =
    "Cette image ne peut pas être dessinée ici : placez les cases par leurs nombres ou d’un coup, puis voyez le "
    "diplôme avec « Aperçu ».";

// The widened text is a temporary that lasts until the call returns; that is enough, because the
// call sets the text before it returns.
void ShowText(HWND dialog, int id, const std::string& utf8) { SetDlgItemTextW(dialog, id, Widen(utf8).c_str()); }

void AddItem(HWND dialog, int combo, const std::string& utf8) {
    SendDlgItemMessageW(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(utf8).c_str()));
}

// The index of the chosen entry, or CB_ERR (-1) when none is chosen; callers test for a negative
// value before using it as an index.
int Chosen(HWND dialog, int combo) { return static_cast<int>(SendDlgItemMessageW(dialog, combo, CB_GETCURSEL, 0, 0)); }

// The picture an image design is drawn from; none when it cannot be had,
// and the page is then drawn blank.
std::optional<tamsel::platform::PixelsOnWhite> PictureOf(const std::string& file) {
    try {
        // Reads no more than kLargestDesign bytes, so a huge file cannot fill the memory. A
        // picture that cannot be decoded comes back as no value, and a file that cannot be read as
        // an exception: both end in a blank page.
        return ReadUprightPicture(tamsel::platform::ReadFileStart(file, design::kLargestDesign).bytes);
    } catch (const std::exception&) {  // unreadable since, or too large for the memory
        return std::nullopt;
    }
}

}  // namespace

// The editor starts with an empty page and placement because the page control needs an editor to
// refer to before the design has been read. OnOpened assigns the real one.
CDesignWindow::CDesignWindow(std::string designFile, DesignWindowServices services)
    : m_designFile(std::move(designFile)), m_services(std::move(services)), m_editor({}, {}) {}

// The order matters: the steps work with m_design and with files in the work folder, so they go
// first, then the design, then the folder. The folder's name is still empty when Run could not
// make it, and nothing is removed then.
CDesignWindow::~CDesignWindow() {
    m_opening.reset();
    m_preview.reset();
    m_saving.reset();
    m_design.reset();
    if (!m_workFolder.empty()) tamsel::platform::RemoveFolderIgnoringResult(m_workFolder);
}

// Shows the window and returns once it is closed. Without a work folder there is nowhere to write
// the previews, so the reason is reported and no window opens.
void CDesignWindow::Run(HWND owner) {
    try {
        // Plain letters: a form filler may not read other names in any locale.
        m_workFolder = tamsel::platform::MakeTemporaryFolder("tamsel-dessin");
    } catch (const tamsel::platform::FileError& error) {
        ShowReport(owner, design::WorkFolderProblem(error.reason()));
        return;
    }
    // The dialog's template names this class, so it must be registered before the dialog is
    // created, or the creation fails.
    DesignPage::RegisterClass();
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_DESIGN_WINDOW), owner,
                    DialogProcedure<CDesignWindow>, reinterpret_cast<LPARAM>(this));
}

// What a step calls to announce news. Posting returns at once and leaves the handling to the
// window's thread, so a step neither waits for the window nor touches its controls. The message
// does not say which step it comes from: TakeNews looks.
std::function<void()> CDesignWindow::Waker() {
    return [this] { PostMessageW(m_hWnd, kDesignStepMessage, 0, 0); };
}

// The tools hold the address of the step's cancel flag, not a copy, so that a later cancellation
// is seen. They must not outlive the step, which is why the steps build them inside their own
// function.
design::DesignTools CDesignWindow::Tools(const std::atomic<bool>& cancel) const {
    return {m_services.formFiller, m_services.run, m_workFolder, &cancel};
}

INT_PTR CDesignWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_SIZE: m_layout.Apply(m_hWnd); return TRUE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = m_layout.SmallestWindow();
            return TRUE;
        case WM_CTLCOLORSTATIC:
            // Only the problem's text is coloured; returning FALSE leaves the other static
            // controls to the default drawing. For this message a dialog procedure returns the
            // brush itself as its result.
            if (reinterpret_cast<HWND>(lParam) != GetDlgItem(m_hWnd, IDC_PLACEMENT_PROBLEM)) return FALSE;
            SetTextColor(reinterpret_cast<HDC>(wParam), kProblemColour);
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        case kDesignStepMessage: TakeNews(); return TRUE;
        case WM_DESTROY:
            // The steps end before the window goes: none wakes it afterwards.
            m_opening.reset();
            m_preview.reset();
            m_saving.reset();
            return FALSE;
        default: return FALSE;
    }
}

// Fills the controls that do not depend on the design, then starts reading it. Until OnOpened has
// run, m_design is empty and the preview and save buttons stay disabled.
BOOL CDesignWindow::OnInitDialog() {
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SetWindowTextW(m_hWnd, Widen(design::DesignWindowTitle(m_designFile)).c_str());
    ShowText(m_hWnd, IDC_DESIGN_FILE, "Dessin : " + m_designFile);
    ShowText(m_hWnd, IDC_DESIGN_PAGE_HINT, design::kHandlingHint);
    ShowText(m_hWnd, IDC_PRINTED_PAPER, design::kPrintedPaperChoice);
    // TRUE keeps the greyed text visible while the empty edit has the focus, so that an empty size
    // still reads as automatic.
    SendDlgItemMessageW(m_hWnd, kSizeEdit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"auto"));
    SendDlgItemMessageW(m_hWnd, IDC_EXTRA_FIELD, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(L"Classe, Mention…"));
    // The entries are later used by their position: OnCommand casts the chosen index to the
    // alignment or the colour, and looks a preset up in kPresets. The names must therefore stay in
    // the order of those enums, and the lists unsorted.
    for (const char* alignment : design::kAlignmentNames) AddItem(m_hWnd, IDC_BOX_ALIGNMENT, alignment);
    for (const char* colour : design::kColourNames) AddItem(m_hWnd, IDC_BOX_COLOUR, colour);
    for (const design::Preset preset : design::kPresets) AddItem(m_hWnd, IDC_PRESETS, design::PresetLabel(preset));
    // The page keeps a reference to m_editor, so that object must stay where it is while the page
    // exists. A box moved on the page comes back through ShowNumbers, which brings the edits up to
    // date.
    m_page = std::make_unique<DesignPage>(GetDlgItem(m_hWnd, IDC_DESIGN_PAGE), m_editor, [this] { ShowNumbers(); });
    // The labels, all at the right of the page, have no number of their own.
    m_layout.Capture(m_hWnd, IDC_DESIGN_PAGE,
                     {IDC_DESIGN_FILE, IDC_DESIGN_PAGE_HINT, IDC_DESIGN_NOTES, IDC_DESIGN_STATUS},
                     {-1, IDC_BOX_CHOICE, IDC_BOX_X, IDC_BOX_Y, IDC_BOX_WIDTH, IDC_BOX_HEIGHT, IDC_BOX_SIZE,
                      IDC_BOX_ALIGNMENT, IDC_BOX_COLOUR, IDC_EXTRA_FIELD, IDC_ADD_BOX, IDC_REMOVE_BOX, IDC_ADD_PICTURE,
                      IDC_PRESETS, IDC_PLACEMENT_PROBLEM, IDC_PRINTED_PAPER, IDCANCEL});

    ShowStatus(design::kReadingDesign);
    const std::string file = m_designFile;
    // Reads the design and, unless it is a PDF, its picture in the same step, so that the window
    // gets both at once. A design that cannot be opened is a successful step with a failed design
    // inside; OnOpened tells the two apart.
    m_opening = std::make_unique<tamsel::BackgroundTask<Opened>>(
        [this, file](const std::atomic<bool>& cancel) -> tamsel::Result<Opened> {
            Opened opened{design::OpenDesign(file, Tools(cancel)), std::nullopt};
            if (opened.design.ok() && opened.design->kind() != design::DesignKind::Pdf)
                opened.picture = PictureOf(file);
            return opened;
        },
        Waker());
    // Returning FALSE tells the dialog manager that the focus is already set; with TRUE it would
    // move it to the template's first control.
    SetFocus(GetDlgItem(m_hWnd, IDCANCEL));
    return FALSE;
}

void CDesignWindow::OnCommand(int id, int code) {
    switch (id) {
        case IDC_BOX_X:
        case IDC_BOX_Y:
        case IDC_BOX_WIDTH:
        case IDC_BOX_HEIGHT:
        case IDC_BOX_SIZE:
            // ShowNumbers also raises EN_CHANGE when it fills the edits; the flag keeps those
            // changes from being taken for typing and sent back to the editor.
            if (code == EN_CHANGE && !m_showingNumbers) NumberTyped(id);
            // Leaving an edit rewrites an accepted number the way the editor shows it. A refused
            // one stays as typed, with its problem, so that it can be corrected.
            if (code == EN_KILLFOCUS && !m_typedNumberRefused) ShowNumbers();
            break;
        case IDC_BOX_CHOICE:
            if (code != CBN_SELCHANGE || Chosen(m_hWnd, id) < 0) break;
            m_editor.Select(static_cast<std::size_t>(Chosen(m_hWnd, id)));
            // The refused text belonged to the box selected before; ShowNumbers replaces it with
            // the new box's numbers.
            m_typedNumberRefused = false;
            ShowNumbers();
            break;
        case IDC_BOX_ALIGNMENT:
            if (code != CBN_SELCHANGE || Chosen(m_hWnd, id) < 0) break;
            m_editor.SetAlignment(static_cast<design::Alignment>(Chosen(m_hWnd, id)));
            ShowNumbers();
            break;
        case IDC_BOX_COLOUR:
            if (code != CBN_SELCHANGE || Chosen(m_hWnd, id) < 0) break;
            m_editor.SetColour(static_cast<design::InkColour>(Chosen(m_hWnd, id)));
            ShowNumbers();
            break;
        case IDC_PRESETS:
            if (code != CBN_SELCHANGE || Chosen(m_hWnd, id) < 0) break;
            m_editor.Apply(design::kPresets[Chosen(m_hWnd, id)]);
            m_typedNumberRefused = false;
            ShowNumbers();
            break;
        case IDOK:  // Enter: in the column's name it adds the box; in a number, shows it as kept
            if (IsChild(GetDlgItem(m_hWnd, IDC_EXTRA_FIELD), GetFocus())) {  // the combo box's edit
                AddBox();
            } else if (!m_typedNumberRefused) {
                ShowNumbers();
            }
            break;
        case IDC_ADD_BOX: AddBox(); break;
        case IDC_ADD_PICTURE: AddPicture(); break;
        case IDC_REMOVE_BOX:
            m_editor.RemoveSelectedExtra();
            ShowBoxes();
            // The removed box may have printed a column of the list, so the columns are sorted out
            // again from the boxes that remain.
            OfferColumns();
            break;
        case IDC_DESIGN_PREVIEW: Preview(); break;
        case IDC_DESIGN_SAVE: Save(); break;
        case IDCANCEL: EndDialog(m_hWnd, IDCANCEL); break;  // a step still going is stopped
        default: break;
    }
}

// --- The steps ---

void CDesignWindow::TakeNews() {
    // What a step's end throws (the memory running out) is said, never fatal.
    try {
        // One message may find several steps finished, or none if an earlier message took the
        // result already; looking at the three of them covers both cases.
        if (m_opening && m_opening->finished()) OnOpened();
        if (m_preview && m_preview->finished()) OnPreviewed();
        if (m_saving && m_saving->finished()) OnSaved();
    } catch (const std::bad_alloc&) {
        Report("la mémoire est insuffisante.");
    }
}

void CDesignWindow::OnOpened() {
    // Taking the step out of its member first means that a further message, even one handled while
    // a report is on screen, cannot treat the same result twice. The local pointer frees the step
    // on every way out.
    const std::unique_ptr<tamsel::BackgroundTask<Opened>> step = std::move(m_opening);
    tamsel::Result<Opened>& outcome = step->result();
    if (!outcome.ok() || !outcome->design.ok()) {
        ShowStatus("");
        // A design that was refused brings its own reason; a step that failed as a whole has its
        // reason put into words by StepProblem.
        Report(outcome.ok() ? outcome->design.reason()
                            : design::StepProblem(design::WindowStep::Opening, outcome.reason()));
        EndDialog(m_hWnd, IDCANCEL);
        return;
    }
    Opened& opened = outcome.value();
    m_design.emplace(std::move(opened.design.value()));
    const design::PageSize page = m_design->page();
    // Takes up the placement found in the design when there is one, and the default for its page
    // size otherwise. Assigning into the existing editor keeps the page control's reference valid.
    m_editor = design::PlacementEditor(page, m_design->formPlacement().value_or(design::DefaultPlacement(page)));
    const bool isPdf = m_design->kind() == design::DesignKind::Pdf;
    m_page->SetPicture(std::move(opened.picture), Widen(isPdf ? kPdfNotDrawn : kPictureNotDrawn));
    std::string notes;
    for (const std::string& note : design::ShownNotes(*m_design)) {
        if (!notes.empty()) notes += '\n';
        notes += tamsel::AsSentence(note);
    }
    ShowText(m_hWnd, IDC_DESIGN_NOTES, notes);
    ShowStatus(design::PageSizeText(page));
    ShowBoxes();
    OfferColumns();
    // With the focus on the page, the arrow keys move the boxes straight away.
    SetFocus(GetDlgItem(m_hWnd, IDC_DESIGN_PAGE));
}

// Writes a form with the present placement, fills it with a sample and leaves both in the work
// folder, which the destructor removes.
void CDesignWindow::Preview() {
    if (!m_design || busy() || !m_editor.Check().ok()) return;
    // The step works on a copy, so boxes moved while it runs do not change the preview being made.
    const design::Placement placement = m_editor.placement();
    // A name of its own each time: the viewer may keep the last one open.
    const std::string number = std::to_string(++m_previews);
    const std::string form = tamsel::JoinPath(m_workFolder, "apercu-formulaire-" + number + ".pdf");
    const std::string certificate = tamsel::JoinPath(m_workFolder, "apercu-" + number + ".pdf");
    m_preview = std::make_unique<tamsel::BackgroundTask<Previewed>>(
        [this, placement, form, certificate](const std::atomic<bool>& cancel) -> tamsel::Result<Previewed> {
            const design::DesignTools tools = Tools(cancel);
            Previewed previewed{design::WriteForm(*m_design, placement, form, tools), certificate};
            // Without a form there is nothing to fill; the form's own problem is then the one
            // reported.
            if (previewed.problem.ok()) {
                previewed.problem = design::FillSample(form, certificate, tools, placement.extras, List());
            }
            return previewed;
        },
        Waker());
    // Shown once the step is in its member, so that EnableSteps asks busy() with the step in
    // place. The step's news cannot come in between: its message waits until this method has
    // returned to the message loop.
    ShowStatus(design::kMakingPreview);
}

void CDesignWindow::OnPreviewed() {
    const std::unique_ptr<tamsel::BackgroundTask<Previewed>> step = std::move(m_preview);
    const tamsel::Result<Previewed>& previewed = step->result();
    if (!previewed.ok() || !previewed->problem.ok()) {
        ShowStatus("");
        Report(previewed.ok() ? previewed->problem.reason()
                              : design::StepProblem(design::WindowStep::Preview, previewed.reason()));
        return;
    }
    m_services.openDocument(previewed->certificate);
    ShowStatus(design::PreviewShownText(List()) + ", ouvert dans le lecteur de PDF.");
}

void CDesignWindow::Save() {
    if (!m_design || busy() || !m_editor.Check().ok()) return;
    const std::optional<std::string> form = ChooseFormToSave(m_hWnd, design::OfferedFormName(*m_design));
    if (!form) return;
    // The question comes only when there is something to ask, and « Non » is the default button,
    // so that a hasty Enter replaces nothing.
    if (const std::optional<std::string> question = design::ReplaceQuestion(*form)) {
        if (MessageBoxW(m_hWnd, Widen(*question).c_str(), ApplicationCaption().c_str(),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            return;
        }
    }
    // Kept for OnSaved, which names the file and passes it on after the local variables here are
    // gone.
    m_savingTo = *form;
    const design::Placement placement = m_editor.placement();
    // The preview always shows the design, to see where the names fall on the paper.
    const design::Backdrop backdrop = IsDlgButtonChecked(m_hWnd, IDC_PRINTED_PAPER) == BST_CHECKED
                                          ? design::Backdrop::PrintedPaper
                                          : design::Backdrop::Design;
    m_saving = std::make_unique<tamsel::BackgroundTask<design::SavedForm>>(
        [this, placement, form = *form,
         backdrop](const std::atomic<bool>& cancel) -> tamsel::Result<design::SavedForm> {
            return design::SaveForm(*m_design, placement, form, Tools(cancel), backdrop);
        },
        Waker());
    ShowStatus(design::kSavingForm);
}

void CDesignWindow::OnSaved() {
    const std::unique_ptr<tamsel::BackgroundTask<design::SavedForm>> step = std::move(m_saving);
    const tamsel::Result<design::SavedForm>& saved = step->result();
    if (!saved.ok() || !saved->status.ok()) {
        ShowStatus("");
        Report(saved.ok() ? saved->status.reason() : design::StepProblem(design::WindowStep::Saving, saved.reason()));
        return;
    }
    ShowStatus(design::SavedText(m_savingTo, saved->keptAs));
    // Told only after a successful save, and only if the window's owner gave a function for it.
    if (m_services.saved) m_services.saved(m_savingTo);
}

// --- The boxes and their numbers ---

void CDesignWindow::ShowBoxes() {
    // Emptying the list also drops its selection; ShowNumbers sets it again from the editor.
    SendDlgItemMessageW(m_hWnd, IDC_BOX_CHOICE, CB_RESETCONTENT, 0, 0);
    for (std::size_t box = 0; box < design::BoxCount(m_editor.placement()); ++box) {
        AddItem(m_hWnd, IDC_BOX_CHOICE, design::BoxLabel(m_editor.placement(), box));
    }
    ShowNumbers();
}

// A box for a column of the list, named as its title; the French reason
// when the name cannot be a field's.
void CDesignWindow::AddBox() {
    if (!m_design) return;
    std::string field = Narrow(WindowText(GetDlgItem(m_hWnd, IDC_EXTRA_FIELD)));
    // For a name of blanks only, the first search finds nothing and the whole text is erased; the
    // second then gives npos + 1, which is 0, and erases nothing more. AddExtra is left to judge
    // the empty name.
    field.erase(0, field.find_first_not_of(" \t"));
    field.erase(field.find_last_not_of(" \t") + 1);
    if (const tamsel::Status added = m_editor.AddExtra(field); !added.ok()) {
        Report(added.reason());
        return;
    }
    m_typedNumberRefused = false;
    ShowBoxes();
    OfferColumns();
}

// The list's columns, those no box prints yet first, and the typed name cleared.
void CDesignWindow::OfferColumns() {
    SendDlgItemMessageW(m_hWnd, IDC_EXTRA_FIELD, CB_RESETCONTENT, 0, 0);
    // Without a list the combo box offers no names, but one can still be typed.
    if (m_services.list) {
        for (const std::string& column :
             tamsel::OfferedColumns(design::ExtraFields(m_editor.placement()), m_services.list->columns)) {
            AddItem(m_hWnd, IDC_EXTRA_FIELD, column);
        }
    }
    SetDlgItemTextW(m_hWnd, IDC_EXTRA_FIELD, L"");
}

// A picture drawn on every certificate, read whole now as « Enregistrer »
// will read it: a bad one is told before its box is placed.
void CDesignWindow::AddPicture() {
    if (!m_design) return;
    const std::optional<std::string> file = ChooseFile(m_hWnd, tamsel::FileKind::Picture, "");
    if (!file) return;
    const tamsel::Result<design::FormImage> image = design::ReadFormImage(*file);
    if (!image.ok()) {
        Report(image.reason());
        return;
    }
    const design::FormImage& read = image.value();
    // Exif orientations 5 to 8 include a quarter turn, so the sides change places: a picture
    // stored as 4000 x 3000 with orientation 6 is shown 3000 across and 4000 down, and its box
    // gets the ratio 0.75 instead of 1.33.
    const bool turned = read.orientation >= 5;
    const double across = turned ? read.height : read.width, down = turned ? read.width : read.height;
    m_editor.AddPicture(*file, across / down);
    m_typedNumberRefused = false;
    ShowBoxes();
}

// Brings the controls in line with the editor: numbers, selected box, alignment, colour, buttons,
// page and problem. What was typed is overwritten, so a refused number is forgotten along with its
// flag.
void CDesignWindow::ShowNumbers() {
    m_showingNumbers = true;
    m_typedNumberRefused = false;
    for (std::size_t i = 0; i < std::size(kNumberEdits); ++i) {
        const std::string text = m_editor.NumberText(static_cast<design::BoxNumber>(i));
        // The automatic size is the empty edit, « auto » greyed in it.
        ShowText(m_hWnd, kNumberEdits[i], kNumberEdits[i] == kSizeEdit && text == "auto" ? "" : text);
    }
    m_showingNumbers = false;
    // Unlike the text edits, a combo box sends no CBN_SELCHANGE for a selection made by the
    // program, so these three calls need no flag.
    SendDlgItemMessageW(m_hWnd, IDC_BOX_CHOICE, CB_SETCURSEL, m_editor.selected(), 0);
    const design::FieldPlacement& field = design::FieldAt(m_editor.placement(), m_editor.selected());
    SendDlgItemMessageW(m_hWnd, IDC_BOX_ALIGNMENT, CB_SETCURSEL, static_cast<WPARAM>(field.alignment), 0);
    SendDlgItemMessageW(m_hWnd, IDC_BOX_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(field.colour), 0);
    EnableWindow(GetDlgItem(m_hWnd, IDC_BOX_COLOUR), !m_editor.PictureSelected());
    // The name and the date stay; the boxes of the school's own can go.
    const HWND remove = GetDlgItem(m_hWnd, IDC_REMOVE_BOX);
    // Boxes 0 and 1 are the name and the date; extra boxes start at 2.
    const bool removable = m_editor.selected() >= 2;
    // Done before the button is disabled, since a disabled window that keeps the focus swallows
    // the keys.
    if (!removable && GetFocus() == remove) SetFocus(GetDlgItem(m_hWnd, IDC_DESIGN_PAGE));
    EnableWindow(remove, removable);
    m_page->Refresh();
    ShowProblem(m_editor.Check());
}

// Each number counts as it is typed; the edit keeps the text as typed until
// it loses the focus.
void CDesignWindow::NumberTyped(int id) {
    // The edit's position in kNumberEdits is its BoxNumber. The search has no end test, so it
    // relies on OnCommand calling this method only for the five edits in that table.
    std::size_t number = 0;
    while (kNumberEdits[number] != id) ++number;
    const std::string text = Narrow(WindowText(GetDlgItem(m_hWnd, id)));
    const tamsel::Status edited = m_editor.Edit(static_cast<design::BoxNumber>(number), text);
    // Remembered apart from the editor's check, which looks at the placement and not at the text
    // on screen: the placement can be fine while the edit shows something refused, and EnableSteps
    // must then keep the buttons disabled.
    m_typedNumberRefused = !edited.ok();
    m_page->Refresh();
    ShowProblem(edited.ok() ? m_editor.Check() : edited);
}

// Passing an OK status clears the text. The buttons are looked at again here because a change of
// problem may allow or forbid the steps.
void CDesignWindow::ShowProblem(const tamsel::Status& problem) {
    ShowText(m_hWnd, IDC_PLACEMENT_PROBLEM, problem.ok() ? "" : tamsel::AsSentence(problem.reason()));
    EnableSteps();
}

void CDesignWindow::ShowStatus(const std::string& status) {
    ShowText(m_hWnd, IDC_DESIGN_STATUS, status);
    EnableSteps();
}

// Called through ShowProblem and ShowStatus, so a change in the placement or in a step's progress
// reaches both buttons without its own call.
void CDesignWindow::EnableSteps() {
    const bool ready = m_design && !busy() && m_editor.Check().ok() && !m_typedNumberRefused;
    for (const int id : {IDC_DESIGN_PREVIEW, IDC_DESIGN_SAVE}) {
        const HWND button = GetDlgItem(m_hWnd, id);
        // The focus never stays on a button being disabled: the keys would reach nothing.
        if (!ready && GetFocus() == button) SetFocus(GetDlgItem(m_hWnd, IDC_DESIGN_PAGE));
        EnableWindow(button, ready);
    }
}

void CDesignWindow::Report(const std::string& reason) { ShowReport(m_hWnd, tamsel::AsSentence(reason)); }
