#pragma once

#include <QAbstractListModel>
#include "ui/app/palette.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace ferovine {

// The 90 cells of the draw board, number i at row i - 1. A cell is drawn (it
// shows the drawn colour on its back face) and turned (it rests on its back
// face); the page changes one cell at a time, so only that row is redrawn.
class LotoBoardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The board belongs to the draw page.")

public:
    static constexpr int Size = 90;
    static inline const QColor UndrawnColor = QColor::fromRgba(palette::undrawnNumber);

    enum Role { NumberRole = Qt::UserRole + 1, DrawnRole, TurnedRole, CellColorRole };

    explicit LotoBoardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isDrawn(int cell) const { return m_drawn[std::size_t(cell)]; }
    bool isTurned(int cell) const { return m_turned[std::size_t(cell)]; }
    QColor cellColor(int cell) const { return isDrawn(cell) ? m_drawnColor : UndrawnColor; }

    void setDrawnColor(const QColor &color);
    void setCell(int cell, bool drawn, bool turned);
    // Every cell at once: nothing drawn, and turned or not.
    void clear(bool keepTurned);

private:
    std::array<bool, Size> m_drawn{};
    std::array<bool, Size> m_turned{};
    QColor m_drawnColor;
};

} // namespace ferovine
