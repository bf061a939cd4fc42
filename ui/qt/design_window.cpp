/*
 * Lets a user place the boxes of a form over a picture of the design, try the result and save it.
 * All edits go through m_editor, whether they come from the page view or the side panel, and end
 * in ShowNumbers, which writes the editor's state back to the controls. Opening, preview and
 * saving each run as a background task; its waker queues TakeNews on the window's thread, the one
 * place where results are taken. The buttons of the last two steps follow EnableSteps, which must
 * run again whenever the design, the placement or a task changes.
 */
#include "ui/qt/design_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/french_text.h"
#include "design/form_pictures.h"
#include "design/window_texts.h"
#include "folders/paths.h"
#include "list/certificate_fields.h"
#include "platform/folders.h"
#include "ui/qt/certificate_preview.h"
#include "ui/qt/page_view.h"
#include "ui/qt/report_box.h"
#include "ui/qt/tamsel_dlg.h"

namespace design = tamsel::design;

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The page and the certificate are drawn this large, then scaled to the view.
const QSize kDrawnSize(1600, 1600);

// In the order of design::BoxNumber, like the labels below: BuildSidePanel and ShowNumbers turn
// the index into that type. These are object names, not texts the user sees.
constexpr const char* kNumberNames[] = {"x", "y", "width", "height", "fontSize"};
constexpr const char* kNumberLabels[] = {
    "&X (mm) :", "&Y (mm) :", "&Largeur (mm) :", "&Hauteur (mm) :", "&Taille (points) :"};

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// The window is usable at once but empty: the design is read by a task, and until DesignOpened
// takes its result m_design has no value and m_editor holds an empty page and placement.
DesignWindow::DesignWindow(QWidget* parent, const std::string& designFile, std::string formFiller,
                           tamsel::ToolRunner run, std::function<void(const std::string&)> saved,
                           std::optional<tamsel::ListSample> list)
    : QWidget(parent, Qt::Window),
      m_designFile(designFile),
      m_formFiller(std::move(formFiller)),
      m_run(std::move(run)),
      m_saved(std::move(saved)),
      m_list(std::move(list)),
      m_workFolder(tamsel::platform::MakeTemporaryFolder("tamsel-dessin-")),
      m_editor({}, {}) {
    setObjectName(QStringLiteral("designWindow"));
    setWindowTitle(Text(design::DesignWindowTitle(designFile)));
    setWindowIcon(ApplicationIcon());
    // Must come before ShowState, which writes to the status label and the two step buttons made
    // here.
    BuildControls();
    ShowState(Text(design::kReadingDesign));
    // The task gets its own copy of the name, so its thread does not read the member.
    const std::string file = m_designFile;
    m_opening = std::make_unique<tamsel::BackgroundTask<Opened>>(
        [this, file](const std::atomic<bool>& cancel) -> tamsel::Result<Opened> {
            // A design that cannot be opened is returned inside Opened, not as a failed Result, so
            // that DesignOpened can word the two failures differently.
            Opened opened{design::OpenDesign(file, Tools(cancel)), {}};
            if (opened.design.ok()) {
                // Drawn on the task's thread as well, which FirstPageOnPaper permits, so that a
                // heavy page does not freeze the window.
                opened.page = FirstPageOnPaper(Text(opened.design->pdf()), kDrawnSize, 1);
            }
            return opened;
        },
        Waker());
}

// The order matters: tasks first, then the design they use, then the folder they write in. The
// lambdas capture `this`, so no task may outlive the members.
DesignWindow::~DesignWindow() {
    // Their threads use the design and the work folder: they end first.
    m_opening.reset();
    m_preview.reset();
    m_saving.reset();
    m_design.reset();
    tamsel::platform::RemoveFolderIgnoringResult(m_workFolder);
}

// From a step's thread: the news are taken on the window's.
std::function<void()> DesignWindow::Waker() {
    // The outer function runs on the task's thread and touches no widget. The inner one is queued
    // with the window as its context, so Qt runs it on the window's thread and drops it if the
    // window is destroyed first.
    return [this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeNews(); }, Qt::QueuedConnection);
    };
}

design::DesignTools DesignWindow::Tools(const std::atomic<bool>& cancel) const {
    // Holds the address of `cancel`, so each task builds its tools inside its own function, where
    // the flag is alive. The members read here are set by the constructor and not changed
    // afterwards, which lets the tasks' threads read them.
    return {m_formFiller, m_run, m_workFolder, &cancel};
}

void DesignWindow::BuildControls() {
    m_view = new PageView(m_editor, this);
    // A change made on the page comes back to the number fields this way; the fields' own edits
    // reach the page through the update in ShowNumbers.
    m_view->OnChange([this] { ShowNumbers(); });
    m_certificate = new QLabel(this);
    m_certificate->setObjectName(QStringLiteral("certificate"));
    m_certificate->setAlignment(Qt::AlignCenter);
    auto* certificateArea = new QScrollArea(this);
    certificateArea->setWidget(m_certificate);
    certificateArea->setWidgetResizable(true);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(m_view, QStringLiteral("&Cases"));
    m_tabs->addTab(certificateArea, QStringLiteral("Aperç&u"));
    // Nothing to show yet: TakeNews enables this tab with the first certificate drawn.
    m_tabs->setTabEnabled(1, false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(BuildSidePanel());
    resize(1000, 640);
}

QWidget* DesignWindow::BuildSidePanel() {
    auto* panel = new QWidget(this);
    panel->setMaximumWidth(330);
    m_box = new QComboBox(panel);
    m_box->setObjectName(QStringLiteral("box"));
    auto* numbers = new QFormLayout;
    auto* boxLabel = new QLabel(QStringLiteral("C&ase :"), panel);
    boxLabel->setBuddy(m_box);
    numbers->addRow(boxLabel, m_box);
    // The index stands for a design::BoxNumber throughout, so the fields must be made in that
    // order.
    for (std::size_t i = 0; i < std::size(m_numbers); ++i) {
        auto* field = new QLineEdit(panel);
        field->setObjectName(QString::fromLatin1(kNumberNames[i]));
        m_numbers[i] = field;
        auto* label = new QLabel(QString::fromUtf8(kNumberLabels[i]), panel);
        label->setBuddy(field);
        numbers->addRow(label, field);
        const auto number = static_cast<design::BoxNumber>(i);
        // Sent on Enter or when the field loses the focus, not at each key: a number half typed is
        // not judged.
        connect(field, &QLineEdit::editingFinished, this, [this, number, field] { NumberTyped(number, field); });
    }
    // Shown while the field is empty, which is how ShowNumbers presents an automatic size.
    m_numbers[static_cast<int>(design::BoxNumber::FontSize)]->setPlaceholderText(QStringLiteral("auto"));
    m_numbers[static_cast<int>(design::BoxNumber::FontSize)]->setToolTip(
        QStringLiteral("Vide ou « auto » : la taille la plus grande que la case permet ; « au plus 14 » : "
                       "automatique, 14 points au plus ; un nombre : une taille fixe"));
    m_alignment = new QComboBox(panel);
    m_alignment->setObjectName(QStringLiteral("alignment"));
    // The entry's index is cast to design::Alignment and back, so the names must stay in the order
    // of its values. The colours below follow the same rule with design::InkColour.
    for (const char* alignment : design::kAlignmentNames) m_alignment->addItem(QString::fromUtf8(alignment));
    auto* alignmentLabel = new QLabel(QStringLiteral("Ali&gnement :"), panel);
    alignmentLabel->setBuddy(m_alignment);
    numbers->addRow(alignmentLabel, m_alignment);
    m_colour = new QComboBox(panel);
    m_colour->setObjectName(QStringLiteral("colour"));
    for (const char* colour : design::kColourNames) m_colour->addItem(QString::fromUtf8(colour));
    auto* colourLabel = new QLabel(QStringLiteral("C&ouleur :"), panel);
    colourLabel->setBuddy(m_colour);
    numbers->addRow(colourLabel, m_colour);

    auto* presets = new QGridLayout;
    for (const design::Preset preset : design::kPresets) {
        // Taken before the button is added, so it counts from 0. The fourth preset has index 3: it
        // is named preset3 and stands in row 1, column 1 of a grid two columns wide.
        const int index = static_cast<int>(m_presets.size());
        auto* button = Button(panel, "", Text(design::PresetLabel(preset)));
        button->setObjectName(QStringLiteral("preset%1").arg(index));
        presets->addWidget(button, index / 2, index % 2);
        m_presets.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, preset] {
            m_editor.Apply(preset);
            ShowNumbers();
        });
    }

    auto* addBox = Button(panel, "addBox", QStringLiteral("A&jouter une case…"));
    addBox->setToolTip(QStringLiteral("Une case de plus, remplie par une colonne de la liste (Classe, Mention…)"));
    auto* addPicture = Button(panel, "addPicture", QStringLiteral("Ajouter une &image…"));
    addPicture->setToolTip(
        QStringLiteral("La signature du chef d’établissement ou le tampon de l’école, sur chaque "
                       "diplôme (JPEG ou PNG)"));
    m_removeBox = Button(panel, "removeBox", QStringLiteral("&Retirer la case"));
    auto* boxButtons = new QHBoxLayout;
    boxButtons->addWidget(addBox);
    boxButtons->addWidget(m_removeBox);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(addPicture);
    pictureButtons->addStretch(1);

    m_problem = new QLabel(panel);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_notes = new QLabel(panel);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setWordWrap(true);
    m_status = new QLabel(panel);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_printedPaper = new QCheckBox(Text(design::kPrintedPaperChoice), panel);
    m_printedPaper->setObjectName(QStringLiteral("printedPaper"));
    m_printedPaper->setToolTip(Text(design::kPrintedPaperHint));

    m_previewButton = Button(panel, "preview", QStringLiteral("A&perçu"));
    m_previewButton->setToolTip(QStringLiteral("Un diplôme d’essai, au nom long en trois écritures"));
    m_saveButton = Button(panel, "save", QStringLiteral("&Enregistrer…"));
    auto* closeButton = Button(panel, "close", QStringLiteral("&Fermer"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_previewButton, m_saveButton, closeButton}) buttons->addWidget(button);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(numbers);
    layout->addLayout(boxButtons);
    layout->addLayout(pictureButtons);
    auto* presetsLabel = new QLabel(QStringLiteral("Placer d’un coup :"), panel);
    layout->addWidget(presetsLabel);
    layout->addLayout(presets);
    layout->addWidget(m_problem);
    layout->addWidget(m_notes);
    layout->addStretch(1);
    layout->addWidget(m_printedPaper);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    // This signal is also sent when the program changes the box, so ShowBoxes and ShowNumbers
    // block it while they do. An emptied combo box gives the index -1, which selects nothing.
    connect(m_box, &QComboBox::currentIndexChanged, this, [this](int box) {
        if (box < 0) return;
        m_editor.Select(static_cast<std::size_t>(box));
        ShowNumbers();
    });
    // Sent only for a choice by the user, not for setCurrentIndex, so ShowNumbers can set this
    // combo box without coming back here. The colour works likewise.
    connect(m_alignment, &QComboBox::activated, this, [this](int alignment) {
        m_editor.SetAlignment(static_cast<design::Alignment>(alignment));
        ShowNumbers();
    });
    connect(m_colour, &QComboBox::activated, this, [this](int colour) {
        m_editor.SetColour(static_cast<design::InkColour>(colour));
        ShowNumbers();
    });
    connect(addBox, &QPushButton::clicked, this, [this] { AddBox(); });
    connect(addPicture, &QPushButton::clicked, this, [this] { AddPicture(); });
    connect(m_removeBox, &QPushButton::clicked, this, [this] {
        m_editor.RemoveSelectedExtra();
        // The whole list is built again, not just the numbers: with one box less, the entries
        // after it would carry wrong indices.
        ShowBoxes();
    });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { Preview(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

void DesignWindow::keyPressEvent(QKeyEvent* event) {
    // A plain window, unlike a QDialog, does not close on Escape by itself. With a modifier held
    // the key takes its usual way.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- What the threads bring ---

void DesignWindow::TakeNews() {
    // The waker does not say which task it speaks for, so all three are looked at, and one that is
    // absent or still running is passed over.
    if (m_opening && m_opening->finished()) DesignOpened();
    if (m_preview && m_preview->finished()) {
        // Moved out first: m_preview is then null, so a second TakeNews, run from a report's event
        // loop, cannot take the same result again. The local pointer keeps the task, and with it
        // the result referred to below, until the end of the block.
        const std::unique_ptr<tamsel::BackgroundTask<Previewed>> step = std::move(m_preview);
        tamsel::Result<Previewed>& previewed = step->result();
        if (!previewed.ok() || !previewed->problem.ok()) {
            // Clears the text that says the preview is being made before the report opens, and
            // looks at the buttons again now that the task is gone.
            ShowState({});
            ShowReport(this, previewed.ok() ? tamsel::AsSentence(previewed->problem.reason())
                                            : design::StepProblem(design::WindowStep::Preview, previewed.reason()));
        } else {
            // The size of the page shown now: the other tab has none until it is shown.
            m_certificate->setPixmap(QPixmap::fromImage(previewed->certificate)
                                         .scaled(m_view->size() * 0.97, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            m_tabs->setTabEnabled(1, true);
            m_tabs->setCurrentIndex(1);
            ShowState(Text(design::PreviewShownText(m_list ? &*m_list : nullptr) + "."));
        }
    }
    if (m_saving && m_saving->finished()) {
        // Taken over as for the preview, so that another save can start once this one is dealt
        // with.
        const std::unique_ptr<tamsel::BackgroundTask<design::SavedForm>> step = std::move(m_saving);
        const tamsel::Result<design::SavedForm>& saved = step->result();
        if (!saved.ok() || !saved->status.ok()) {
            ShowState({});
            ShowReport(this, saved.ok() ? tamsel::AsSentence(saved->status.reason())
                                        : design::StepProblem(design::WindowStep::Saving, saved.reason()));
        } else {
            ShowState(Text(design::SavedText(m_savingTo, saved->keptAs)));
            // Told only after a successful save, with the name chosen in Save; the callback may be
            // empty.
            if (m_saved) m_saved(m_savingTo);
        }
    }
}

void DesignWindow::DesignOpened() {
    // m_opening is null from here on, and the task lives until the end of the method because
    // `opened` below refers into its result.
    const std::unique_ptr<tamsel::BackgroundTask<Opened>> step = std::move(m_opening);
    tamsel::Result<Opened>& outcome = step->result();
    if (!outcome.ok() || !outcome->design.ok()) {
        ShowState({});
        ShowReport(this, outcome.ok() ? tamsel::AsSentence(outcome->design.reason())
                                      : design::StepProblem(design::WindowStep::Opening, outcome.reason()));
        // Without a design there is nothing to edit, so the window closes after the report, and
        // the return keeps the rest from using a design that is not there.
        close();
        return;
    }
    Opened& opened = outcome.value();
    m_design.emplace(std::move(opened.design.value()));
    const design::PageSize page = m_design->page();
    // A design that is already a form brings its own placement; any other gets the default one for
    // its page size. The assignment replaces the content of the editor the view was given, not the
    // object itself.
    m_editor = design::PlacementEditor(page, m_design->formPlacement().value_or(design::DefaultPlacement(page)));
    m_view->SetPage(std::move(opened.page));
    QStringList notes;
    for (const std::string& note : design::ShownNotes(*m_design)) notes << Text(tamsel::AsSentence(note));
    m_notes->setText(notes.join(u'\n'));
    ShowState(Text(design::PageSizeText(page)));
    // Comes after the editor has its placement, and ends in EnableSteps, which can now find a
    // design.
    ShowBoxes();
    m_view->setFocus();
}

// --- The boxes ---

void DesignWindow::ShowBoxes() {
    {
        // The first entry added to an empty combo box becomes the current one. Unblocked, that
        // would select box 0 in the editor and lose the user's selection. The inner scope ends the
        // blocking before ShowNumbers sets the index itself.
        const QSignalBlocker quiet(m_box);
        m_box->clear();
        for (std::size_t box = 0; box < design::BoxCount(m_editor.placement()); ++box) {
            m_box->addItem(Text(design::BoxLabel(m_editor.placement(), box)));
        }
    }
    ShowNumbers();
}

void DesignWindow::AddBox() {
    // The button works while the design is still being read; a box added then would be lost when
    // DesignOpened replaces the editor.
    if (!m_design) return;
    bool chosen = false;
    QStringList columns;
    if (m_list) {
        for (const std::string& column :
             tamsel::OfferedColumns(design::ExtraFields(m_editor.placement()), m_list->columns)) {
            columns << Text(column);
        }
    }
    // Editable: a column the list lacks yet can be typed.
    const QString field = QInputDialog::getItem(
        this, QStringLiteral("Ajouter une case"),
        QStringLiteral("Le titre de la colonne de la liste qui remplit la case (Classe, Mention…) :"), columns, 0, true,
        &chosen);
    if (!chosen) return;
    // Blanks around the typed title are dropped. A refused title is reported and the list of boxes
    // is left as it stands.
    if (const tamsel::Status added = m_editor.AddExtra(field.trimmed().toStdString()); !added.ok()) {
        ShowReport(this, tamsel::AsSentence(added.reason()));
        return;
    }
    ShowBoxes();
}

void DesignWindow::AddPicture() {
    if (!m_design) return;
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Ajouter une image"), QString(),
                                                        QStringLiteral("Images JPEG ou PNG (*.png *.jpg *.jpeg)"));
    // An empty name means that the user cancelled.
    if (chosen.isEmpty()) return;
    const std::string file = chosen.toStdString();
    // Read whole now, as « Enregistrer » will: a bad picture is told before its box is placed.
    const tamsel::Result<design::FormImage> image = design::ReadFormImage(file);
    if (!image.ok()) {
        ShowReport(this, tamsel::AsSentence(image.reason()));
        return;
    }
    const design::FormImage& read = image.value();
    // As in Exif, orientations 5 to 8 lie on their side, so width and height change places. A
    // picture 4000 wide and 3000 high with orientation 6 is shown 3000 across and 4000 down, a
    // ratio of 0.75. The sides are held as double so that the division keeps its fraction.
    const bool turned = read.orientation >= 5;
    const double across = turned ? read.height : read.width, down = turned ? read.width : read.height;
    m_editor.AddPicture(file, across / down);
    ShowBoxes();
}

void DesignWindow::ShowNumbers() {
    // Every field is written again from the editor, also the one just edited. Setting the text
    // does not send editingFinished, so this does not come back through NumberTyped.
    for (std::size_t i = 0; i < std::size(m_numbers); ++i) {
        const QString text = Text(m_editor.NumberText(static_cast<design::BoxNumber>(i)));
        m_numbers[i]->setText(i == static_cast<std::size_t>(design::BoxNumber::FontSize) && text == u"auto" ? QString()
                                                                                                            : text);
    }
    // Without the blocker a new index would call Select and ShowNumbers again from within this
    // method.
    const QSignalBlocker quiet(m_box);
    m_box->setCurrentIndex(static_cast<int>(m_editor.selected()));
    const design::FieldPlacement& field = design::FieldAt(m_editor.placement(), m_editor.selected());
    m_alignment->setCurrentIndex(static_cast<int>(field.alignment));
    m_colour->setCurrentIndex(static_cast<int>(field.colour));
    // The colour is that of the text's ink, so it is not offered for a picture.
    m_colour->setEnabled(!m_editor.PictureSelected());
    // Boxes 0 and 1 belong to every form; the ones that can be taken out start at index 2.
    m_removeBox->setEnabled(m_editor.selected() >= 2);
    m_view->update();
    // Last, because the check judges the placement as it now is and its outcome also decides
    // whether the two steps are offered.
    ShowProblem(m_editor.Check());
}

void DesignWindow::NumberTyped(design::BoxNumber number, QLineEdit* field) {
    if (const tamsel::Status edited = m_editor.Edit(number, field->text().toStdString()); !edited.ok()) {
        // ShowNumbers is skipped on purpose here: it would overwrite what was typed, which the
        // user needs to see to correct it.
        ShowProblem(edited);
        return;
    }
    ShowNumbers();
}

void DesignWindow::ShowProblem(const tamsel::Status& problem) {
    m_problem->setText(problem.ok() ? QString() : Text(tamsel::AsSentence(problem.reason())));
    // A hidden label takes no room in the layout, so the panel shows no gap when all is well.
    m_problem->setVisible(!problem.ok());
    EnableSteps();
}

void DesignWindow::ShowState(const QString& status) {
    m_status->setText(status);
    // Callers set or move out a task before they call this, so that the buttons reflect the new
    // situation.
    EnableSteps();
}

// Both steps want a design, a usable placement and no other step running.
void DesignWindow::EnableSteps() {
    const bool ready = m_design && !busy() && m_editor.Check().ok();
    m_previewButton->setEnabled(ready);
    m_saveButton->setEnabled(ready);
}

// --- Aperçu, Enregistrer ---

void DesignWindow::Preview() {
    // The conditions of EnableSteps are tested again at the click, since leaving a number field
    // can just have changed the placement.
    if (!m_design || busy() || !m_editor.Check().ok()) return;
    // A copy for the task: the user may go on moving boxes meanwhile, and the preview shows the
    // placement as it was at the click.
    const design::Placement placement = m_editor.placement();
    // The names are fixed, so each preview replaces the one before in the work folder; only one
    // step runs at a time, so two never write them together.
    const std::string form = tamsel::JoinPath(m_workFolder, "apercu-formulaire.pdf");
    const std::string certificate = tamsel::JoinPath(m_workFolder, "apercu.pdf");
    m_preview = std::make_unique<tamsel::BackgroundTask<Previewed>>(
        [this, placement, form, certificate](const std::atomic<bool>& cancel) -> tamsel::Result<Previewed> {
            const design::DesignTools tools = Tools(cancel);
            Previewed previewed;
            // Three stages, each run only if the one before succeeded: write the form, fill it
            // with a sample, draw the page. The first problem met is the one TakeNews reports.
            previewed.problem = design::WriteForm(*m_design, placement, form, tools);
            if (previewed.problem.ok()) {
                previewed.problem =
                    design::FillSample(form, certificate, tools, placement.extras, m_list ? &*m_list : nullptr);
            }
            if (previewed.problem.ok()) {
                previewed.certificate = FirstPageOnPaper(Text(certificate), kDrawnSize, 1);
                // A null image is the only sign that the page could not be drawn, so it is turned
                // into a problem here, before the window would show an empty tab.
                if (previewed.certificate.isNull()) {
                    previewed.problem =
                        tamsel::Problem{"le diplôme d’essai ne peut pas être montré : " + tamsel::Quoted(certificate) +
                                        " n’est pas un PDF lisible."};
                }
            }
            return previewed;
        },
        Waker());
    ShowState(Text(design::kMakingPreview));
}

void DesignWindow::Save() {
    if (!m_design || busy() || !m_editor.Check().ok()) return;
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer le formulaire"), Text(design::OfferedFormName(*m_design)),
        QStringLiteral("Formulaires PDF (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return;
    const std::string form = chosen.toStdString();
    // The chooser's own question is switched off above because this one replaces it. No question
    // means that nothing needs confirming; otherwise No is the default button, so Enter alone
    // replaces nothing.
    if (const std::optional<std::string> question = design::ReplaceQuestion(form)) {
        if (QMessageBox::question(this, ApplicationCaption(), Text(*question), QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
    }
    // Remembered for TakeNews, which names the file in the status and hands it to m_saved. No
    // second save can change it meanwhile, as busy() turns that away.
    m_savingTo = form;
    // Copied on the window's thread, as is the state of the check box below: widgets may not be
    // read from the task's.
    const design::Placement placement = m_editor.placement();
    // The preview always shows the design, to see where the names fall on the paper.
    const design::Backdrop backdrop =
        m_printedPaper->isChecked() ? design::Backdrop::PrintedPaper : design::Backdrop::Design;
    m_saving = std::make_unique<tamsel::BackgroundTask<design::SavedForm>>(
        [this, placement, form, backdrop](const std::atomic<bool>& cancel) -> tamsel::Result<design::SavedForm> {
            return design::SaveForm(*m_design, placement, form, Tools(cancel), backdrop);
        },
        Waker());
    ShowState(Text(design::kSavingForm));
}
