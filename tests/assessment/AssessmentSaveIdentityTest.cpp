// An assessment cut off as it commits: the next session finds it by its
// identity, and a second Save never records it twice.
#include "AssessmentFixture.h"

#include "core/SaveIdentity.h"
#include "suite/db/DbError.h"

using suite::db::DbError;

namespace assessment_tests {

class AssessmentSaveIdentity : public AssessmentTest {};

TEST_P(AssessmentSaveIdentity, AnAssessmentCutOffAtCommitIsFoundByItsIdentityAndNeverSavedTwice)
{
    charges::assessment::Assessment a = threeLines();
    // Set once, before the first save. Both saves pass this same object, and the shared token is
    // what lets the second be recognised as a repeat.
    a.saveToken = dietary::newSaveToken();
    // The commit takes effect in the database, but the caller gets an error, so the exception
    // alone can't tell whether the assessment was stored.
    c().loseConnectionAfterNextCommit();
    try {
        charges::assessment::save(c(), a, audit());
        FAIL() << "the commit should be reported as lost";
    } catch (const DbError& e) {
        EXPECT_TRUE(dietary::outcomeUnknown(e)) << e.description().toStdString();
    }
    // Asks by token alone, as the failed save returned no number. The answer supplies the
    // reference DT57.
    const dietary::SaveLookUp found = dietary::lookUpSave(c(), a.saveToken);
    EXPECT_EQ(found.outcome, dietary::SaveOutcome::Landed);
    EXPECT_EQ(found.reference, QStringLiteral("DT57"));
    try {
        charges::assessment::save(c(), a, audit());
        FAIL() << "a second save of the same identity should be refused";
    } catch (const dietary::AlreadySaved& earlier) {
        EXPECT_EQ(earlier.reference, QStringLiteral("DT57"));
    }
    // Two rows, counter 58 and one audit line are the traces of a single save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment")), 2);
    EXPECT_EQ(counter(), 58);
    EXPECT_EQ(auditRemarks().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, AssessmentSaveIdentity, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace assessment_tests
