#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "list/list_job.h"
#include "list/list_table.h"
#include "list/planned_names.h"

// The list window's table over its rows: the line with the row's tick, the
// two names (editable), the file name the row will get and its status. A
// change of names or ticks plans again the file names it can change.
class ListTableModel : public QAbstractTableModel {
public:
    enum Column { kLine, kFamilyName, kFirstName, kFileName, kStatus, kColumnCount };

    explicit ListTableModel(QObject* parent = nullptr);

    const std::vector<tamsel::TableRow>& rows() const { return m_rows; }
    void SetRows(std::vector<tamsel::TableRow> rows);
    void AppendRows(std::vector<tamsel::TableRow> rows);
    // Appends a row without names and gives its index.
    int AddEmptyRow();
    void RemoveRows(std::vector<int> rows);
    void SetTicked(const std::vector<int>& rows, bool ticked);

    // While a run uses the rows, nothing can be edited or ticked.
    void SetLocked(bool locked) { m_locked = locked; }

    // The names the output folder keeps for files that are not the list's:
    // the file names are planned again around them.
    void SetUnavailableNames(tamsel::NameIsUnavailable unavailable);

    // What a run tells of a row: waiting or running, then its outcome.
    void SetStatus(std::size_t row, tamsel::TableRow::Status status);
    void ApplyOutcome(std::size_t row, const tamsel::RowOutcome& outcome);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void FileNamesChanged(const tamsel::RenamedRows& renamed);
    void StatusChanged(std::size_t row);

    std::vector<tamsel::TableRow> m_rows;
    tamsel::PlannedNames m_plannedNames;
    bool m_locked = false;
};
