#pragma once

#include <QAbstractTableModel>

#include "list/list_session.h"

// The list window's table over its session's rows, in the session's
// columns: the line with the row's tick, the names and the list's own
// columns (editable), the file name the row will get and its status. Edits and ticks go to the session, which tells the
// window what changed; the window hands that on to the model's Begin…, End… and Changed.
class ListTableModel : public QAbstractTableModel {
public:
    ListTableModel(tamsel::ListSession& session, QObject* parent);

    // The index of the first column of kind `kind`.
    int ColumnOf(tamsel::RowColumn kind) const { return static_cast<int>(m_session.ColumnOf(kind)); }

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginAppend(std::size_t first, std::size_t count);
    void EndAppend() { endInsertRows(); }
    void Changed(std::size_t first, std::size_t last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    tamsel::RowColumn KindOf(const QModelIndex& index) const;

    tamsel::ListSession& m_session;
};
