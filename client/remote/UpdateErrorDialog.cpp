/*
 * Shows a row change that the server refused and asks what to do about it. lines() turns the
 * ReconcileError into one display line per field, and the constructor builds the grid from those
 * lines. A typed correction passes from takeCorrection() through parseCorrection() into
 * m_corrected, a working copy of the new values. It reaches the caller's ReconcileError only in
 * accept(), and only when Correct is chosen, so leaving the dialog any other way keeps the error
 * as it was.
 */
#include "UpdateErrorDialog.h"

#include "DateTimeText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace xumexam {

namespace {

const QString kUnchanged = QStringLiteral("<Unchanged>");
const QString kNotFound = QStringLiteral("<Not found>");

// The value lists may be shorter than the field list; a missing entry reads as null.
QVariant valueAt(const QVector<QVariant> &values, int index)
{
    return index < values.size() ? values.at(index) : QVariant();
}

// Null is compared apart from the text because null and an empty string both display as nothing.
// Beyond that the displayed text decides, so the number 5 equals the text "5".
bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && updateerror::valueText(a) == updateerror::valueText(b);
}

// Asked both when cells are made editable and when typed text is parsed, so the two agree on which
// fields can be corrected.
bool isCorrectable(const FieldDef &field)
{
    return field.type != FieldType::AutoInc && field.type != FieldType::Blob;
}

} // namespace

namespace updateerror {

QString kindText(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Insert:
        return QStringLiteral("Inserted");
    case ChangeKind::Modify:
        return QStringLiteral("Modified");
    case ChangeKind::Delete:
        return QStringLiteral("Deleted");
    }
    return {};
}

QString valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // Milliseconds are shown only when there are any: 10:15:30 stays short, while 10:15:30.250
        // keeps its fraction. sameValue() relies on this text, so dropping the fraction would make
        // the two equal.
        return dateTime.toString(dateTime.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                        : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

// Builds the lines in field order. For a modification from A to B where the server now holds C,
// the line shows B as modified, C as conflicting and A as original. Had the server still held A,
// the conflicting text would be "<Unchanged>".
QVector<UpdateErrorLine> lines(const ReconcileError &error)
{
    const bool inserted = error.kind == ChangeKind::Insert;
    const bool deleted = error.kind == ChangeKind::Delete;
    const bool serverRowKnown = !error.conflictValues.isEmpty();
    // An insert has no server row to compare with; a modification or deletion without one found a
    // row that is gone.
    const bool serverRowGone = !inserted && !serverRowKnown;

    QVector<UpdateErrorLine> result;
    for (int i = 0; i < error.fields.size(); ++i) {
        const QVariant original = valueAt(error.originalValues, i);
        const QVariant modified = valueAt(error.newValues, i);
        UpdateErrorLine line;
        line.field = i;
        line.fieldName = error.fields.at(i).name;
        // The change flag sent with the error wins; comparing the values only fills in for fields
        // beyond the end of the flags. A deletion changes no field.
        line.changed =
            !deleted && (i < error.changed.size() ? error.changed.at(i) : !sameValue(modified, original));
        if (deleted)
            line.modifiedText.clear();
        else if (inserted || line.changed)
            line.modifiedText = valueText(modified);
        else
            line.modifiedText = kUnchanged;
        line.originalText = inserted ? QString() : valueText(original);
        if (serverRowKnown) {
            const QVariant conflict = valueAt(error.conflictValues, i);
            // An insert has no original, so the server's value is held against the inserted one.
            // Otherwise it is held against the original, which shows whether the server's row has
            // changed since it was read.
            line.conflicting = !sameValue(conflict, inserted ? modified : original);
            line.conflictingText = line.conflicting ? valueText(conflict) : kUnchanged;
        } else if (serverRowGone) {
            line.conflicting = true;
            line.conflictingText = kNotFound;
        }
        result.append(line);
    }
    return result;
}

// Converts typed text to the field's type and returns false when it does not fit. The value may
// have been written even then, so callers must use it only after true.
bool parseCorrection(const FieldDef &field, const QString &text, QVariant *value)
{
    // Text is taken as typed, spaces included, and cut to the field's width: with a width of 3,
    // "ABCD" becomes "ABC". Emptied text stays an empty string, while the other types below turn
    // blank input into null.
    if (field.isText()) {
        *value = field.hasWidth() ? text.left(field.width) : text;
        return true;
    }
    if (!isCorrectable(field))
        return false;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *value = QVariant();
        return true;
    }
    bool ok = false;
    switch (field.type) {
    case FieldType::Integer:
        *value = trimmed.toInt(&ok);
        break;
    case FieldType::SmallInt: {
        const int number = trimmed.toInt(&ok);
        // Parsed as an int first and then checked against 16 bits, so 40000 is refused and -32768
        // is accepted.
        ok = ok && number >= std::numeric_limits<qint16>::min() &&
             number <= std::numeric_limits<qint16>::max();
        *value = number;
        break;
    }
    case FieldType::Float:
        *value = trimmed.toDouble(&ok);
        break;
    case FieldType::DateTime: {
        const QDateTime dateTime = dateTimeFromText(trimmed);
        ok = dateTime.isValid();
        *value = dateTime;
        break;
    }
    default:
        break;
    }
    return ok;
}

} // namespace updateerror

// Keeps a reference to the error, which must therefore outlive the dialog.
UpdateErrorDialog::UpdateErrorDialog(ReconcileError &error, QWidget *parent)
    : QDialog(parent), m_error(error), m_lines(updateerror::lines(error)), m_corrected(error.newValues)
{
    // Padded with nulls to one entry per field, because takeCorrection() and accept() index it by
    // field number.
    m_corrected.resize(error.fields.size());
    setWindowTitle(QStringLiteral("Update Error"));

    auto *header = new QFormLayout;
    auto *kind = new QLabel(updateerror::kindText(error.kind));
    kind->setObjectName(QStringLiteral("updateType"));
    header->addRow(QStringLiteral("Update Type:"), kind);
    auto *message = new QLabel(error.message);
    message->setObjectName(QStringLiteral("errorMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header->addRow(QStringLiteral("Error Message:"), message);

    m_conflictingOnly = new QCheckBox(QStringLiteral("Show conflicting fields only"));
    m_changedOnly = new QCheckBox(QStringLiteral("Show changed fields only"));
    connect(m_conflictingOnly, &QCheckBox::toggled, this, &UpdateErrorDialog::applyFilters);
    connect(m_changedOnly, &QCheckBox::toggled, this, &UpdateErrorDialog::applyFilters);
    auto *filters = new QHBoxLayout;
    filters->addWidget(m_conflictingOnly);
    filters->addWidget(m_changedOnly);
    filters->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &UpdateErrorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &UpdateErrorDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(createGrid(), 1);
    layout->addLayout(filters);
    layout->addWidget(createActions());
    layout->addWidget(buttons);
    resize(640, 440);
}

QWidget *UpdateErrorDialog::createGrid()
{
    m_grid = new QTableWidget(int(m_lines.size()), 4, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Modified Value"),
                                       QStringLiteral("Conflicting Value"),
                                       QStringLiteral("Original Value")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < m_lines.size(); ++row) {
        const UpdateErrorLine &line = m_lines.at(row);
        const QString texts[] = {line.fieldName, line.modifiedText, line.conflictingText, line.originalText};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            // Cells start without the editable flag, which matches the initial choice of Skip;
            // updateEditability() adds it later.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(row, column, item);
        }
    }
    // Connected after the cells are filled, so that filling them is not taken for corrections.
    connect(m_grid, &QTableWidget::itemChanged, this, &UpdateErrorDialog::takeCorrection);
    return m_grid;
}

QWidget *UpdateErrorDialog::createActions()
{
    auto *group = new QGroupBox(QStringLiteral("Reconcile Action"));
    auto *grid = new QGridLayout(group);
    m_actions = new QButtonGroup(this);
    const std::pair<ReconcileAction, const char *> actions[] = {
        {ReconcileAction::Skip, "Skip"},     {ReconcileAction::Abort, "Abort"},
        {ReconcileAction::Merge, "Merge"},   {ReconcileAction::Correct, "Correct"},
        {ReconcileAction::Cancel, "Cancel"}, {ReconcileAction::Refresh, "Refresh"}};
    int index = 0;
    for (const auto &[action, label] : actions) {
        auto *button = new QRadioButton(QString::fromLatin1(label));
        // The action's own number is the button id, which lets selectedAction() cast the checked
        // id straight back.
        m_actions->addButton(button, int(action));
        // Fills two columns row by row: Correct, at index 3, lands in row 1, column 1.
        grid->addWidget(button, index / 2, index % 2);
        ++index;
    }
    // Some button must be checked from the start, as selectedAction() casts whatever id is
    // checked. This comes before the connection below, so updateEditability() first runs when the
    // choice changes.
    m_actions->button(int(ReconcileAction::Skip))->setChecked(true);
    connect(m_actions, &QButtonGroup::idToggled, this, &UpdateErrorDialog::updateEditability);
    return group;
}

// Closing the dialog without OK counts as Abort, whichever button was selected.
ReconcileAction UpdateErrorDialog::ask(ReconcileError &error, QWidget *parent)
{
    UpdateErrorDialog dialog(error, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedAction() : ReconcileAction::Abort;
}

ReconcileAction UpdateErrorDialog::selectedAction() const
{
    return ReconcileAction(m_actions->checkedId());
}

void UpdateErrorDialog::setSelectedAction(ReconcileAction action)
{
    // Checking the button emits idToggled just as a click does, so the cells' editability follows.
    m_actions->button(int(action))->setChecked(true);
}

int UpdateErrorDialog::gridRow(const QString &fieldName) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        if (m_lines.at(row).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return row;
    }
    // No field of that name; callers must test for -1 before using the row.
    return -1;
}

QStringList UpdateErrorDialog::visibleFieldNames() const
{
    QStringList names;
    for (int row = 0; row < m_lines.size(); ++row) {
        if (!m_grid->isRowHidden(row))
            names.append(m_lines.at(row).fieldName);
    }
    return names;
}

void UpdateErrorDialog::applyFilters()
{
    // Rows are hidden and not removed, so a grid row number remains the index of its line in
    // m_lines.
    for (int row = 0; row < m_lines.size(); ++row)
        m_grid->setRowHidden(
            row, !m_lines.at(row).isShown(m_conflictingOnly->isChecked(), m_changedOnly->isChecked()));
}

void UpdateErrorDialog::updateEditability()
{
    // A deleted row has no values to correct.
    const bool correcting =
        selectedAction() == ReconcileAction::Correct && m_error.kind != ChangeKind::Delete;
    const QSignalBlocker blocker(m_grid); // flag changes are no edits
    for (int row = 0; row < m_lines.size(); ++row) {
        QTableWidgetItem *item = m_grid->item(row, ModifiedColumn);
        const bool editable = correcting && isCorrectable(m_error.fields.at(m_lines.at(row).field));
        // Only the editable bit changes; the cell's other flags are kept.
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    }
}

void UpdateErrorDialog::takeCorrection(QTableWidgetItem *item)
{
    // Unaltered text is ignored, so closing an editor on "<Unchanged>" does not parse that marker
    // as a value.
    if (item->column() != ModifiedColumn || item->text() == m_lines.at(item->row()).modifiedText)
        return;
    const int field = m_lines.at(item->row()).field;
    QVariant value;
    // The setText() below would emit itemChanged and call this method again.
    const QSignalBlocker blocker(m_grid);
    if (updateerror::parseCorrection(m_error.fields.at(field), item->text(), &value)) {
        m_corrected[field] = value;
        m_lines[item->row()].modifiedText = updateerror::valueText(value);
    }
    // Shows the value as it will be sent, or puts back the last good text.
    item->setText(m_lines.at(item->row()).modifiedText);
}

void UpdateErrorDialog::accept()
{
    if (selectedAction() == ReconcileAction::Correct) {
        // Both lists are brought to one entry per field before they are indexed. The comparison
        // has to run before newValues is replaced, or no difference would be left to find. Flags
        // are only ever set here, so a field already marked as changed stays marked.
        m_error.changed.resize(m_error.fields.size());
        m_error.newValues.resize(m_error.fields.size());
        for (int i = 0; i < m_error.fields.size(); ++i) {
            if (!sameValue(m_corrected.at(i), m_error.newValues.at(i)))
                m_error.changed[i] = true;
        }
        m_error.newValues = m_corrected;
    }
    QDialog::accept();
}

} // namespace xumexam
