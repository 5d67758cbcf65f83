/*
 * Covers a refused row update from the record to the user's decision: the text lines built from a
 * ReconcileError, the parsing of typed corrections, and the dialog that uses both. One base
 * record, modifiedUser(), is altered by small helpers into the other kinds of refusal, so expected
 * values can be traced back to it. The dialog works on the caller's record and writes corrections
 * into it on accept, which is why the tests inspect the local error afterwards. The last test runs
 * the modal ask() and drives it from a callback queued beforehand.
 */
#include "UpdateErrorDialogScript.h"

#include <array>
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QTableWidget>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The order here fixes the index of each value in the records below: 0 userid, 1 username, 2
// email, 3 depno. The third member is the greatest text length, at which a typed correction is
// cut.
const QVector<FieldDef> kUserFields = {{QStringLiteral("userid"), FieldType::Text, 10},
                                       {QStringLiteral("username"), FieldType::Text, 100},
                                       {QStringLiteral("email"), FieldType::Text, 50},
                                       {QStringLiteral("depno"), FieldType::Text, 10}};

// A user row edited on the client (e-mail) while someone else renamed the user on the server.
ReconcileError modifiedUser()
{
    // The value vectors and the changed flags run parallel to fields. The client's edit (index 2)
    // and the server's edit (index 1) are on different fields on purpose, so that the conflict
    // filter and the change filter select different lines.
    ReconcileError error;
    error.kind = ChangeKind::Modify;
    error.message = QStringLiteral("the row was changed by another user");
    error.fields = kUserFields;
    error.originalValues = {"s01", "王小明", "a@example.edu", "D1"};
    error.newValues = {"s01", "王小明", "b@example.edu", "D1"};
    error.changed = {false, false, true, false};
    error.conflictValues = {"s01", "王大明", "a@example.edu", "D1"};
    return error;
}

// Takes the record by value, so the caller's copy stays as it was and calls can be nested.
ReconcileError withKind(ReconcileError error, ChangeKind kind)
{
    error.kind = kind;
    return error;
}

// An empty conflictValues means that the server sent no current row. For a modified row this gives
// "<Not found>" in each line, for an inserted one a blank.
ReconcileError withoutServerRow(ReconcileError error)
{
    error.conflictValues.clear();
    return error;
}

// An insert has no earlier state, so the original values are nulls, one per field to keep the
// vectors equally long. The department is left null and unflagged, which makes it the one field
// the change filter drops.
ReconcileError insertedUser()
{
    ReconcileError error = withoutServerRow(modifiedUser());
    error.kind = ChangeKind::Insert;
    error.originalValues = {QVariant(), QVariant(), QVariant(), QVariant()};
    error.changed = {true, true, true, false};
    error.newValues = {"s01", "王小明", "b@example.edu", QVariant()};
    return error;
}

using Texts = std::array<QString, 3>; // modified, conflicting and original value

// One refusal with the grid content expected from it: lines in field order, then the field names
// left by each filter when it is used alone.
struct LinesCase
{
    // Becomes part of the generated test name, so it may hold just letters, digits and
    // underscores, and must be unique in the suite.
    const char *name;
    ReconcileError error;
    QVector<Texts> lines;
    QStringList conflictingOnly;
    QStringList changedOnly;
};

class UpdateErrorLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

// Asks the lines themselves whether they pass the filters, so the rule is tested without building
// a dialog.
QStringList shownNames(const QVector<UpdateErrorLine> &lines, bool conflictingOnly, bool changedOnly)
{
    QStringList names;
    for (const UpdateErrorLine &line : lines) {
        if (line.isShown(conflictingOnly, changedOnly))
            names << line.fieldName;
    }
    return names;
}

TEST_P(UpdateErrorLinesTest, ShowsEachFieldAndFiltersByConflictAndChange)
{
    const LinesCase &c = GetParam();
    const QVector<UpdateErrorLine> lines = updateerror::lines(c.error);
    // Must stop the test on a mismatch, because the loop below uses the same index in lines,
    // c.lines and kUserFields.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].fieldName.toStdString());
        EXPECT_EQ(lines[i].fieldName, kUserFields[i].name);
        EXPECT_EQ(lines[i].modifiedText, c.lines[i][0]);
        EXPECT_EQ(lines[i].conflictingText, c.lines[i][1]);
        EXPECT_EQ(lines[i].originalText, c.lines[i][2]);
    }
    const QStringList all = {"userid", "username", "email", "depno"};
    EXPECT_EQ(shownNames(lines, false, false), all);
    EXPECT_EQ(shownNames(lines, true, false), c.conflictingOnly);
    EXPECT_EQ(shownNames(lines, false, true), c.changedOnly);
    // With both filters on, a line must pass both, so the expected names are the intersection. The
    // row gone from the server gives {"email"}; the row changed on the server gives nothing, as
    // {"username"} and {"email"} share no name.
    QStringList both;
    for (const QString &name : c.conflictingOnly) {
        if (c.changedOnly.contains(name))
            both << name;
    }
    EXPECT_EQ(shownNames(lines, true, true), both);
}

const QString U = QStringLiteral("<Unchanged>");
const QString N = QStringLiteral("<Not found>");

// A value equal to the original is shown as unchanged: in the first case the user name was not
// edited here, so its modified text is U, while the server's new name is a conflict. Without a
// server row all four fields count as conflicting. A delete has blank modified texts, and no field
// passes the change filter although the record still flags the e-mail as changed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UpdateErrorLinesTest,
    ::testing::Values(
        LinesCase{
            "ModifiedWhileChangedOnServer",
            modifiedUser(),
            {{U, U, "s01"}, {U, "王大明", "王小明"}, {"b@example.edu", U, "a@example.edu"}, {U, U, "D1"}},
            {"username"},
            {"email"}},
        LinesCase{"ModifiedRowGoneFromServer",
                  withoutServerRow(modifiedUser()),
                  {{U, N, "s01"}, {U, N, "王小明"}, {"b@example.edu", N, "a@example.edu"}, {U, N, "D1"}},
                  {"userid", "username", "email", "depno"},
                  {"email"}},
        LinesCase{"InsertedDuplicate",
                  insertedUser(),
                  {{"s01", "", ""}, {"王小明", "", ""}, {"b@example.edu", "", ""}, {"", "", ""}},
                  {},
                  {"userid", "username", "email"}},
        LinesCase{"DeletedWhileChangedOnServer",
                  withKind(modifiedUser(), ChangeKind::Delete),
                  {{"", U, "s01"}, {"", "王大明", "王小明"}, {"", U, "a@example.edu"}, {"", U, "D1"}},
                  {"username"},
                  {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateErrorTexts, KindsAndValues)
{
    EXPECT_EQ(updateerror::kindText(ChangeKind::Insert), "Inserted");
    EXPECT_EQ(updateerror::kindText(ChangeKind::Modify), "Modified");
    EXPECT_EQ(updateerror::kindText(ChangeKind::Delete), "Deleted");

    // A null gives an empty text whether or not it carries a type. The byte array needs its
    // explicit length of 4, since building it from the literal alone would stop at the embedded
    // zero byte. Milliseconds appear in the text when there are some, as in .250, and are left out
    // otherwise.
    const std::pair<QVariant, QString> values[] = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<int>()), ""},
        {42, "42"},
        {2.5, "2.5"},
        {QByteArray("BM\x00\x01", 4), "(BLOB)"},
        {QDateTime::fromString("2024-03-01T10:05:00", Qt::ISODate), "2024-03-01 10:05:00"},
        {QDateTime::fromString("2024-03-01T10:05:00.250", Qt::ISODateWithMs), "2024-03-01 10:05:00.250"},
    };
    for (const auto &[value, text] : values)
        EXPECT_EQ(updateerror::valueText(value), text) << text.toStdString();
}

TEST(UpdateErrorTexts, CorrectionsAreParsedByFieldType)
{
    // A correction typed into the grid for a field, whether it is accepted, and the value it must
    // then give.
    struct Case
    {
        FieldDef field;
        QString text;
        bool ok;
        QVariant value;
    };
    // An empty text becomes null for a number but stays an empty string for a text field. 40000 is
    // refused because a 16-bit integer ends at 32767, whereas overlong text is accepted and cut:
    // "abcdef" with length 3 gives "abc". Auto-increment and blob fields refuse any of the input
    // tried here, even a valid number such as "7".
    const Case cases[] = {
        {{"isimage", FieldType::Integer}, " 42 ", true, 42},
        {{"isimage", FieldType::Integer}, "4x", false, {}},
        {{"isimage", FieldType::Integer}, "", true, QVariant()},
        {{"examtime", FieldType::SmallInt}, "40000", false, {}},
        {{"examtime", FieldType::SmallInt}, "50", true, 50},
        {{"score", FieldType::Float}, "2.5", true, 2.5},
        {{"examdate", FieldType::DateTime},
         "2024-03-01 10:05:00",
         true,
         QDateTime::fromString("2024-03-01T10:05:00", Qt::ISODate)},
        {{"examdate", FieldType::DateTime},
         "2024/3/1 10:05",
         true,
         QDateTime::fromString("2024-03-01T10:05:00", Qt::ISODate)},
        {{"examdate", FieldType::DateTime}, "yesterday", false, {}},
        {{"userid", FieldType::Text, 3}, "abcdef", true, "abc"},
        {{"userid", FieldType::Text, 3}, "", true, ""},
        {{"id", FieldType::AutoInc}, "7", false, {}},
        {{"image", FieldType::Blob}, "x", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.field.name + " <- " + c.text).toStdString());
        QVariant value;
        ASSERT_EQ(updateerror::parseCorrection(c.field, c.text, &value), c.ok);
        if (c.ok) {
            // Nullness is compared on its own, so a null that should have been an empty text, or
            // the reverse, is reported plainly.
            EXPECT_EQ(value.isNull(), c.value.isNull());
            EXPECT_EQ(value, c.value);
        }
    }
}

// A label that is not found yields a text no expectation uses, so the test fails with a readable
// difference instead of dereferencing a null pointer.
QString labelText(const QDialog &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Needs an item in each column of the row, as the items are dereferenced without a check.
QStringList gridRowTexts(const QTableWidget &grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid.columnCount(); ++column)
        texts << grid.item(row, column)->text();
    return texts;
}

TEST(UpdateErrorDialogTest, ShowsTheRefusedRowAndFiltersTheGrid)
{
    ReconcileError error = modifiedUser();
    UpdateErrorDialog dialog(error);
    EXPECT_EQ(dialog.windowTitle(), "Update Error");
    EXPECT_EQ(labelText(dialog, "updateType"), "Modified");
    EXPECT_EQ(labelText(dialog, "errorMessage"), error.message);
    EXPECT_EQ(dialog.selectedAction(), ReconcileAction::Skip);

    const QTableWidget &grid = *dialog.fieldGrid();
    QStringList headers;
    for (int column = 0; column < grid.columnCount(); ++column)
        headers << grid.horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, QStringList({"Field Name", "Modified Value", "Conflicting Value", "Original Value"}));
    // While no filter is on, grid rows follow the field order, so row 1 is the user name and row 2
    // the e-mail.
    EXPECT_EQ(gridRowTexts(grid, 1), QStringList({"username", U, "王大明", "王小明"}));
    EXPECT_EQ(gridRowTexts(grid, 2), QStringList({"email", "b@example.edu", U, "a@example.edu"}));

    const QStringList all = {"userid", "username", "email", "depno"};
    EXPECT_EQ(dialog.visibleFieldNames(), all);
    // Each click toggles a box and builds on the state before it: conflicts alone, both filters,
    // changes alone, then none. The order matters, because the third step expects the change
    // filter to be still on.
    dialog.conflictingOnlyCheckBox()->click();
    EXPECT_EQ(dialog.visibleFieldNames(), QStringList({"username"}));
    dialog.changedOnlyCheckBox()->click();
    EXPECT_EQ(dialog.visibleFieldNames(), QStringList());
    dialog.conflictingOnlyCheckBox()->click();
    EXPECT_EQ(dialog.visibleFieldNames(), QStringList({"email"}));
    dialog.changedOnlyCheckBox()->click();
    EXPECT_EQ(dialog.visibleFieldNames(), all);
}

TEST(UpdateErrorDialogTest, CorrectLetsTheUserEditModifiedValues)
{
    // Two fields are wrapped around the four: an auto-increment key in front, which must stay
    // read-only, and an integer at the end, which must be checked. Everything in the middle moves
    // up by one index.
    QVector<FieldDef> fields = kUserFields;
    fields.prepend({QStringLiteral("id"), FieldType::AutoInc});
    fields.append({QStringLiteral("isimage"), FieldType::Integer});
    ReconcileError error = modifiedUser();
    error.fields = fields;
    // The three value vectors and the flags must grow in the same way as fields, or values would
    // be read under the wrong field.
    error.originalValues = QVector<QVariant>{7} + error.originalValues + QVector<QVariant>{0};
    error.newValues = QVector<QVariant>{7} + error.newValues + QVector<QVariant>{0};
    error.conflictValues = QVector<QVariant>{7} + error.conflictValues + QVector<QVariant>{0};
    error.changed = QVector<bool>{false} + error.changed + QVector<bool>{false};

    UpdateErrorDialog dialog(error);
    QTableWidget &grid = *dialog.fieldGrid();
    // Finds the cell by field name through gridRow(), so the check does not depend on where the
    // field stands in the grid. The flags are read anew at each call because choosing an action
    // changes them.
    const auto editable = [&](const char *field) {
        return bool(
            grid.item(dialog.gridRow(QLatin1String(field)), UpdateErrorDialog::ModifiedColumn)->flags() &
            Qt::ItemIsEditable);
    };
    EXPECT_FALSE(editable("username"));
    dialog.setSelectedAction(ReconcileAction::Correct);
    EXPECT_TRUE(editable("username"));
    EXPECT_TRUE(editable("isimage"));
    EXPECT_FALSE(editable("id"));

    // Sets the cell text as an edit would and returns what the cell holds afterwards. The dialog
    // reacts within setText(), so a cut or rejected text is visible at once.
    const auto type = [&](const char *field, const char *text) {
        QTableWidgetItem *item =
            grid.item(dialog.gridRow(QLatin1String(field)), UpdateErrorDialog::ModifiedColumn);
        item->setText(QString::fromUtf8(text));
        return item->text();
    };
    EXPECT_EQ(type("username", "王大明"), "王大明");
    // The typed text is cut to the field's length of 10. For the integer, "twelve" does not parse,
    // so the cell returns to U, its text before the edit, as new and original value are both 0.
    EXPECT_EQ(type("depno", "D2-overlong-text"), "D2-overlon");
    EXPECT_EQ(type("isimage", "twelve"), U) << "an invalid number puts the shown value back";
    EXPECT_EQ(type("isimage", "12"), "12");
    EXPECT_EQ(error.newValues[2], "王小明") << "corrections are taken only on OK";

    dialog.accept();
    // The accepted "12" arrives as a number, not as text. The flags of the user name, the
    // department and the integer are now set beside the e-mail's, which was set from the start.
    EXPECT_EQ(error.newValues, QVector<QVariant>({7, "s01", "王大明", "b@example.edu", "D2-overlon", 12}));
    EXPECT_EQ(error.changed, QVector<bool>({false, false, true, true, true, true}));
}

TEST(UpdateErrorDialogTest, CorrectionsAreDroppedUnlessCorrectIsChosen)
{
    ReconcileError error = modifiedUser();
    UpdateErrorDialog dialog(error);
    dialog.setSelectedAction(ReconcileAction::Correct);
    dialog.fieldGrid()
        ->item(dialog.gridRow("email"), UpdateErrorDialog::ModifiedColumn)
        ->setText("c@example.edu");
    // The typed e-mail is still in the grid at this point; the action selected at the time of
    // accept() decides whether it reaches the record.
    dialog.setSelectedAction(ReconcileAction::Merge);
    dialog.accept();
    EXPECT_EQ(error.newValues, modifiedUser().newValues);
}

TEST(UpdateErrorDialogTest, OkReturnsTheChosenActionAndCancelAborts)
{
    struct Case
    {
        ReconcileAction chosen;
        QDialogButtonBox::StandardButton button;
        ReconcileAction expected;
    };
    // Choosing the action Cancel and pressing OK returns Cancel, which is distinct from pressing
    // the Cancel button: that returns Abort and discards the choice, here Refresh.
    const Case cases[] = {
        {ReconcileAction::Skip, QDialogButtonBox::Ok, ReconcileAction::Skip},
        {ReconcileAction::Merge, QDialogButtonBox::Ok, ReconcileAction::Merge},
        {ReconcileAction::Cancel, QDialogButtonBox::Ok, ReconcileAction::Cancel},
        {ReconcileAction::Refresh, QDialogButtonBox::Ok, ReconcileAction::Refresh},
        {ReconcileAction::Correct, QDialogButtonBox::Ok, ReconcileAction::Correct},
        {ReconcileAction::Refresh, QDialogButtonBox::Cancel, ReconcileAction::Abort},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.chosen));
        ReconcileError error = modifiedUser();
        bool shown = false;
        // Must be queued before ask(), which blocks in its own event loop until a button is
        // pressed. The script captures by reference, which holds because c and shown outlive that
        // call.
        whenUpdateErrorDialogShows(
            [&](UpdateErrorDialog &dialog) {
                dialog.setSelectedAction(c.chosen);
                press(dialog, c.button);
            },
            &shown);
        EXPECT_EQ(UpdateErrorDialog::ask(error), c.expected);
        // Proves that the result came from a visible dialog and the pressed button, not from ask()
        // returning by itself.
        EXPECT_TRUE(shown);
    }
}

} // namespace
