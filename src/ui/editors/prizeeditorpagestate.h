#pragma once

#include "ui/components/listpagestate.h"
#include "ui/editors/prizelistmodel.h"
#include "prizes/prizebook.h"
#include "shell/pricetext.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace ferovine {

class Evening;

// The prize editor's page: exposes a PrizeBook (the prizes, their rules and
// their writes) with the list of the list pages (ListPageState; its rule:
// marks alone, the current prize only by a tap on its row), the five form
// fields, the deletion question and the notices. The view only binds and
// forwards gestures.
class PrizeEditorPageState : public ferovine::ListPageState, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(PrizeListModel *prizes READ model CONSTANT)
    Q_PROPERTY(int prizeCount READ prizeCount NOTIFY shownChanged)
    // Index of the current prize's status in statusLabels.
    Q_PROPERTY(int statusIndex READ statusIndex NOTIFY currentPrizeChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    // The five form fields; writing them is the user typing.
    Q_PROPERTY(QString numberField READ numberField WRITE setNumberField NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameField READ nameField WRITE setNameField NOTIFY fieldsChanged)
    Q_PROPERTY(QString providerField READ providerField WRITE setProviderField NOTIFY fieldsChanged)
    Q_PROPERTY(QString priceField READ priceField WRITE setPriceField NOTIFY fieldsChanged)
    Q_PROPERTY(QString infoField READ infoField WRITE setInfoField NOTIFY fieldsChanged)
    // Shown next to the price field: its text does not read as a price (once
    // typed, or once "Sauvegarder" was refused for an empty one); "" otherwise.
    Q_PROPERTY(QString priceError READ priceError NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
    Q_PROPERTY(QVariantList statusColors READ statusColors CONSTANT)

public:
    // For QML: the evening of the engine's application; opens when complete.
    explicit PrizeEditorPageState(QObject *parent = nullptr);
    // For tests and tools: an explicit evening; call start().
    explicit PrizeEditorPageState(Evening &evening, QObject *parent = nullptr);
    ~PrizeEditorPageState() override;

    void classBegin() override;
    void componentComplete() override { start(); }

    // Opening: the prizes box and its prizes in key order.
    void start();
    // Leaving: closes every open box.
    Q_INVOKABLE void leave();

    bool initialized() const { return m_initialized; }
    PrizeListModel *model() { return &m_model; }
    int prizeCount() const { return int(book().prizes().size()); }
    int statusIndex() const;
    bool hasChanges() const { return m_changes; }
    QString numberField() const { return m_fields.number; }
    void setNumberField(const QString &text) { edit(m_fields.number, text); }
    QString nameField() const { return m_fields.name; }
    void setNameField(const QString &text) { edit(m_fields.name, text); }
    QString providerField() const { return m_fields.provider; }
    void setProviderField(const QString &text) { edit(m_fields.provider, text); }
    QString priceField() const { return m_fields.price; }
    void setPriceField(const QString &text) { edit(m_fields.price, text); }
    QString infoField() const { return m_fields.info; }
    void setInfoField(const QString &text) { edit(m_fields.info, text); }
    QString priceError() const;
    static QStringList statusLabels();
    static QVariantList statusColors();

    PrizeBook &book() const;
    const QList<PrizePtr> &prizeList() const { return book().prizes(); }
    const QList<PrizePtr> &shownPrizes() const { return m_list.shown(); }
    const QList<PrizePtr> &markedPrizes() const { return m_list.marked(); }
    PrizePtr current() const { return m_list.current(); }
    bool hasBox() const { return book().hasBox(); }

    // ---- list ----
    // The search again, on the field's text: name, supplier or remarks.
    Q_INVOKABLE void filterPrizes() { m_list.refilter(); }

    // ---- creation and form ----
    Q_INVOKABLE void addPrize();
    // The "État" dropdown: draft, pending, validated by index.
    Q_INVOKABLE void setStatus(int index);
    // "Sauvegarder": false, writing and taking nothing, when the price cannot
    // be read (priceError then says so) or the write failed (with a notice);
    // the form then keeps its fields and its changes.
    Q_INVOKABLE bool save();
    // "Ignorer": clears the changes flag, nothing else.
    Q_INVOKABLE void discard();

    // ---- deletion ----
    // "Supprimer le lot sélectionné".
    Q_INVOKABLE void requestDeleteCurrent();
    // "! Supprimer tous les lots !": nothing when there is no prize.
    Q_INVOKABLE void requestDeleteAll();
    // Deletes the prizes at once (the answer "Oui").
    void _handleDelete(const QList<PrizePtr> &prizes) { m_list.deleteRecords(prizes, false); }

signals:
    void initializedChanged();
    void currentPrizeChanged();
    void hasChangesChanged();
    void fieldsChanged();

protected:
    // No undo: a deletion of prizes is final.
    void undoDeletion(int) override {}
    void forgetDeletion(int) override {}

private:
    // The form of the current prize, loaded whenever a prize becomes current.
    void currentSet();
    bool removePrizes(const QList<PrizePtr> &prizes);
    void setChanges(bool changes);
    void edit(QString &field, const QString &text);
    void prizeEdited();

    Evening *m_evening = nullptr;
    bool m_started = false;
    bool m_left = false;
    bool m_initialized = false;
    PrizeListModel m_model;
    ListController<Prize> m_list;
    PrizeForm m_fields;
    bool m_changes = false;
    bool m_priceRefused = false;
};

} // namespace ferovine
