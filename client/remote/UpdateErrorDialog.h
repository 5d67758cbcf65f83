#pragma once

#include "ClientDataSet.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QTableWidget;
class QTableWidgetItem;

namespace xumexam {

// One grid line of the update-error dialog: a field of the refused row as the user sees it.
struct UpdateErrorLine
{
    int field = -1;
    QString fieldName;
    QString modifiedText;
    QString conflictingText;
    QString originalText;
    bool changed = false;     // the client changed this field
    bool conflicting = false; // the server's value is not the one the client started from

    bool isShown(bool conflictingOnly, bool changedOnly) const
    {
        return (!conflictingOnly || conflicting) && (!changedOnly || changed);
    }
};

namespace updateerror {

QString kindText(ChangeKind kind);
QString valueText(const QVariant &value);
QVector<UpdateErrorLine> lines(const ReconcileError &error);
// The value a typed correction stands for; false when the text does not fit the field's type.
bool parseCorrection(const FieldDef &field, const QString &text, QVariant *value);

} // namespace updateerror

// Shows one row the server refused and lets the user choose what happens to it. With Correct the
// "Modified Value" cells can be edited; on OK the corrections go into the error's new values.
class UpdateErrorDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column
    {
        FieldNameColumn,
        ModifiedColumn,
        ConflictingColumn,
        OriginalColumn
    };

    explicit UpdateErrorDialog(ReconcileError &error, QWidget *parent = nullptr);

    // Runs the dialog modally; Cancel or closing it means Abort.
    static ReconcileAction ask(ReconcileError &error, QWidget *parent = nullptr);

    ReconcileAction selectedAction() const;
    void setSelectedAction(ReconcileAction action);
    QCheckBox *conflictingOnlyCheckBox() const { return m_conflictingOnly; }
    QCheckBox *changedOnlyCheckBox() const { return m_changedOnly; }
    QTableWidget *fieldGrid() const { return m_grid; }
    // Grid row of a field, -1 when the row has no such field.
    int gridRow(const QString &fieldName) const;
    QStringList visibleFieldNames() const;

    void accept() override;

private:
    QWidget *createGrid();
    QWidget *createActions();
    void applyFilters();
    void updateEditability();
    void takeCorrection(QTableWidgetItem *item);

    ReconcileError &m_error;
    QVector<UpdateErrorLine> m_lines;
    QVector<QVariant> m_corrected;
    QTableWidget *m_grid = nullptr;
    QCheckBox *m_conflictingOnly = nullptr;
    QCheckBox *m_changedOnly = nullptr;
    QButtonGroup *m_actions = nullptr;
};

} // namespace xumexam
