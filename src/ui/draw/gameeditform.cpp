/*
 * Holds the text typed in the three fields until it is validated, while the type is read from and
 * written to the session directly. setSession() must come before open(), validateGameEdit() or
 * setCurrentType(), which use the session without testing it.
 */
#include "ui/draw/gameeditform.h"

#include "draw/drawsession.h"

namespace ferovine {

GameEditForm::GameEditForm(QObject *parent)
    : QObject(parent)
{
}

void GameEditForm::setSession(DrawSession *session)
{
    m_session = session;
    connect(session, &DrawSession::gameChanged, this, &GameEditForm::typeChanged);
}

void GameEditForm::setField(QString &field, const QString &text)
{
    if (text == field)
        return;
    field = text;
    emit fieldsChanged();
}

void GameEditForm::setEditNumberText(const QString &text)
{
    setField(m_number, text);
}

void GameEditForm::setEditPrizeText(const QString &text)
{
    setField(m_prize, text);
}

void GameEditForm::setEditCustomTypeText(const QString &text)
{
    setField(m_customType, text);
}

QString GameEditForm::currentType() const
{
    return m_session ? m_session->currentType() : QString();
}

void GameEditForm::setCurrentType(const QString &type)
{
    m_session->setCurrentType(type);
}

int GameEditForm::currentTypeIndex() const
{
    // -1 stands for no choice until a session is set.
    return m_session ? m_session->currentTypeIndex() : -1;
}

QStringList GameEditForm::gameTypes()
{
    return DrawSession::gameTypes();
}

void GameEditForm::open()
{
    m_number = QString::number(m_session->displayedGameNumber());
    // The typed text goes in and the text to show comes back. The prize is not touched, so it
    // reopens as it was left.
    m_customType = m_session->customTypeField(m_customType);
    emit fieldsChanged();
}

bool GameEditForm::validateGameEdit()
{
    // On a refusal the fields keep their text, so the user can correct it.
    if (!m_session->applyGameEdit(m_number, m_prize, m_customType))
        return false;
    m_number.clear();
    m_prize.clear();
    m_customType.clear();
    emit fieldsChanged();
    return true;
}

} // namespace ferovine
