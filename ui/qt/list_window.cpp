#include "ui/qt/list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "list/form_filler_runner.h"
#include "list/list_checks.h"
#include "list/list_options.h"
#include "list/progress_report.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "ui/qt/certificate_preview.h"
#include "ui/qt/list_table_model.h"
#include "ui/qt/report_box.h"
#include "ui/qt/tamsel_dlg.h"

using tamsel::TableRow;

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setClearButtonEnabled(true);
    return field;
}

// A label that moves the focus to `buddy` with its mnemonic.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

void OnKeys(QWidget* widget, const QList<QKeySequence>& keys, Qt::ShortcutContext context,
            const std::function<void()>& action) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, widget);
        shortcut->setContext(context);
        QObject::connect(shortcut, &QShortcut::activated, widget, action);
    }
}

// The table, which says how to fill it while it is empty.
class RowsView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (model()->rowCount() > 0) return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Collez ici les noms copiés d’un tableur (Ctrl+V), ouvrez une liste "
                                        "(Ctrl+O, ou déposez-la sur la fenêtre) ou ajoutez une ligne (Inser)."));
    }
};

// The progress bar's format reads % as a placeholder.
QString ProgressFormat(const std::string& text) { return Text(text).replace(u'%', QStringLiteral("%%")); }

}  // namespace

ListWindowServices SystemServices() {
    ListWindowServices services;
    services.runTool = tamsel::FormFillerRunner();
    services.findProgram = tamsel::platform::FindProgram;
    services.openDocument = tamsel::platform::OpenWithDefaultViewer;
    services.jobs = tamsel::DefaultJobs(static_cast<unsigned>(std::max(1, QThread::idealThreadCount())));
    return services;
}

ListWindow::ListWindow(ListWindowServices services) : m_services(std::move(services)) {
    setWindowTitle(QStringLiteral("Tamsel — liste"));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    BuildControls();
    LoadSettings();
    ShowDefaults();
    SetRunning(false);
    m_table->setFocus();
}

ListWindow::~ListWindow() {
    // The threads of the run and the form's check wake this window: they end before the window does.
    m_run.reset();
    m_formCheck.reset();
}

void ListWindow::BuildControls() {
    auto* open = Button(this, "open", "Ouvrir une &liste…");
    open->setToolTip(QStringLiteral("Ctrl+O ; une liste peut aussi être déposée sur la fenêtre"));
    auto* add = Button(this, "add", "A&jouter une ligne");
    add->setToolTip(QStringLiteral("Inser dans le tableau"));
    auto* remove = Button(this, "remove", "&Supprimer les lignes");
    remove->setToolTip(QStringLiteral("Suppr dans le tableau"));

    BuildTable();

    m_form = Field(this, "form");
    auto* browseForm = Button(this, "browseForm", "Pa&rcourir…");
    m_outputFolder = Field(this, "outputFolder");
    auto* browseFolder = Button(this, "browseFolder", "Parc&ourir…");
    m_dateText = Field(this, "dateText");
    m_dateText->setPlaceholderText(QStringLiteral("vide : la date et l’heure de la génération"));
    m_merged = new QCheckBox(QStringLiteral("Un seul &PDF pour l’impression"), this);
    m_merged->setObjectName(QStringLiteral("merged"));
    m_editable = new QCheckBox(QStringLiteral("&Modifiables"), this);
    m_editable->setObjectName(QStringLiteral("editable"));
    // As rich text, which a tip wraps into lines.
    m_editable->setToolTip(QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(tamsel::kEditableTip).toHtmlEscaped()));

    m_generate = Button(this, "generate", "&Générer les diplômes");
    m_generate->setToolTip(QStringLiteral("Ctrl+Entrée"));
    m_preview = Button(this, "preview", "&Aperçu");
    m_preview->setToolTip(QStringLiteral("Le diplôme de la première ligne, pour le voir avant d’imprimer"));
    m_cancel = Button(this, "cancel", "Ann&uler");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setFormat(QString());
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_openFolder = Button(this, "openFolder", "Ou&vrir le dossier");
    m_openPrintFile = Button(this, "openPrintFile", "Ouvrir le fichier à &imprimer");

    auto* rowButtons = new QHBoxLayout;
    for (QWidget* button : {open, add, remove}) rowButtons->addWidget(button);
    rowButtons->addStretch();

    auto* choices = new QFormLayout;
    const auto withButton = [](QWidget* field, QWidget* button) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        line->addWidget(button);
        return line;
    };
    choices->addRow(Label(this, "&Formulaire :", m_form), withButton(m_form, browseForm));
    choices->addRow(Label(this, "&Dossier des diplômes :", m_outputFolder), withButton(m_outputFolder, browseFolder));
    choices->addRow(Label(this, "Dat&e :", m_dateText), m_dateText);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_merged);
    boxes->addWidget(m_editable);
    boxes->addStretch();
    choices->addRow(QString(), boxes);

    auto* runButtons = new QHBoxLayout;
    for (QWidget* button : {m_generate, m_preview, m_cancel}) runButtons->addWidget(button);
    runButtons->addWidget(m_progress, 1);

    auto* endButtons = new QHBoxLayout;
    endButtons->addStretch();
    endButtons->addWidget(m_openFolder);
    endButtons->addWidget(m_openPrintFile);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rowButtons);
    layout->addWidget(Label(this, "&Noms :", m_table));
    layout->addWidget(m_table, 1);
    layout->addLayout(choices);
    layout->addLayout(runButtons);
    layout->addWidget(m_summary);
    layout->addLayout(endButtons);

    m_editing = {open, add, remove, m_form, browseForm, m_outputFolder, browseFolder, m_dateText, m_merged, m_editable};

    connect(open, &QPushButton::clicked, this, [this] { ChooseList(); });
    connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelectedRows(); });
    connect(browseForm, &QPushButton::clicked, this, [this] { ChooseForm(); });
    connect(browseFolder, &QPushButton::clicked, this, [this] { ChooseOutputFolder(); });
    connect(m_form, &QLineEdit::textChanged, this, [this] { RefreshFileNames(); });
    connect(m_outputFolder, &QLineEdit::textChanged, this, [this] { RefreshFileNames(); });
    connect(m_generate, &QPushButton::clicked, this, [this] { Generate(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { Preview(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelRun(); });
    connect(m_openFolder, &QPushButton::clicked, this, [this] { m_services.openDocument(m_doneFolder); });
    connect(m_openPrintFile, &QPushButton::clicked, this, [this] { m_services.openDocument(m_printFile); });

    BindKeys();

    const QSize roomy(140 * fontMetrics().averageCharWidth(), 48 * fontMetrics().height());
    resize(roomy.boundedTo(screen()->availableGeometry().size() * 0.9));
}

void ListWindow::BuildTable() {
    m_model = new ListTableModel(this);
    m_table = new RowsView(this);
    m_table->setObjectName(QStringLiteral("rows"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed sizes: measuring the contents of thousands of rows takes long.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int letter = fontMetrics().averageCharWidth();
    m_table->setColumnWidth(ListTableModel::kLine, 9 * letter);
    m_table->setColumnWidth(ListTableModel::kFamilyName, 20 * letter);
    m_table->setColumnWidth(ListTableModel::kFirstName, 18 * letter);
    m_table->setColumnWidth(ListTableModel::kFileName, 30 * letter);
    // The status shows the first line of what went wrong; Enter or a
    // double-click on it shows the whole.
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex& cell) {
        if (cell.column() != ListTableModel::kStatus) return;
        const auto row = static_cast<std::size_t>(cell.row());
        if (const std::string report = tamsel::ProblemReport(rows()[row], row); !report.empty()) {
            ShowReport(this, report);
        }
    });
}

void ListWindow::BindKeys() {
    OnKeys(this, {QKeySequence::Open}, Qt::WindowShortcut, [this] {
        if (!running()) ChooseList();
    });
    const QList<QKeySequence> generateKeys = {
        QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))};
    OnKeys(this, generateKeys, Qt::WindowShortcut, [this] { Generate(); });
    // On the table only: in a field these keys edit the field.
    OnKeys(m_table, {QKeySequence::Paste}, Qt::WidgetShortcut, [this] { PasteCells(); });
    OnKeys(m_table, {QKeySequence(Qt::Key_Insert)}, Qt::WidgetShortcut, [this] { AddRow(); });
    OnKeys(m_table, {QKeySequence::Delete}, Qt::WidgetShortcut, [this] { RemoveSelectedRows(); });
    OnKeys(m_table, {QKeySequence(Qt::Key_Space)}, Qt::WidgetShortcut, [this] { ToggleSelectedTicks(); });
}

const std::vector<TableRow>& ListWindow::rows() const { return m_model->rows(); }

bool ListWindow::OpenList(const QString& fileName) {
    const std::string name = fileName.toStdString();
    auto read = tamsel::ReadListFile(name);
    if (const auto* problem = std::get_if<std::string>(&read)) {
        ShowReport(this, tamsel::AsSentence(*problem));
        return false;
    }
    const tamsel::ListContent& list = std::get<tamsel::ListContent>(read);
    m_model->SetRows(tamsel::TableRowsOf(list));
    m_listFile = name;
    ShowDefaults();
    return true;
}

void ListWindow::ChooseList() {
    const QString start = m_listFile.empty() ? QString() : Text(tamsel::FolderOf(m_listFile));
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir une liste"), start,
                                     QStringLiteral("Listes (*.csv *.txt *.tsv);;Tous les fichiers (*)"));
    if (!file.isEmpty()) OpenList(file);
}

void ListWindow::ChooseForm() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Choisir le formulaire"), m_form->text(),
                                                      QStringLiteral("Formulaires PDF (*.pdf);;Tous les fichiers (*)"));
    if (file.isEmpty()) return;
    m_form->setText(file);
    CheckChosenForm();
}

void ListWindow::CheckChosenForm() {
    m_formCheck = std::make_unique<tamsel::BackgroundFormCheck>(
        m_services.runTool, m_services.findProgram, Settings().formName, [this] {
            QMetaObject::invokeMethod(
                this, [this] { FormChecked(); }, Qt::QueuedConnection);
        });
}

void ListWindow::FormChecked() {
    if (!m_formCheck || !m_formCheck->finished()) return;
    const std::unique_ptr<tamsel::BackgroundFormCheck> check = std::move(m_formCheck);
    // Another form may have been chosen or typed meanwhile.
    if (!check->problem().empty() && check->formName() == Settings().formName) {
        ShowReport(this, tamsel::AsSentence(check->problem()));
    }
}

void ListWindow::RefreshFileNames() { m_model->SetUnavailableNames(tamsel::UnavailableNames(Settings(), m_listFile)); }

void ListWindow::ChooseOutputFolder() {
    const QString start = m_outputFolder->text().isEmpty() ? m_outputFolder->placeholderText() : m_outputFolder->text();
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Choisir le dossier des diplômes"), start);
    if (!folder.isEmpty()) m_outputFolder->setText(folder);
}

void ListWindow::PasteCells() {
    if (running()) return;
    const tamsel::ListReading read = tamsel::ReadPastedCells(QGuiApplication::clipboard()->text().toStdString());
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        ShowReport(this, tamsel::PasteRefusal(*refusal));
        return;
    }
    std::vector<TableRow> pasted = tamsel::TableRowsOf(std::get<tamsel::ListContent>(read));
    if (pasted.empty()) return;
    // Their lines were the clipboard's, not the list file's.
    for (TableRow& row : pasted) row.line = 0;
    const int first = m_model->rowCount();
    m_model->AppendRows(std::move(pasted));
    m_table->setCurrentIndex(m_model->index(first, ListTableModel::kFamilyName));
    m_table->scrollTo(m_table->currentIndex());
}

void ListWindow::AddRow() {
    if (running()) return;
    const QModelIndex cell = m_model->index(m_model->AddEmptyRow(), ListTableModel::kFamilyName);
    m_table->setCurrentIndex(cell);
    m_table->setFocus();
    m_table->edit(cell);
}

// The selected rows when the row with the focus is one of them, else that row
// alone: the keys act where the user is.
std::vector<int> ListWindow::SelectedRows() const {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) return {};
    const QItemSelectionModel* selection = m_table->selectionModel();
    if (!selection->isRowSelected(current.row())) return {current.row()};
    std::vector<int> selected;
    for (const QModelIndex& row : selection->selectedRows()) selected.push_back(row.row());
    return selected;
}

void ListWindow::RemoveSelectedRows() {
    if (!running()) m_model->RemoveRows(SelectedRows());
}

// Unticks the selected rows, or ticks them all when none was ticked.
void ListWindow::ToggleSelectedTicks() {
    if (running()) return;
    const std::vector<int> selected = SelectedRows();
    const bool anyTicked = std::any_of(selected.begin(), selected.end(),
                                       [this](int row) { return rows()[static_cast<std::size_t>(row)].ticked; });
    m_model->SetTicked(selected, !anyTicked);
}

tamsel::ListSettings ListWindow::Settings() const {
    tamsel::ListSettings settings;
    settings.formName = m_form->text().trimmed().toStdString();
    settings.outputFolder = m_outputFolder->text().trimmed().toStdString();
    settings.merged = m_merged->isChecked();
    settings.dateText = m_dateText->text().toStdString();
    settings.editable = m_editable->isChecked();
    return settings;
}

// The last choices, kept for the user between runs of the program.
void ListWindow::LoadSettings() {
    const QSettings saved(QStringLiteral("Tamsel"), QStringLiteral("TamselListe"));
    const tamsel::ListSettings defaults;
    m_form->setText(saved.value(QStringLiteral("form")).toString());
    m_outputFolder->setText(saved.value(QStringLiteral("outputFolder")).toString());
    m_merged->setChecked(saved.value(QStringLiteral("merged"), defaults.merged).toBool());
    m_dateText->setText(saved.value(QStringLiteral("dateText")).toString());
    m_editable->setChecked(saved.value(QStringLiteral("editable"), defaults.editable).toBool());
}

void ListWindow::SaveSettings() const {
    QSettings saved(QStringLiteral("Tamsel"), QStringLiteral("TamselListe"));
    saved.setValue(QStringLiteral("form"), m_form->text());
    saved.setValue(QStringLiteral("outputFolder"), m_outputFolder->text());
    saved.setValue(QStringLiteral("merged"), m_merged->isChecked());
    saved.setValue(QStringLiteral("dateText"), m_dateText->text());
    saved.setValue(QStringLiteral("editable"), m_editable->isChecked());
}

void ListWindow::ShowDefaults() {
    m_form->setPlaceholderText(Text(tamsel::DefaultFormName(m_listFile)));
    m_outputFolder->setPlaceholderText(Text(tamsel::DefaultOutputFolder(m_listFile)));
    RefreshFileNames();
}

// A cell being typed in counts as typed: its editor hands the text over when
// it loses the focus.
void ListWindow::CommitTypedCell() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != m_table && m_table->isAncestorOf(focus)) m_table->setFocus();
}

void ListWindow::Generate() {
    if (running()) return;
    CommitTypedCell();
    SaveSettings();
    auto prepared = tamsel::PrepareRun(rows(), Settings(), m_listFile, m_services.findProgram, m_services.jobs);
    if (const auto* reason = std::get_if<std::string>(&prepared)) {
        ShowReport(this, *reason);
        return;
    }
    Start(std::get<tamsel::PreparedRun>(std::move(prepared)), RunKind::Certificates);
}

void ListWindow::Preview() {
    if (running()) return;
    CommitTypedCell();
    m_previewFolder = std::make_unique<QTemporaryDir>();
    if (!m_previewFolder->isValid()) {
        ShowReport(this, "Impossible de créer un dossier temporaire pour l’aperçu : " +
                             m_previewFolder->errorString().toStdString() + ".");
        return;
    }
    auto prepared = tamsel::PreparePreview(rows(), Settings(), m_listFile, m_services.findProgram,
                                           m_previewFolder->path().toStdString());
    if (const auto* reason = std::get_if<std::string>(&prepared)) {
        ShowReport(this, *reason);
        return;
    }
    Start(std::get<tamsel::PreparedRun>(std::move(prepared)), RunKind::Preview);
}

void ListWindow::Start(tamsel::PreparedRun prepared, RunKind kind) {
    m_runKind = kind;
    if (kind == RunKind::Certificates) {
        for (const std::size_t row : prepared.tableRows) m_model->SetStatus(row, TableRow::Status::Waiting);
        m_summary->clear();
        m_doneFolder.clear();
        m_printFile.clear();
    }
    m_progress->setRange(0, static_cast<int>(std::max<std::size_t>(prepared.rows.size(), 1)));
    m_progress->setValue(0);
    m_progress->setFormat(QString());
    SetRunning(true);
    m_run = std::make_unique<tamsel::BackgroundRun>(std::move(prepared), m_services.runTool, [this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeNews(); }, Qt::QueuedConnection);
    });
}

void ListWindow::TakeNews() {
    if (!running()) return;
    const std::vector<std::size_t>& tableRows = m_run->prepared().tableRows;
    bool finished = false;
    for (const tamsel::RunEvent& event : m_run->TakeEvents()) {
        const bool ofTheTable = m_runKind == RunKind::Certificates;
        switch (event.kind) {
            case tamsel::RunEvent::Kind::RowStarted:
                if (ofTheTable) m_model->SetStatus(tableRows[event.row], TableRow::Status::Running);
                break;
            case tamsel::RunEvent::Kind::RowFinished:
                if (ofTheTable) m_model->ApplyOutcome(tableRows[event.row], event.outcome);
                break;
            case tamsel::RunEvent::Kind::MergeStarted: break;
            case tamsel::RunEvent::Kind::Finished: finished = true; break;
        }
    }
    m_progress->setValue(static_cast<int>(m_run->done()));
    m_progress->setFormat(ProgressFormat(m_run->ProgressText()));
    if (finished) Finish();
}

void ListWindow::Finish() {
    const std::unique_ptr<tamsel::BackgroundRun> run = std::move(m_run);
    const tamsel::ListResult& result = run->result();
    const tamsel::PreparedRun& prepared = run->prepared();
    SetRunning(false);
    if (m_runKind == RunKind::Preview) {
        // The bar counts certificates, not previews.
        m_progress->setValue(0);
        m_progress->setFormat(QString());
        ShowPreview(result, prepared);
        return;
    }
    if (result.refusal) {
        ShowReport(this, tamsel::AsSentence(*result.refusal));
        return;
    }
    // Rows the run never reached have an outcome too.
    for (std::size_t i = 0; i < result.rows.size(); ++i) m_model->ApplyOutcome(prepared.tableRows[i], result.rows[i]);
    RefreshFileNames();
    m_summary->setText(Text(tamsel::RunSummary(result, prepared)));
    if (result.made > 0) m_doneFolder = prepared.job.outputFolder;
    if (result.merged) m_printFile = *prepared.job.mergedName;
    m_openFolder->setEnabled(!m_doneFolder.empty());
    m_openPrintFile->setEnabled(!m_printFile.empty());
}

void ListWindow::ShowPreview(const tamsel::ListResult& result, const tamsel::PreparedRun& prepared) {
    const tamsel::ListRow& row = prepared.rows.front();
    if (result.made == 0) {
        const std::string problem = result.refusal.value_or(result.rows.front().problem);
        ShowReport(this, "L’aperçu n’a pas pu être fait" + (problem.empty() ? std::string(".") : " : " + problem));
        return;
    }
    const std::string file = tamsel::InFolder(prepared.job.outputFolder, result.rows.front().fileName);
    if (m_previewDialog != nullptr) m_previewDialog->close();
    m_previewDialog = OpenCertificatePreview(this, Text(file), Text("Aperçu — " + tamsel::RowName(row)));
    // Not a PDF that can be drawn here: the desktop's viewer may read it.
    if (m_previewDialog == nullptr) m_services.openDocument(file);
}

void ListWindow::CancelRun() {
    // The run may have ended while the user was asked.
    if (!running()) return;
    m_run->Cancel();
    m_cancel->setEnabled(false);
}

bool ListWindow::AgreesToCancel() {
    const auto answer =
        QMessageBox::question(this, ApplicationCaption(), QStringLiteral("Annuler la génération en cours ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void ListWindow::SetRunning(bool running) {
    for (QWidget* control : m_editing) control->setEnabled(!running);
    m_model->SetLocked(running);
    m_generate->setEnabled(!running);
    m_preview->setEnabled(!running);
    m_cancel->setEnabled(running);
    m_openFolder->setEnabled(!running && !m_doneFolder.empty());
    m_openPrintFile->setEnabled(!running && !m_printFile.empty());
}

void ListWindow::closeEvent(QCloseEvent* event) {
    if (running()) {
        if (!AgreesToCancel()) {
            event->ignore();
            return;
        }
        CancelRun();
    }
    SaveSettings();
    event->accept();
}

void ListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!running()) {
        close();
    } else if (AgreesToCancel()) {
        CancelRun();
    }
}

void ListWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!running() && !urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void ListWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (running() || urls.isEmpty() || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    OpenList(urls.front().toLocalFile());
}
