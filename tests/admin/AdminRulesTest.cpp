// The rules of the maintenance windows that need no database: the search
// code of the audit viewer, the supervisor password check and what a diet
// entry needs before it is saved.
#include "admin/AdminQueries.h"
#include "admin/AdminRules.h"
#include "suite/db/PasswordHash.h"

#include <gtest/gtest.h>

using namespace dietary::admin;

// All eight combinations are listed. A single filter gives 1, 2 or 4 and a pair gives 5, 6 or 7,
// while no filter and all three together both fall back to 1. Code 3 is not produced.
TEST(AuditSearchCode, EachCombinationOfFiltersHasItsCode)
{
    struct Case {
        bool hosp, id, user;
        int code;
    };
    const Case cases[] = {{true, false, false, 1}, {false, false, true, 2}, {false, true, false, 4},
                          {true, true, false, 5},  {true, false, true, 6},  {false, true, true, 7},
                          {false, false, false, 1}, {true, true, true, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(auditSearchCode(k.hosp, k.id, k.user), k.code) << k.hosp << k.id << k.user;
}

// A hash cannot be compared without regard to case, so the typed text has to be put into upper
// case before it is checked. The stored hashes are therefore made from upper-case text.
TEST(SupervisorPassword, CaseDoesNotMatterBlanksDoAndNothingIsComparedInTheClear)
{
    using suite::db::HashCost;
    using suite::db::hashPassword;
    const QString stored = hashPassword(QStringLiteral("SRMC-OPD"), HashCost::Minimal);
    const QString withBlank = hashPassword(QStringLiteral("MY PASS"), HashCost::Minimal);
    // Upper-casing has to cover letters beyond ASCII, so ñ becomes Ñ, but it must not reduce them
    // to a plain N.
    const QString spanish = hashPassword(QStringLiteral("CONTRASEÑA#1"), HashCost::Minimal);
    const QString emptyHash = hashPassword(QString(), HashCost::Minimal);
    struct Case {
        const char* what;
        // No value stands for a missing row or a Null, which differs from a column holding empty
        // text. Both refuse an empty entry; only a real hash of empty text accepts it.
        std::optional<QString> stored;
        QString typed;
        bool accepted;
    };
    const Case cases[] = {
        {"as stored", stored, QStringLiteral("SRMC-OPD"), true},
        {"other case", stored, QStringLiteral("srmc-Opd"), true},
        {"leading blank", stored, QStringLiteral(" srmc-opd"), false},
        {"trailing blank", stored, QStringLiteral("srmc-opd "), false},
        {"wrong", stored, QStringLiteral("srmc-op"), false},
        {"inner blank", withBlank, QStringLiteral("my pass"), true},
        {"inner blank dropped", withBlank, QStringLiteral("mypass"), false},
        {"N with tilde in lower case", spanish, QStringLiteral("contraseña#1"), true},
        {"plain N", spanish, QStringLiteral("contrasena#1"), false},
        {"no row or Null", std::nullopt, QStringLiteral("SRMC-OPD"), false},
        {"no row, empty entry", std::nullopt, QString(), false},
        {"empty column", QString(), QString(), false},
        {"clear text in the column", QStringLiteral("SRMC-OPD"), QStringLiteral("SRMC-OPD"), false},
        {"hash of empty text, empty entry", emptyHash, QString(), true},
        {"hash of empty text, a blank", emptyHash, QStringLiteral(" "), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(supervisorPasswordAccepted(k.stored, k.typed), k.accepted) << k.what;
}

// An empty result means the entry may be saved; otherwise the result is the message for the user.
// Fields left unset here, such as the description, cause no refusal.
TEST(IncompleteDietEntry, ADietNeedsItsTypeAndClass)
{
    struct Case {
        QString type;
        QString dietClass;
        QString refusal;
    };
    // Blanks count as empty. The type is checked before the class, so the third case, which lacks
    // both, gets only the message about the type.
    const Case cases[] = {
        {QStringLiteral("2"), QStringLiteral("T"), QString()},
        {QString(), QStringLiteral("T"), QStringLiteral("Please choose the diet type.")},
        {QStringLiteral("  "), QString(), QStringLiteral("Please choose the diet type.")},
        {QStringLiteral("2"), QStringLiteral(" "), QStringLiteral("Please choose the diet classification.")},
    };
    for (const Case& k : cases) {
        DietEntry entry;
        entry.name = QStringLiteral("SOFT");
        entry.dietTypeId = k.type;
        entry.dietClass = k.dietClass;
        EXPECT_EQ(incompleteDietEntry(entry), k.refusal) << k.type.toStdString() << "|" << k.dietClass.toStdString();
    }
}
