/*
 * Checks how query rows become the text of a grid, on each test backend. TypedRows reads a query
 * once with a kind for each column, and that kind decides how the value is written out.
 * ListRowsModel then shares those rows and shows them to the right of its own leading columns. A
 * model can be cleared to blank rows first and bound to new rows later, each binding replacing the
 * one before.
 */
#include "core/CoreFixture.h"

#include "core/ListRowsModel.h"
#include "core/TypedRows.h"
#include "suite/db/Connection.h"

using dietary::ListRowsModel;
using dietary::TypedRows;

namespace {

class TypedRowsTest : public CoreFixture {};

TEST_P(TypedRowsTest, ListRowsShowEachKindOfColumnAsTheGridDoes)
{
    using K = TypedRows::Kind;
    struct Case {
        K kind;
        QVariant value;
        QString shown;
    };
    // A typed null is not the same value as the empty string that is also tried for a date, though
    // both are shown as no text.
    const QVariant null(QMetaType(QMetaType::QString));
    const QList<Case> cases{
        {K::Text, QStringLiteral("NUÑEZ ,ANA"), QStringLiteral("NUÑEZ ,ANA")},
        {K::Text, null, QString()},
        {K::Date, QStringLiteral("2026-03-04 13:05:00"), QStringLiteral("03/04/2026 1:05:00 PM")},
        {K::Date, QStringLiteral("2026-03-04"), QStringLiteral("03/04/2026")},
        {K::Date, QStringLiteral("SOON"), QStringLiteral("SOON")}, // text that is no date, as it is
        {K::Date, QString(""), QString()},
        {K::Date, null, QString()},
        {K::Money, 12.5, QStringLiteral("12.50")},
        {K::Money, null, QString()},
        {K::Number, 0.25, QStringLiteral("0.25")},
        {K::Whole, qlonglong(4200000001), QStringLiteral("4200000001")},
    };
    QStringList columns;
    QVariantList values;
    QList<K> kinds;
    for (const Case& k : cases) {
        // Every case becomes one column of a single SELECT, so the statement reads ? AS c0, ? AS
        // c1 and so on. Values and kinds are added in the same order, because they are matched by
        // position.
        columns << QStringLiteral("? AS c%1").arg(columns.size());
        values << k.value;
        kinds << k.kind;
    }
    const auto rows = TypedRows::read(c(), QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), values, kinds);
    ASSERT_EQ(rows.recordCount(), 1);
    ASSERT_EQ(rows.fieldCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rows.text(0, i), cases[i].shown) << i;
    // Asking one past the last row or the last column gives empty text instead of failing.
    EXPECT_EQ(rows.text(1, 0), QString());
    EXPECT_EQ(rows.text(0, int(cases.size())), QString());
}

// A grid over the rows: its leading columns stay empty, blank rows stand in
// for an empty list, and a cell's text is the row's.
TEST_P(TypedRowsTest, AGridModelShowsTheRowsAfterItsLeadingColumns)
{
    // One leading column plus two headings makes three columns. Section 0 has no heading, Code is
    // section 1 and Name is section 2.
    ListRowsModel model(1);
    const QStringList headings{QStringLiteral("Code"), QStringLiteral("Name")};
    model.clear(headings, 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
    EXPECT_FALSE(model.index(0, 1).data().isValid());

    // The rows are held by a shared pointer, so the model and this test can read the same ones
    // without a copy.
    const auto rows = std::make_shared<TypedRows>(TypedRows::read(
        c(), QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbcoDiet ORDER BY DietID"), {}, {TypedRows::Kind::Text, TypedRows::Kind::Text}));
    ASSERT_GT(rows->recordCount(), 0);
    model.bind(rows, headings);
    // The alignments are counted from the first heading and not from the leading column: the
    // second entry belongs to section 2.
    model.setHeadingAlignments({Qt::AlignLeft, Qt::AlignHCenter});
    EXPECT_EQ(model.rowCount(), rows->recordCount());
    EXPECT_FALSE(model.index(0, 0).data().isValid());
    // Grid column 2 is the row's column 1, shifted by the one leading column.
    EXPECT_EQ(model.index(0, 2).data().toString(), rows->text(0, 1));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter));

    // An empty list of its columns leaves one blank row.
    const auto none = std::make_shared<TypedRows>(headings);
    // Built from column names alone, the rows are empty but still know their columns.
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(none->columnNames(), headings);
    model.bind(none, headings);
    // There are no records, yet the grid keeps one row, so a row count of 1 does not prove that
    // there is data.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.text(0, 0), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, TypedRowsTest, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);

} // namespace
