/*
 * Runs the window in which a list of names is filled in, checked and made into certificates.
 * Clicks, keys and drops become calls on one session, which holds the rows and takes the
 * decisions; the session answers through the view methods in the second half, which set widgets or
 * open dialogs and hand back the user's answer. The rows reach the table through a model over that
 * same session. The controls must exist before the session begins, and news from its threads comes
 * back as a queued call, so that widgets are touched on the window's own thread.
 */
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
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "design/window_texts.h"
#include "ui/qt/certificate_preview.h"
#include "ui/qt/design_window.h"
#include "ui/qt/few_lines_text.h"
#include "ui/qt/report_box.h"
#include "ui/qt/tamsel_dlg.h"

using tamsel::RowColumn;

namespace {

// The session deals in UTF-8 std::string and the widgets in QString: this is the way in,
// toStdString() the way back.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The parent owns the button. The object name is a plain Latin-1 identifier by which findChild()
// can reach it, while the label is UTF-8 for its French letters.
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

QCheckBox* Box(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// As rich text, which a tip wraps into lines.
QString WrappedTip(const char* text) {
    // Escaped before it is wrapped: a "<" or "&" of the tip is shown as it is, and only the
    // paragraph around it is markup.
    return QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(text).toHtmlEscaped());
}

// A field that shows what it takes while empty, and says more in its tip.
QLineEdit* HintedField(QWidget* parent, const char* name, const char* hint, const char* tip) {
    QLineEdit* field = Field(parent, name);
    field->setPlaceholderText(QString::fromUtf8(hint));
    field->setToolTip(WrappedTip(tip));
    return field;
}

// A label that moves the focus to `buddy` with its mnemonic.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

// Makes one shortcut for each key, owned by `widget`, each with its own copy of `action`. The
// context decides who hears the key: with WindowShortcut the whole window does, with
// WidgetShortcut only `widget` while it has the focus itself, so not while a child of it, such as
// a cell's editor, has it.
void OnKeys(QWidget* widget, const QList<QKeySequence>& keys, Qt::ShortcutContext context,
            const std::function<void()>& action) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, widget);
        shortcut->setContext(context);
        QObject::connect(shortcut, &QShortcut::activated, widget, action);
    }
}

// The table, which says how to fill it while it is empty, and tells when
// its width changed.
class RowsView : public QTableView {
public:
    using QTableView::QTableView;
    // Called after each resize, whether the width or the height changed; it may be left empty.
    std::function<void()> resized;

protected:
    // The base class goes first, so that the headers are laid out for the new size before the
    // columns are fitted to it.
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        if (resized) resized();
    }
    // The hint is drawn over what the base class painted, and only while the model has no row. The
    // view must have its model before it is first painted.
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (model()->rowCount() > 0) return;
        // On the viewport, not on the view: a scroll area receives the paint events of its
        // viewport here, and a painter opened on the view itself would not draw.
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Collez ici les noms copiés d’un tableur (Ctrl+V), ouvrez une liste "
                                        "(Ctrl+O, ou déposez-la sur la fenêtre) ou ajoutez une ligne (Inser)."));
    }
};

// "Listes (*.csv *.txt *.tsv);;Tous les fichiers (*)"
QString FileFilter(tamsel::FileKind kind) {
    // Qt parts the filters with ";;" and the patterns of one filter with spaces, so the single
    // semicolons of the patterns become spaces: "*.csv;*.txt" gives "*.csv *.txt".
    const tamsel::FileChoice choice = tamsel::FileChoiceOf(kind);
    const QString patterns = QString::fromUtf8(choice.patterns).replace(u';', u' ');
    return QStringLiteral("%1 (%2);;%3 (*)")
        .arg(QString::fromUtf8(choice.kindName), patterns, QString::fromUtf8(tamsel::kAllFilesName));
}

// The local file dropped, or nothing.
QString DroppedFile(const QDropEvent& event) {
    // Of several files dropped together the first one counts. A link to a web page is no local
    // file and gives the empty string, which both drop handlers take as nothing to open.
    const QList<QUrl> urls = event.mimeData()->urls();
    return !urls.isEmpty() && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

}  // namespace

// The session is given this window as its view before any widget exists, so it must not call the
// view from its constructor. Begin() comes after BuildControls() for that reason. The focus then
// goes to the table, where the keys for pasting and adding rows work at once.
ListWindow::ListWindow(tamsel::ListSessionServices services) : m_session(*this, m_store, std::move(services)) {
    setWindowTitle(QString::fromUtf8(tamsel::kListWindowTitle));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    BuildControls();
    m_session.Begin();
    m_table->setFocus();
}

// The table asks its model for the session's columns until it goes: it goes
// before the session does.
ListWindow::~ListWindow() { delete m_table; }

// Makes the widgets first, then lays them out, then connects them. Qt's tab order follows the
// order in which widgets are created, so moving a creation line moves the widget for keyboard
// users too, even when its place in the layout stays the same.
void ListWindow::BuildControls() {
    auto* open = Button(this, "open", tamsel::kOpenListLabel);
    open->setToolTip(QStringLiteral("Ctrl+O ; une liste peut aussi être déposée sur la fenêtre"));
    m_recentLists = Button(this, "recentLists", tamsel::kRecentListsLabel);
    m_recentLists->setToolTip(QString::fromUtf8(tamsel::kRecentListsTip));
    // Left empty here; ShowRecentLists() fills it, and the button stays disabled while there is
    // nothing in it.
    m_recentLists->setMenu(new QMenu(m_recentLists));
    auto* add = Button(this, "add", tamsel::kAddRowLabel);
    add->setToolTip(QStringLiteral("Inser dans le tableau"));
    auto* remove = Button(this, "remove", tamsel::kRemoveRowsLabel);
    remove->setToolTip(QStringLiteral("Suppr dans le tableau"));
    m_undo = Button(this, "undo", tamsel::kUndoLabel);
    m_undo->setToolTip(QString::fromUtf8(tamsel::kUndoTip));
    m_redo = Button(this, "redo", tamsel::kRedoLabel);
    m_redo->setToolTip(QString::fromUtf8(tamsel::kRedoTip));
    m_example = Button(this, "example", tamsel::kExampleLabel);
    m_example->setToolTip(QString::fromUtf8(tamsel::kExampleTip));
    // Hidden until ShowControls() says that the example is to be offered.
    m_example->hide();

    // Made between the buttons above it and the fields below, for its place in the tab order.
    BuildTable();

    // Made in the order of the tab key.
    m_form = Field(this, "form");
    auto* browseForm = Button(this, "browseForm", tamsel::kBrowseFormLabel);
    auto* fromDesign = Button(this, "fromDesign", tamsel::kFromDesignLabel);
    fromDesign->setToolTip(QString::fromUtf8(tamsel::kFromDesignTip));
    auto* signForm = Button(this, "signForm", tamsel::kSignFormLabel);
    signForm->setToolTip(QString::fromUtf8(tamsel::kSignFormTip));
    m_fieldUse = new FewLinesText(this, "fieldUse", 3, QPalette::WindowText);
    m_outputFolder = Field(this, "outputFolder");
    auto* browseFolder = Button(this, "browseFolder", tamsel::kBrowseFolderLabel);
    m_dateText = HintedField(this, "dateText", tamsel::kDateHint, tamsel::kDateTip);
    m_fileNames = HintedField(this, "fileNames", tamsel::kFileNamesHint, tamsel::kFileNamesTip);
    m_fileNamesPreview = new FewLinesText(this, "fileNamesPreview", 2, QPalette::PlaceholderText);
    m_printName = HintedField(this, "printName", tamsel::kPrintNameHint, tamsel::kPrintNameTip);
    m_printFilesPreview = new FewLinesText(this, "printFilesPreview", 2, QPalette::PlaceholderText);
    m_numberPattern = HintedField(this, "numberPattern", tamsel::kNumberPatternHint, tamsel::kNumberPatternTip);
    m_codes = Box(this, "codes", tamsel::kCodesLabel);
    m_codes->setToolTip(WrappedTip(tamsel::kCodesTip));
    m_merged = Box(this, "merged", tamsel::kMergedLabel);
    m_editable = Box(this, "editable", tamsel::kEditableLabel);
    m_editable->setToolTip(WrappedTip(tamsel::kEditableTip));

    auto* generate = Button(this, "generate", tamsel::kGenerateLabel);
    generate->setToolTip(QStringLiteral("Ctrl+Entrée"));
    auto* preview = Button(this, "preview", tamsel::kPreviewLabel);
    preview->setToolTip(QStringLiteral("Le diplôme de la première ligne, pour le voir avant d’imprimer"));
    m_cancel = Button(this, "cancel", tamsel::kCancelRunLabel);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAlignment(Qt::AlignCenter);
    // Gives the bar a range and an empty text before the first run; it needs m_progress, made just
    // above.
    ShowProgress(0, 0, "");
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    // Lets the user copy a message out of the window.
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_openFolder = Button(this, "openFolder", tamsel::kOpenFolderLabel);
    m_openPrintFile = Button(this, "openPrintFile", tamsel::kOpenPrintFileLabel);
    m_print = Button(this, "print", tamsel::kPrintLabel);
    m_print->setShortcut(QKeySequence::Print);
    m_print->setToolTip(QString::fromUtf8(tamsel::kPrintTip));
    auto* guide = Button(this, "guide", tamsel::kGuideLabel);
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setToolTip(QString::fromUtf8(tamsel::kGuideTip));
    m_openRegister = Button(this, "openRegister", tamsel::kOpenRegisterLabel);
    m_openRegister->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_openRegister->setToolTip(QString::fromUtf8(tamsel::kOpenRegisterTip));
    m_verify = Button(this, "verify", tamsel::kVerifyLabel);

    auto* rowButtons = new QHBoxLayout;
    for (QWidget* button : {open, m_recentLists, add, remove, m_undo, m_redo, m_example}) rowButtons->addWidget(button);
    rowButtons->addStretch();
    rowButtons->addWidget(guide);

    auto* choices = new QFormLayout;
    // The field takes the spare width and the button keeps its own. The line has no parent yet: it
    // gets one when the form layout takes it in.
    const auto withButton = [](QWidget* field, QWidget* button) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        line->addWidget(button);
        return line;
    };
    auto* formLine = withButton(m_form, browseForm);
    formLine->addWidget(fromDesign);
    formLine->addWidget(signForm);
    // A pattern in half of the width, what it gives in the other.
    const auto withPreview = [](QWidget* field, QWidget* result) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        line->addWidget(result, 1);
        return line;
    };
    choices->addRow(Label(this, tamsel::kFormLabel, m_form), formLine);
    choices->addRow(QString(), m_fieldUse);
    choices->addRow(Label(this, tamsel::kOutputFolderLabel, m_outputFolder), withButton(m_outputFolder, browseFolder));
    choices->addRow(Label(this, tamsel::kDateLabel, m_dateText), m_dateText);
    choices->addRow(Label(this, tamsel::kFileNamesLabel, m_fileNames), withPreview(m_fileNames, m_fileNamesPreview));
    // Kept as a member, unlike the other labels, because EnablePrintName() greys it together with
    // its field.
    m_printNameLabel = Label(this, tamsel::kPrintNameLabel, m_printName);
    choices->addRow(m_printNameLabel, withPreview(m_printName, m_printFilesPreview));
    choices->addRow(Label(this, tamsel::kNumberPatternLabel, m_numberPattern), withPreview(m_numberPattern, m_codes));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_merged);
    boxes->addWidget(m_editable);
    boxes->addStretch();
    choices->addRow(QString(), boxes);

    auto* runButtons = new QHBoxLayout;
    for (QWidget* button : {generate, preview, m_cancel}) runButtons->addWidget(button);
    runButtons->addWidget(m_progress, 1);

    auto* endButtons = new QHBoxLayout;
    endButtons->addStretch();
    endButtons->addWidget(m_openFolder);
    endButtons->addWidget(m_openPrintFile);
    endButtons->addWidget(m_print);
    endButtons->addWidget(m_openRegister);
    endButtons->addWidget(m_verify);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rowButtons);
    auto* rowsLabel = Label(this, tamsel::kRowsLabel, m_table);
    rowsLabel->setWordWrap(true);  // the keys it tells must not widen the window
    layout->addWidget(rowsLabel);
    layout->addWidget(m_table, 1);
    layout->addLayout(choices);
    layout->addLayout(runButtons);
    layout->addWidget(m_summary);
    layout->addLayout(endButtons);

    // What ShowControls() switches together by its `editing` state. Controls with a further
    // condition stay out and are set one by one: the name of the print file also depends on the
    // merged box, the recent lists on there being some, undo and redo on their own states. A new
    // control that changes the rows or the choices belongs here.
    m_editing = {open,           add,          remove,     m_form,      browseForm,      fromDesign, signForm,
                 m_outputFolder, browseFolder, m_dateText, m_fileNames, m_numberPattern, m_codes,    m_merged,
                 m_editable,     generate,     preview};

    connect(open, &QPushButton::clicked, this, [this] { m_session.ChooseList(); });
    connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_session.RemoveRows(SelectedRows()); });
    // Undo() and Redo() give back the row they touched, if there is one, and ShowRow() brings it
    // into view.
    connect(m_undo, &QPushButton::clicked, this, [this] { ShowRow(m_session.Undo()); });
    connect(m_redo, &QPushButton::clicked, this, [this] { ShowRow(m_session.Redo()); });
    connect(browseForm, &QPushButton::clicked, this, [this] { m_session.ChooseForm(); });
    connect(fromDesign, &QPushButton::clicked, this, [this] { m_session.CreateFromDesign(); });
    connect(signForm, &QPushButton::clicked, this, [this] { m_session.SignForm(); });
    connect(browseFolder, &QPushButton::clicked, this, [this] { m_session.ChooseOutputFolder(); });
    // Unlike textEdited, textChanged is emitted for setText() too, so the session also hears of
    // what ShowChoices() and ShowChosen() put in these fields. The date, the number pattern and
    // the boxes for codes and editable forms send no such news: their values are read when
    // Choices() is called.
    connect(m_form, &QLineEdit::textChanged, this, [this] { m_session.ChoicesEdited(); });
    connect(m_outputFolder, &QLineEdit::textChanged, this, [this] { m_session.ChoicesEdited(); });
    connect(m_fileNames, &QLineEdit::textChanged, this, [this] { m_session.ChoicesEdited(); });
    connect(m_printName, &QLineEdit::textChanged, this, [this] { m_session.ChoicesEdited(); });
    // The print file's name is enabled or greyed before the session hears of the change.
    connect(m_merged, &QCheckBox::toggled, this, [this] {
        EnablePrintName();
        m_session.ChoicesEdited();
    });
    connect(generate, &QPushButton::clicked, this, [this] { m_session.Generate(); });
    connect(preview, &QPushButton::clicked, this, [this] { m_session.Preview(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_session.Cancel(); });
    connect(m_openFolder, &QPushButton::clicked, this, [this] { m_session.OpenFolder(); });
    connect(m_openPrintFile, &QPushButton::clicked, this, [this] { m_session.OpenPrintFile(); });
    connect(m_print, &QPushButton::clicked, this, [this] { m_session.Print(); });
    connect(guide, &QPushButton::clicked, this, [this] { m_session.OpenGuide(); });
    connect(m_example, &QPushButton::clicked, this, [this] { m_session.OpenExample(); });
    connect(m_openRegister, &QPushButton::clicked, this, [this] { m_session.OpenRegister(); });
    connect(m_verify, &QPushButton::clicked, this, [this] { m_session.VerifyCertificate(); });

    // After BuildTable(), since most of the keys are bound to the table.
    BindKeys();

    // Room for about 140 letters by 48 lines, each side cut to nine tenths of the free screen.
    // With letters 7 pixels wide and 16 high that is 980 by 768; on a free area of 1366 by 728 the
    // limits are 1229 and 655, so the window opens at 980 by 655.
    const QSize roomy(140 * fontMetrics().averageCharWidth(), 48 * fontMetrics().height());
    resize(roomy.boundedTo(screen()->availableGeometry().size() * 0.9));
}

// The model only reads and edits the session's rows and keeps none itself, so the session must
// outlive the table that asks it. The model is set before SizeColumns() and before anything can be
// painted, as both need it.
void ListWindow::BuildTable() {
    m_model = new ListTableModel(m_session, this);
    m_table = new RowsView(this);
    m_table->setObjectName(QStringLiteral("rows"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the next control instead of going from cell to cell; the arrows
    // move between the cells.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed sizes: measuring the contents of thousands of rows takes long.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The cast holds because m_table was made as a RowsView a few lines above. The callback is set
    // once the model is there, and the direct call after it gives the first widths without waiting
    // for a resize.
    static_cast<RowsView*>(m_table)->resized = [this] { SizeColumns(); };
    SizeColumns();
    // The status shows the first line of what went wrong; Enter or a
    // double-click on it shows the whole.
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex& cell) {
        // Activating a cell of another column shows no report.
        if (cell.column() != m_model->ColumnOf(RowColumn::Status)) return;
        // An empty report means that the row has nothing to tell, and no box opens.
        const std::string report = m_session.ProblemReport(static_cast<std::size_t>(cell.row()));
        if (!report.empty()) ShowReport(report);
    });
}

// To their titles and first rows, within the table's width: a text longer
// than forty letters is read in its tip or its box.
void ListWindow::SizeColumns() {
    // Each column asks for the widest of its title and its first cells, at most forty letters;
    // FitColumnWidths() then shares out the viewport's width. With letters of 7 pixels and a focus
    // margin of 3, the padding is 2 * 3 + 14 = 20: a text of 150 pixels asks for 170, one of 300
    // would ask for 320 and is held to 280.
    const QFontMetrics metrics = m_table->fontMetrics();
    const int letter = metrics.averageCharWidth();
    const int padding = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + letter * 2;
    const QFontMetrics titleMetrics = m_table->horizontalHeader()->fontMetrics();
    const std::vector<tamsel::ShownColumn>& columns = m_session.columns();
    // Only the first rows are measured, so the cost stays the same for a list of thousands; a
    // longer text further down does not widen its column.
    const std::size_t rows = std::min(m_session.rows().size(), tamsel::kMeasuredRows);
    std::vector<int> needed;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The tick's box beside the line, the sort of the header beside a title.
        int width = titleMetrics.horizontalAdvance(Text(columns[i].title)) + 2 * letter;
        // Room in the title's width for the tick box, which the measured text of the cells does
        // not include.
        if (columns[i].kind == RowColumn::Line) {
            width += m_table->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_table);
        }
        for (std::size_t row = 0; row < rows; ++row) {
            width = std::max(width, metrics.horizontalAdvance(Text(m_session.CellText(row, i))) + padding);
        }
        needed.push_back(std::min(width, 40 * letter));
    }
    // `needed` is moved from here and must not be read afterwards. The widths come in the order of
    // the session's columns, which is also that of the model's.
    const std::vector<int> widths =
        tamsel::FitColumnWidths(columns, std::move(needed), m_table->viewport()->width(), 8 * letter);
    for (std::size_t i = 0; i < widths.size(); ++i) m_table->setColumnWidth(static_cast<int>(i), widths[i]);
}

// The columns fit the rows again when rows came or went: not as a name is
// typed, which would move them under the user's eyes.
void ListWindow::EndRowsReset() {
    // The reset ends first: the view then knows the new columns, and the widths are set on those
    // and not on the ones that went.
    m_model->EndReset();
    SizeColumns();
}

// Keys for the whole window come first, then those of the table. While a cell is being edited its
// editor has the focus, so Delete, Space, Ctrl+Z and the like act on the text typed there and not
// on the rows.
void ListWindow::BindKeys() {
    OnKeys(this, {QKeySequence::Open}, Qt::WindowShortcut, [this] { m_session.ChooseList(); });
    // Three combinations for what users see as one key: Return of the main keys, Enter, and Enter
    // of the keypad, which comes with a modifier of its own and would not match the second.
    const QList<QKeySequence> generateKeys = {
        QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))};
    OnKeys(this, generateKeys, Qt::WindowShortcut, [this] { m_session.Generate(); });
    // On the table only: in a field these keys edit the field.
    OnKeys(m_table, {QKeySequence::Paste}, Qt::WidgetShortcut, [this] { PasteCells(); });
    OnKeys(m_table, {QKeySequence(Qt::Key_Insert)}, Qt::WidgetShortcut, [this] { AddRow(); });
    OnKeys(m_table, {QKeySequence::Delete}, Qt::WidgetShortcut, [this] { m_session.RemoveRows(SelectedRows()); });
    // Acts on all the rows SelectedRows() gives, not just on the current cell.
    OnKeys(m_table, {QKeySequence(Qt::Key_Space)}, Qt::WidgetShortcut,
           [this] { m_session.ToggleTicks(SelectedRows()); });
    OnKeys(m_table, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, Qt::WidgetShortcut, [this] { ShowRow(m_session.Undo()); });
    // Both habits for redo: Ctrl+Y and Ctrl+Shift+Z.
    OnKeys(m_table, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
           Qt::WidgetShortcut, [this] { ShowRow(m_session.Redo()); });
}

// The row an undo or a redo put back becomes the current one.
void ListWindow::ShowRow(std::optional<std::size_t> row) {
    // With no row to show, the current cell and the scrolling stay as they are.
    if (!row) return;
    m_table->setCurrentIndex(m_model->index(static_cast<int>(*row), m_model->ColumnOf(RowColumn::FamilyName)));
    m_table->scrollTo(m_table->currentIndex());
}

// The session places the text and gives back the first row to show, or nothing, in which case the
// table stays where it was. The index is asked for after Paste(), because a row must exist in the
// model for index() to be valid.
void ListWindow::PasteCells() {
    const auto first = m_session.Paste(QGuiApplication::clipboard()->text().toStdString());
    if (!first) return;
    m_table->setCurrentIndex(m_model->index(static_cast<int>(*first), m_model->ColumnOf(RowColumn::FamilyName)));
    m_table->scrollTo(m_table->currentIndex());
}

// The session adds the row and may refuse; then nothing is edited. Otherwise the family name of
// the new row opens for typing.
void ListWindow::AddRow() {
    const auto row = m_session.AddRow();
    if (!row) return;
    const QModelIndex cell = m_model->index(static_cast<int>(*row), m_model->ColumnOf(RowColumn::FamilyName));
    m_table->setCurrentIndex(cell);
    // Before edit(), which gives the focus to the cell's editor: taking the focus back to the
    // table afterwards would close that editor.
    m_table->setFocus();
    m_table->edit(cell);
}

// The selected rows when the row with the focus is one of them, else that row
// alone: the keys act where the user is.
std::vector<std::size_t> ListWindow::SelectedRows() const {
    // With rows 2, 3 and 5 selected and the focus on 3, gives those three; with the focus moved to
    // row 7 without selecting it, gives 7 alone. Without a current cell the result is empty. The
    // rows come in the selection's order, which need not be ascending.
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) return {};
    const QItemSelectionModel* selection = m_table->selectionModel();
    if (!selection->isRowSelected(current.row())) return {static_cast<std::size_t>(current.row())};
    std::vector<std::size_t> selected;
    for (const QModelIndex& row : selection->selectedRows()) selected.push_back(static_cast<std::size_t>(row.row()));
    return selected;
}

// The name of the print file can be edited only when editing is allowed and the merged box is
// ticked. Call this whenever either of the two may have changed.
void ListWindow::EnablePrintName() {
    const bool enabled = m_editingAllowed && m_merged->isChecked();
    m_printNameLabel->setEnabled(enabled);
    m_printName->setEnabled(enabled);
}

// A window's layout gives it the least height of its rows at their least
// width; the labels and texts that wrap take more lines in a narrower window,
// which would then cut them: its least height follows its width.
bool ListWindow::event(QEvent* event) {
    // The base class handles the event first, so that the layout is up to date when it is asked
    // for its height.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        const int least = layout()->totalMinimumHeightForWidth(width());
        // Setting the height can itself bring another resize or layout request; the comparison
        // ends the round once the height has settled.
        if (least != minimumHeight()) setMinimumHeight(least);
    }
    return handled;
}

void ListWindow::closeEvent(QCloseEvent* event) {
    // The session may refuse, and the window then stays open. When it agrees, Close() is called
    // while the widgets still exist.
    if (!m_session.MayClose()) {
        event->ignore();
        return;
    }
    m_session.Close();
    event->accept();
}

void ListWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken here; other keys, and Escape with a modifier, go the usual way.
    // The session decides what Escape means, and true asks for the window to close. close() still
    // passes through closeEvent(), so MayClose() has its say there too.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
    } else if (m_session.Escape()) {
        close();
    }
}

void ListWindow::dragEnterEvent(QDragEnterEvent* event) {
    // While a run goes on the drag is not accepted, so the user sees before letting go that the
    // file will not be taken.
    if (!m_session.running() && !DroppedFile(*event).isEmpty()) event->acceptProposedAction();
}

void ListWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(*event);
    // Tested again, as a run may have started since the drag entered the window.
    if (m_session.running() || file.isEmpty()) return;
    event->acceptProposedAction();
    OpenList(file);
}

// --- tamsel::ListWindowView ---

tamsel::ListSettings ListWindow::Choices() const {
    // The texts are taken as typed. A field left empty comes as an empty string, even while it
    // shows a default: text() does not include the placeholder that ShowDefaults() sets.
    tamsel::ListSettings choices;
    choices.formName = m_form->text().toStdString();
    choices.outputFolder = m_outputFolder->text().toStdString();
    choices.merged = m_merged->isChecked();
    choices.dateText = m_dateText->text().toStdString();
    choices.editable = m_editable->isChecked();
    choices.fileNames = m_fileNames->text().toStdString();
    choices.printName = m_printName->text().toStdString();
    choices.numberPattern = m_numberPattern->text().toStdString();
    choices.codes = m_codes->isChecked();
    return choices;
}

void ListWindow::ShowChoices(const tamsel::ListSettings& choices) {
    // Each setText() that changes one of the connected fields tells the session at once, while the
    // fields further down still show their former values.
    m_form->setText(Text(choices.formName));
    m_outputFolder->setText(Text(choices.outputFolder));
    m_merged->setChecked(choices.merged);
    m_dateText->setText(Text(choices.dateText));
    m_editable->setChecked(choices.editable);
    m_fileNames->setText(Text(choices.fileNames));
    m_printName->setText(Text(choices.printName));
    m_numberPattern->setText(Text(choices.numberPattern));
    m_codes->setChecked(choices.codes);
    // Needed though the merged box has its own handler: setChecked() emits nothing when the box
    // already has that state.
    EnablePrintName();
}

void ListWindow::ShowChosen(tamsel::ChosenField field, const std::string& text) {
    (field == tamsel::ChosenField::FormName ? m_form : m_outputFolder)->setText(Text(text));
}

void ListWindow::ShowDefaults(const std::string& formName, const std::string& outputFolder) {
    // As placeholders, so that a default is seen but not taken for the user's own choice.
    m_form->setPlaceholderText(Text(formName));
    m_outputFolder->setPlaceholderText(Text(outputFolder));
}

// A cell being typed in counts as typed: its editor hands the text over when
// it loses the focus.
void ListWindow::CommitEdit() {
    // A shortcut such as Ctrl+Enter leaves the focus in the cell's editor, so the name being typed
    // would not yet be in the rows. Moving the focus to the table makes the editor hand it over.
    // Nothing happens when no widget has the focus or when it is outside the table, as in one of
    // the fields.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != m_table && m_table->isAncestorOf(focus)) m_table->setFocus();
}

// Applies the whole state at each call, so the session needs no memory of what was enabled before.
void ListWindow::ShowControls(const tamsel::ControlsState& state) {
    for (QWidget* control : m_editing) control->setEnabled(state.editing);
    // Set before EnablePrintName(), which reads it; ShowRecentLists() relies on it later too.
    m_editingAllowed = state.editing;
    EnablePrintName();
    m_recentLists->setEnabled(state.editing && !m_recentLists->menu()->isEmpty());
    m_undo->setEnabled(state.undo);
    m_redo->setEnabled(state.redo);
    m_cancel->setEnabled(state.cancel);
    m_openFolder->setEnabled(state.openFolder);
    m_openPrintFile->setEnabled(state.openPrintFile);
    // Printing needs the same file as opening it, so both buttons follow one state.
    m_print->setEnabled(state.openPrintFile);
    m_example->setVisible(state.example);
    m_openRegister->setEnabled(state.editing);
    m_verify->setEnabled(state.editing);
}

void ListWindow::ShowProgress(std::size_t done, std::size_t total, const std::string& text) {
    // A range of 0 to 0 would turn the bar into a moving "busy" one, so the top is at least 1: 0
    // of 0 gives an empty bar, 3 of 12 one a quarter full.
    m_progress->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
    m_progress->setValue(static_cast<int>(done));
    // The format reads % as a placeholder.
    m_progress->setFormat(Text(text).replace(u'%', QStringLiteral("%%")));
}

// A failure in red: the user must not take the run for done.
void ListWindow::ShowSummary(const std::string& text, bool failed) {
    SizeColumns();  // to the statuses the run gave
    // Starts from the window's own palette each time, so that a success after a failure loses the
    // red.
    QPalette colours = palette();
    const tamsel::SummaryColour red = tamsel::kFailureColour;
    if (failed) colours.setColor(QPalette::WindowText, QColor(red.red, red.green, red.blue));
    m_summary->setPalette(colours);
    m_summary->setText(Text(text));
}

void ListWindow::ShowNamesPreview(const std::string& fileNames, const std::string& printFiles) {
    m_fileNamesPreview->setText(Text(fileNames));
    m_printFilesPreview->setText(Text(printFiles));
}

void ListWindow::ShowFieldUse(const std::string& text) { m_fieldUse->setText(Text(text)); }

// Each by its name, then its folder: the name is what the user looks for.
void ListWindow::ShowRecentLists(const std::vector<std::string>& lists) {
    QMenu* menu = m_recentLists->menu();
    // Clears the old entries with their actions, as the numbers and positions below are given
    // anew.
    menu->clear();
    // The first list, "a&b.csv" in /tmp, reads "&1 a&&b.csv — /tmp": Alt+1 or 1 is its key and the
    // name keeps its "&". The number is put in before the name, so a "%2" within a name is not
    // taken for a placeholder.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const QString name =
            Text(tamsel::FileNameOf(lists[i])) + QStringLiteral(" — ") + Text(tamsel::FolderOf(lists[i]));
        // An "&" of a name is no mnemonic; the number is.
        QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(QString(name).replace(u'&', QStringLiteral("&&")));
        // Once the menu is closed: opening a list makes the menu anew, its
        // actions too.
        menu->addAction(text, this, [this, i] {
            // The position is kept, not the path, so `lists` must come in the order by which the
            // session finds its recent lists.
            QMetaObject::invokeMethod(
                this, [this, i] { m_session.OpenRecentList(i); }, Qt::QueuedConnection);
        });
    }
    // The same rule as in ShowControls(), since either the lists or the right to edit may change
    // first.
    m_recentLists->setEnabled(m_editingAllowed && !lists.empty());
}

// Under the window's own title, which names it better than the program's file.
void ListWindow::ShowReport(const std::string& text) { ::ShowReport(this, text, windowTitle()); }

bool ListWindow::Asks(const std::string& question) {
    // "No" is the default, so Enter pressed in haste agrees to nothing, and closing the box counts
    // as "No" too. The box runs its own event loop until it is answered: calls queued by Wake()
    // may run meanwhile, before this returns.
    return QMessageBox::question(this, windowTitle(), Text(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> ListWindow::ChooseFile(tamsel::FileKind kind, const std::string& folder) {
    const QString file = QFileDialog::getOpenFileName(this, QString::fromUtf8(tamsel::FileChoiceOf(kind).title),
                                                      Text(folder), FileFilter(kind));
    // Qt gives an empty name when the user cancels, which the session gets as no choice.
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

std::optional<std::string> ListWindow::ChooseFolder(const std::string& folder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QString::fromUtf8(tamsel::kChooseOutputFolderTitle), Text(folder));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::size_t> ListWindow::ChooseSheet(const std::vector<std::string>& sheets) {
    // The dialog gives back the name picked, not its position, which is therefore looked up among
    // the names; of two sheets with the same name the first would be found. `chosen` is what tells
    // a choice from a cancel, since a name may come back either way.
    QStringList names;
    for (const std::string& sheet : sheets) names << Text(sheet);
    bool chosen = false;
    const QString name =
        QInputDialog::getItem(this, QString::fromUtf8(tamsel::kChooseSheetTitle),
                              QString::fromUtf8(tamsel::kChooseSheetQuestion), names, 0, false, &chosen);
    const auto index = names.indexOf(name);
    if (!chosen || index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

bool ListWindow::ShowPreview(const std::string& file, const std::string& title) {
    // One preview at a time: the former closes before the next opens. The result is false when no
    // dialog could be opened for the file.
    if (m_previewDialog != nullptr) m_previewDialog->close();
    m_previewDialog = OpenCertificatePreview(this, Text(file), Text(title));
    return m_previewDialog != nullptr;
}

void ListWindow::OpenDesignWindow(const std::string& design, const std::string& formFiller) {
    // One design window at a time, as for the preview.
    if (m_designWindow != nullptr) m_designWindow->close();
    DesignWindow* window = nullptr;
    try {
        // The window gets the session's tool runner, and a sample of the first row so that its
        // preview can show real names from the list. Each form it saves goes to the session
        // through UseForm(). This window is its parent and is captured by the callback, so it must
        // still be there when a form is saved.
        window = new DesignWindow(
            this, design, formFiller, m_session.services().runTool,
            [this](const std::string& form) { m_session.UseForm(form); }, m_session.FirstRowSample());
    } catch (const tamsel::platform::FileError& error) {  // its work folder
        // The constructor threw, so there is no window to show or keep; the reason is told and the
        // list goes on as before.
        ShowReport(tamsel::design::WorkFolderProblem(error.reason()));
        return;
    }
    // Closing deletes the window, whether the user closes it or the line above does for a new
    // design; m_designWindow must read as null from then on for the test above to hold.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    m_designWindow = window;
}

// From the session's threads: the call is queued for the window's thread.
void ListWindow::Wake() {
    // Each call queues one TakeNews(), run when the window's event loop comes to it, so the
    // calling thread does not wait. With the window as context, Qt drops calls still queued when
    // it is destroyed.
    QMetaObject::invokeMethod(
        this, [this] { m_session.TakeNews(); }, Qt::QueuedConnection);
}
