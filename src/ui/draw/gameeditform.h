#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

class DrawSession;

// "Édition de la partie" on the draw page: its three fields, which keep what
// was typed between two openings, and the type chosen in its dropdown (in
// effect at once). "Valider" changes the header and the type for the rest of
// the game; the game record is not written.
class GameEditForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LotoPageState")

    Q_PROPERTY(QString editNumberText READ editNumberText WRITE setEditNumberText NOTIFY fieldsChanged)
    Q_PROPERTY(QString editPrizeText READ editPrizeText WRITE setEditPrizeText NOTIFY fieldsChanged)
    Q_PROPERTY(QString editCustomTypeText READ editCustomTypeText WRITE setEditCustomTypeText NOTIFY fieldsChanged)
    Q_PROPERTY(QString currentType READ currentType WRITE setCurrentType NOTIFY typeChanged)
    Q_PROPERTY(int currentTypeIndex READ currentTypeIndex NOTIFY typeChanged)
    Q_PROPERTY(QStringList gameTypes READ gameTypes CONSTANT)

public:
    explicit GameEditForm(QObject *parent = nullptr);

    // The session whose game is edited; its changes of game are followed.
    void setSession(DrawSession *session);

    QString editNumberText() const { return m_number; }
    QString editPrizeText() const { return m_prize; }
    QString editCustomTypeText() const { return m_customType; }
    void setEditNumberText(const QString &text);
    void setEditPrizeText(const QString &text);
    void setEditCustomTypeText(const QString &text);
    QString currentType() const;
    // The dropdown's choice: takes effect at once, also if the dialog is cancelled.
    void setCurrentType(const QString &type);
    int currentTypeIndex() const;
    static QStringList gameTypes();

    // "Editer les infos de la partie": the number field shows the displayed
    // number, a custom type its text.
    Q_INVOKABLE void open();
    // "Valider": false (the dialog stays open) when the number is not an
    // integer; otherwise the fields are emptied.
    Q_INVOKABLE bool validateGameEdit();

signals:
    void fieldsChanged();
    void typeChanged();

private:
    void setField(QString &field, const QString &text);

    DrawSession *m_session = nullptr;
    QString m_number;
    QString m_prize;
    QString m_customType;
};

} // namespace ferovine
