#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "generation/background_task.h"
#include "design/design_form.h"
#include "design/form_saving.h"
#include "design/placement_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class PageView;

// « Tamsel — formulaire d’après un dessin »: a school's design, its page
// drawn with the boxes of the name, the date and the school's own fields
// over it, placed with the mouse, the keys or their numbers; « Aperçu »
// makes a sample certificate and draws it here, « Enregistrer » writes the
// form where the user says. The form filler always runs on a thread of its
// own.
class DesignWindow : public QWidget {
public:
    // Reads `designFile` at once, off the window's thread; a design that
    // cannot be one is said so and the window closes. `saved` gets each
    // form saved. With `list`, the sample shows its first row and a box to
    // add is offered its columns.
    DesignWindow(QWidget* parent, const std::string& designFile, std::string formFiller, tamsel::ToolRunner run,
                 std::function<void(const std::string&)> saved, std::optional<tamsel::ListSample> list = std::nullopt);
    ~DesignWindow() override;

    const tamsel::design::PlacementEditor& editor() const { return m_editor; }
    // No design read nor form made meanwhile.
    bool busy() const { return m_opening || m_preview || m_saving; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Opened {
        tamsel::Result<tamsel::design::Design> design;
        QImage page;
    };
    struct Previewed {
        tamsel::Status problem;
        QImage certificate;
    };

    void BuildControls();
    QWidget* BuildSidePanel();
    std::function<void()> Waker();
    tamsel::design::DesignTools Tools(const std::atomic<bool>& cancel) const;
    void TakeNews();
    void DesignOpened();
    void ShowBoxes();
    void AddBox();
    void AddPicture();
    void ShowNumbers();
    void NumberTyped(tamsel::design::BoxNumber number, QLineEdit* field);
    void ShowProblem(const tamsel::Status& problem);
    void Preview();
    void Save();
    void ShowState(const QString& status);
    void EnableSteps();

    std::string m_designFile;
    std::string m_formFiller;
    tamsel::ToolRunner m_run;
    std::function<void(const std::string&)> m_saved;
    std::optional<tamsel::ListSample> m_list;
    std::string m_workFolder;  // the image design's PDF, the preview's form and certificate
    std::optional<tamsel::design::Design> m_design;
    tamsel::design::PlacementEditor m_editor;

    PageView* m_view;
    QTabWidget* m_tabs;
    QLabel* m_certificate;
    QComboBox* m_box;
    QLineEdit* m_numbers[5];  // by BoxNumber
    QComboBox* m_alignment;
    QComboBox* m_colour;
    QPushButton* m_removeBox;
    std::vector<QPushButton*> m_presets;
    QLabel* m_problem;
    QLabel* m_notes;
    QLabel* m_status;
    QPushButton* m_previewButton;
    QPushButton* m_saveButton;
    QCheckBox* m_printedPaper;

    // Last: their threads wake the window, and end first.
    std::unique_ptr<tamsel::BackgroundTask<Opened>> m_opening;
    std::unique_ptr<tamsel::BackgroundTask<Previewed>> m_preview;
    std::unique_ptr<tamsel::BackgroundTask<tamsel::design::SavedForm>> m_saving;
    std::string m_savingTo;
};
