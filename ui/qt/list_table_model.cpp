/*
 * Answers Qt's questions about the table straight from the session and holds no copy of a cell, so
 * a row or column number means the same in both. Reads pass through data and headerData; setData
 * hands edits and ticks to the session and emits nothing itself, the signal coming later through
 * Changed. As there is no copy, a change in the number of rows has to stand between the matching
 * Begin and End calls. While the session runs, cells can be neither edited nor ticked.
 */
#include "ui/qt/list_table_model.h"

using tamsel::RowColumn;

RowColumn ListTableModel::KindOf(const QModelIndex& index) const {
    return m_session.columns()[static_cast<std::size_t>(index.column())].kind;
}

ListTableModel::ListTableModel(tamsel::ListSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session) {}

void ListTableModel::BeginAppend(std::size_t first, std::size_t count) {
    // Qt takes the last row as included: 3 rows added from row 5 are announced as 5 to 7. `count`
    // must be at least 1, or the last row would come before the first.
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + count) - 1);
}

void ListTableModel::Changed(std::size_t first, std::size_t last) {
    // `last` is included too, and the signal covers the whole width of the rows.
    emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), columnCount() - 1));
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no rows under them.
    return parent.isValid() ? 0 : static_cast<int>(m_session.rows().size());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_session.columns().size());
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(m_session.CellText(row, static_cast<std::size_t>(index.column())));
        case Qt::CheckStateRole:
            if (KindOf(index) == RowColumn::Line) return m_session.rows()[row].ticked ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::ToolTipRole: {
            // The whole of what went wrong, of which the status shows the first line.
            if (KindOf(index) != RowColumn::Status) return {};
            const std::string report = m_session.ProblemReport(row);
            return report.empty() ? QVariant() : QVariant(QString::fromStdString(report));
        }
    }
    return {};
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromStdString(m_session.columns()[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || m_session.running()) return flags;
    if (KindOf(index) == RowColumn::Line) flags |= Qt::ItemIsUserCheckable;
    if (m_session.columns()[static_cast<std::size_t>(index.column())].editable) flags |= Qt::ItemIsEditable;
    return flags;
}

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Flags are asked when an editor opens, not when it hands its text over: an edit that ends
    // after a run has begun is refused here.
    if (!index.isValid() || m_session.running()) return false;
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (role == Qt::CheckStateRole && KindOf(index) == RowColumn::Line) {
        m_session.SetTicked({row}, value.value<Qt::CheckState>() == Qt::Checked);
    } else if (role == Qt::EditRole && m_session.columns()[column].editable) {
        m_session.EditCell(row, column, value.toString().toStdString());
    } else {
        return false;
    }
    return true;
}
