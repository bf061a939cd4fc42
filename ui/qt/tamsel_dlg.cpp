#include "ui/qt/tamsel_dlg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "filler/print_check.h"
#include "generation/generation_job.h"
#include "generation/message_text.h"
#include "ui/qt/report_box.h"

namespace {

// The dialog is laid out in dialog units, like its Windows template: a
// quarter of the font's average character width across, an eighth of its
// height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX_ = (letters / 26 + 1) / 2;
        baseY_ = metrics.height();
    }
    int X(int units) const { return units * baseX_ / 4; }
    int Y(int units) const { return units * baseY_ / 8; }
    QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }

private:
    int baseX_;
    int baseY_;
};

// A field keeps only the first line of what is pasted or dropped into it, as
// the single-line edit of Windows does: the text up to the first line feed,
// without a carriage return just before it; a lone carriage return stays.
// Called with the field's new text and the cursor after the insertion: the
// field never holds a line feed, so every one came with the insertion.
class FirstLineOfAnInsertion : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override {
        const qsizetype lineFeed = text.indexOf(u'\n');
        if (lineFeed < 0) return Acceptable;
        const qsizetype end = lineFeed > 0 && text[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed;
        const qsizetype rest = std::max<qsizetype>(cursor, text.lastIndexOf(u'\n') + 1);
        text = text.left(end) + text.mid(rest);
        cursor = static_cast<int>(end);
        return Acceptable;
    }
};

}  // namespace

QString ApplicationCaption() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) icon.addFile(QStringLiteral(":/icons/tamsel-%1.png").arg(size));
    return icon;
}

CTamselDlg::CTamselDlg(CCmdTarget* commandRoute, GenerationJob job)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_commandRoute(commandRoute),
      m_job(job ? std::move(job) : GenerationJob(tamsel::RunCheckedGenerationJob)) {
    setWindowTitle(QStringLiteral("Génération automatique de PDF"));

    // Created in tab order: the two buttons, then the two fields.
    const DialogUnits units(font());
    m_generate = new QPushButton(QStringLiteral("Générer le PDF"), this);
    m_generate->setGeometry(units.Rect(47, 78, 60, 16));
    m_generate->setDefault(true);
    m_generate->setObjectName(QStringLiteral("IDOK"));
    m_quit = new QPushButton(QStringLiteral("Quitter"), this);
    m_quit->setGeometry(units.Rect(125, 78, 50, 16));
    m_quit->setObjectName(QStringLiteral("IDCANCEL"));
    m_familyName = new QLineEdit(this);
    m_familyName->setGeometry(units.Rect(67, 29, 133, 13));
    m_familyName->setObjectName(QStringLiteral("IDC_NOM"));
    m_familyName->setMaxLength(std::numeric_limits<int>::max());
    m_familyName->setValidator(new FirstLineOfAnInsertion(m_familyName));
    m_firstName = new QLineEdit(this);
    m_firstName->setGeometry(units.Rect(67, 53, 133, 13));
    m_firstName->setObjectName(QStringLiteral("IDC_PRENOM"));
    m_firstName->setMaxLength(std::numeric_limits<int>::max());
    m_firstName->setValidator(new FirstLineOfAnInsertion(m_firstName));
    const auto label = [&](const char* text, QRect where) {
        auto* widget = new QLabel(QString::fromUtf8(text), this);
        widget->setGeometry(where);
        widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    };
    label("Nom :", units.Rect(14, 29, 45, 12));
    label("Prénom :", units.Rect(14, 53, 46, 13));
    setTabOrder(m_generate, m_quit);
    setTabOrder(m_quit, m_familyName);
    setTabOrder(m_familyName, m_firstName);
    setFixedSize(units.X(221), units.Y(116));

    connect(m_generate, &QPushButton::clicked, this, [this] { OnGenerate(); });
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, [this] {
        if (m_commandRoute != nullptr) m_commandRoute->OnCmdMsg(ID_HELP);
    });
}

int CTamselDlg::DoModal() { return exec(); }

void CTamselDlg::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

bool CTamselDlg::OnInitDialog() {
    setWindowIcon(ApplicationIcon());
    m_generate->setFocus();
    return true;
}

void CTamselDlg::OnGenerate() { tamsel::RunReportingFailures(*this, m_job); }

std::string CTamselDlg::FamilyName() { return m_familyName->text().toStdString(); }

std::string CTamselDlg::FirstName() { return m_firstName->text().toStdString(); }

void CTamselDlg::ShowMessage(const std::string& text) { ShowReport(this, tamsel::ReportText(text)); }

void CTamselDlg::EndWithOk() { accept(); }
