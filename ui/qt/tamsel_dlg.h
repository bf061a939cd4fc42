#pragma once

#include <QDialog>
#include <functional>

#include "generation/dialog_window.h"
#include "ui/command_target.h"

class QIcon;
class QLineEdit;
class QPushButton;

// Tamsel's only window: the family name, the first name, "Générer le PDF"
// (the default button) and "Quitter". One generation ends the dialog.
class CTamselDlg : public QDialog, public tamsel::DialogWindow {
public:
    using GenerationJob = std::function<void(tamsel::DialogWindow&)>;

    // F1 goes to `commandRoute`, the application, when there is one; `job`
    // is the generation's stand-in in the tests.
    explicit CTamselDlg(CCmdTarget* commandRoute = nullptr, GenerationJob job = nullptr);

    // Runs the dialog modally: QDialog::Accepted after a generation,
    // QDialog::Rejected when it was closed any other way.
    int DoModal();

    // tamsel::DialogWindow
    std::string FamilyName() override;
    std::string FirstName() override;
    void ShowMessage(const std::string& text) override;
    void EndWithOk() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OnInitDialog();
    void OnGenerate();

    CCmdTarget* m_commandRoute;
    GenerationJob m_job;
    QPushButton* m_generate;
    QPushButton* m_quit;
    QLineEdit* m_familyName;
    QLineEdit* m_firstName;
    bool m_initialised = false;
};

// The caption of every message: the executable's file name without extension.
QString ApplicationCaption();

// Tamsel's icon, in each of its sizes.
QIcon ApplicationIcon();
