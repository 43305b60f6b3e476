/*
 * Presents the board as a flat list of Size cells, each with a drawn and a turned flag held in two
 * parallel arrays. setCell() and clear() change the flags and announce the roles concerned, and
 * data() computes its answers from them on demand.
 */
#include "ui/draw/lotoboardmodel.h"

#include "ui/app/palette.h"

namespace ferovine {

LotoBoardModel::LotoBoardModel(QObject *parent)
    : QAbstractListModel(parent), m_drawnColor(QColor::fromRgba(palette::defaultDrawnNumbers))
{
}

int LotoBoardModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : Size;
}

QVariant LotoBoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Size)
        return {};
    const int cell = index.row();
    switch (role) {
    case NumberRole:
        // Cells count from 0 and numbers from 1: cell 0 shows 1.
        return cell + 1;
    case DrawnRole:
        return isDrawn(cell);
    case TurnedRole:
        return isTurned(cell);
    case CellColorRole:
        return cellColor(cell);
    default:
        return {};
    }
}

QHash<int, QByteArray> LotoBoardModel::roleNames() const
{
    return {{NumberRole, "number"},
            {DrawnRole, "drawn"},
            {TurnedRole, "turned"},
            {CellColorRole, "cellColor"}};
}

void LotoBoardModel::setDrawnColor(const QColor &color)
{
    if (color == m_drawnColor)
        return;
    m_drawnColor = color;
    // Only the colour role is named, so the views need not read the flags again.
    emit dataChanged(index(0), index(Size - 1), {CellColorRole});
}

void LotoBoardModel::setCell(int cell, bool drawn, bool turned)
{
    if (cell < 0 || cell >= Size)
        return;
    const auto i = std::size_t(cell);
    // Setting a cell to the state it already has sends no signal.
    if (m_drawn[i] == drawn && m_turned[i] == turned)
        return;
    m_drawn[i] = drawn;
    m_turned[i] = turned;
    emit dataChanged(index(cell), index(cell), {DrawnRole, TurnedRole, CellColorRole});
}

void LotoBoardModel::clear(bool keepTurned)
{
    m_drawn.fill(false);
    // With keepTurned, the drawn marks go but the turned cells stay as they are.
    if (!keepTurned)
        m_turned.fill(false);
    emit dataChanged(index(0), index(Size - 1), {DrawnRole, TurnedRole, CellColorRole});
}

} // namespace ferovine
