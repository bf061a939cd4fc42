#include "ui/qt/list_table_model.h"

#include <algorithm>
#include <functional>

using tamsel::TableRow;

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

ListTableModel::ListTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListTableModel::SetRows(std::vector<TableRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_plannedNames.Reset(m_rows);
    endResetModel();
}

void ListTableModel::AppendRows(std::vector<TableRow> rows) {
    if (rows.empty()) return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    const tamsel::RenamedRows renamed = m_plannedNames.RowsAppended(m_rows);
    endInsertRows();
    FileNamesChanged(renamed);
}

int ListTableModel::AddEmptyRow() {
    AppendRows({TableRow{}});
    return rowCount() - 1;
}

void ListTableModel::RemoveRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return;
    beginResetModel();
    for (const int row : rows) m_rows.erase(m_rows.begin() + row);
    m_plannedNames.RowsRemoved(m_rows, std::vector<std::size_t>(rows.begin(), rows.end()));
    endResetModel();
}

void ListTableModel::SetTicked(const std::vector<int>& rows, bool ticked) {
    if (m_locked || rows.empty()) return;
    for (const int row : rows) m_rows[static_cast<std::size_t>(row)].ticked = ticked;
    const tamsel::RenamedRows renamed =
        m_plannedNames.RowsChanged(m_rows, std::vector<std::size_t>(rows.begin(), rows.end()));
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    emit dataChanged(index(*first, kLine), index(*last, kLine), {Qt::CheckStateRole});
    FileNamesChanged(renamed);
}

void ListTableModel::SetUnavailableNames(tamsel::NameIsUnavailable unavailable) {
    m_plannedNames.SetUnavailable(m_rows, std::move(unavailable));
    FileNamesChanged(tamsel::RenamedRows(std::pair<std::size_t, std::size_t>(0, m_rows.size())));
}

void ListTableModel::SetStatus(std::size_t row, TableRow::Status status) {
    m_rows[row].status = status;
    m_rows[row].problem.clear();  // of an earlier run
    StatusChanged(row);
}

void ListTableModel::ApplyOutcome(std::size_t row, const tamsel::RowOutcome& outcome) {
    tamsel::ApplyOutcome(m_rows[row], outcome);
    StatusChanged(row);
}

void ListTableModel::StatusChanged(std::size_t row) {
    const QModelIndex cell = index(static_cast<int>(row), kStatus);
    emit dataChanged(cell, cell);
}

// A row's change of name or tick, or a row more, can change the numbers in
// the other rows' file names.
void ListTableModel::FileNamesChanged(const tamsel::RenamedRows& renamed) {
    if (!renamed) return;
    emit dataChanged(index(static_cast<int>(renamed->first), kFileName),
                     index(static_cast<int>(renamed->second), kFileName));
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const TableRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const bool problem = row.status == TableRow::Status::Failed || row.status == TableRow::Status::Unreadable;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
                case kLine: return row.line > 0 ? QVariant(static_cast<qulonglong>(row.line)) : QVariant();
                case kFamilyName: return Text(row.familyName);
                case kFirstName: return Text(row.firstName);
                case kFileName: return Text(m_plannedNames[static_cast<std::size_t>(index.row())]);
                case kStatus: return Text(tamsel::StatusText(row));
            }
            return {};
        case Qt::CheckStateRole:
            if (index.column() == kLine) return row.ticked ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::ToolTipRole:
            // The whole of the tool's text, of which the status shows the first line.
            if (index.column() == kStatus && problem) return Text(row.problem);
            return {};
    }
    return {};
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case kLine: return QStringLiteral("Ligne");
        case kFamilyName: return QStringLiteral("Nom");
        case kFirstName: return QStringLiteral("Prénom");
        case kFileName: return QStringLiteral("Fichier");
        case kStatus: return QStringLiteral("État");
    }
    return {};
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || m_locked) return flags;
    if (index.column() == kLine) flags |= Qt::ItemIsUserCheckable;
    if (index.column() == kFamilyName || index.column() == kFirstName) flags |= Qt::ItemIsEditable;
    return flags;
}

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || m_locked) return false;
    TableRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::CheckStateRole && index.column() == kLine) {
        row.ticked = value.value<Qt::CheckState>() == Qt::Checked;
    } else if (role == Qt::EditRole && (index.column() == kFamilyName || index.column() == kFirstName)) {
        tamsel::EditName(row, index.column() == kFamilyName, value.toString().toStdString());
    } else {
        return false;
    }
    const tamsel::RenamedRows renamed = m_plannedNames.RowsChanged(m_rows, {static_cast<std::size_t>(index.row())});
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    FileNamesChanged(renamed);
    return true;
}
