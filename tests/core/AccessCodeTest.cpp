/*
 * Checks the access code from its scrambling up to the dialog that asks for it. The first tests
 * call CryptText directly and pin its output, its round trip and the settings it takes from the
 * environment. The dialog tests store a hash of the scrambled code, then type into the window
 * through queued modal handlers and read the outcome from the dialog's public fields. A code typed
 * there matches only if it is scrambled with the same settings as the stored one, so a test that
 * changes those settings has to restore them. The last tests use the demo data's own code and
 * count the hash checks behind a refusal.
 */
#include "CoreFixture.h"

#include "core/CryptText.h"
#include "app/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "suite/db/PasswordHash.h"

#include <QFrame>
#include <QSet>
#include <QTest>
#include "core/procedures/CoreProcedures.h"

using namespace dietary;
using modGlobals::CryptText;

namespace {

// Thirteen letters, so the fourteenth character of a text is back at the first letter, N (78).
const QString kKey = QStringLiteral("NUTROVAHALVEX");

TEST(AccessCodeScrambler, RoundTripIsExactForEveryPrintableCharacter)
{
    QString ascii, latin1;
    for (int c = 32; c < 127; ++c)
        ascii += QChar(c);
    for (int c = 160; c < 256; ++c)
        latin1 += QChar(c);
    struct Setting {
        int start, modulus;
    };
    // The settings cover both ends of the start value, 0 and 255, and moduli below 256. The
    // smaller moduli still suit this text, as its highest character is 126.
    for (const Setting s : {Setting{0x4B, 256}, Setting{0, 256}, Setting{255, 256}, Setting{0x4B, 192}, Setting{200, 211}}) {
        // Each pass rotates the 95 characters by seven more, so a character meets other key
        // letters and other neighbours. At n = 7 the text begins with character 39.
        for (int n = 0; n <= ascii.size(); n += 7) {
            const QString text = ascii.mid(n) + ascii.left(n);
            const QString scrambled = CryptText(QStringLiteral("E"), kKey, text, s.start, s.modulus);
            // Two digits for the start value, then two for each character.
            EXPECT_EQ(scrambled.size(), 2 + 2 * text.size());
            EXPECT_EQ(CryptText(QStringLiteral("D"), kKey, scrambled, s.start, s.modulus), text)
                << s.start << "/" << s.modulus;
        }
    }
    // Latin-1 text is tried with 256 only, because a smaller modulus folds characters together:
    // under 192, characters 245 and 53 would give the same value.
    const QString scrambled = CryptText(QStringLiteral("E"), kKey, latin1, 0x4B, 256);
    EXPECT_EQ(CryptText(QStringLiteral("D"), kKey, scrambled, 0x4B, 256), latin1);
}

// Exact strings are compared because stored codes depend on them. The padding differs by place: a
// small start value gets a zero, as in "0A", while a small character value gets a blank, as in "
// E".
TEST(AccessCodeScrambler, OutputFollowsTheStartValueKeyAndHexRules)
{
    // "A": (65 + 0x4B) mod 256 = 140, XOR 'N' (78) = 194 -> "C2".
    EXPECT_EQ(CryptText(QStringLiteral("E"), kKey, QStringLiteral("A"), 0x4B, 256), QStringLiteral("4BC2"));
    // An empty code is the start value alone, two digits.
    EXPECT_EQ(CryptText(QStringLiteral("E"), kKey, QString(), 0x0A, 256), QStringLiteral("0A"));
    // A value below 16 gets a leading blank: 245 + 75 = 320 -> 64, XOR 78 = 14.
    EXPECT_EQ(CryptText(QStringLiteral("E"), kKey, QString(QChar(245)), 0x4B, 256), QStringLiteral("4B E"));
    // The 14th character uses the first key letter again.
    const QString fourteen(14, QLatin1Char('A'));
    const QString out = CryptText(QStringLiteral("E"), kKey, fourteen, 0x4B, 256);
    // Two digits for the start value and 14 x 2 for the characters make 30.
    EXPECT_EQ(out.size(), 30);
    EXPECT_EQ(CryptText(QStringLiteral("D"), kKey, out, 0x4B, 256), fourteen);
    // A mode other than "E" or "D" gives an empty string, not the text unchanged.
    EXPECT_EQ(CryptText(QStringLiteral("X"), kKey, QStringLiteral("A"), 0x4B, 256), QString());
}

TEST(AccessCodeScrambler, EveryCharacterCountsSoDifferentCodesNeverMatch)
{
    // For "4321" the first character gives (52 + 75) XOR 78 = 49, hex 31. That 49 takes the place
    // of the start value for the next one: (51 + 49) XOR 85 = 49, hex 31 again. An early character
    // thus affects the ones after it.
    const auto E = [](const QString& text) { return CryptText(QStringLiteral("E"), kKey, text, 0x4B, 256); };
    // Latin-1 codes scramble as the suite stored them: the demo's code too.
    EXPECT_EQ(E(QStringLiteral("4321")), QStringLiteral("4B3131373A"));
    // Letters beyond Latin-1 are no "?": codes differing only there differ.
    const QStringList codes{QStringLiteral("Ωμέγα1"), QStringLiteral("Ωμέγα2"), QStringLiteral("?????1"),
                            QStringLiteral("Жук"), QStringLiteral("Ѫук"), QStringLiteral("Äĩ"), QStringLiteral("Ä©"),
                            QString::fromUtf8("\xF0\x9F\x94\x91" "1"), QStringLiteral("Peña"), QString(QChar(0)) + "A"};
    // Equal results fall together in the set, so its size drops below the number of codes as soon
    // as two of them match.
    QSet<QString> scrambled;
    for (const QString& code : codes) {
        const QString out = E(code);
        scrambled.insert(out);
        EXPECT_EQ(CryptText(QStringLiteral("D"), kKey, out, 0x4B, 256), code) << code.toStdString();
    }
    EXPECT_EQ(scrambled.size(), codes.size());
}

// The environment belongs to the whole process and the settings are read from it at each call. The
// demo values are compared first, while the variables are expected to be unset.
TEST(AccessCodeScrambler, KeyStartAndModulusComeFromTheInstallation)
{
    const auto demo = modGlobals::demoScramblerSettings();
    EXPECT_EQ(modGlobals::scramblerSettings().key, demo.key);
    qputenv("DIETARY_ACCESS_KEY", "QWERTYUIOPASD");
    qputenv("DIETARY_ACCESS_START", "0x21");
    qputenv("DIETARY_ACCESS_MODULUS", "250");
    auto s = modGlobals::scramblerSettings();
    EXPECT_EQ(s.key, QStringLiteral("QWERTYUIOPASD"));
    EXPECT_EQ(s.start, 0x21);
    EXPECT_EQ(s.modulus, 250);
    // No start value is passed, so CryptText takes it from the installation's settings: 0x21
    // appears as the leading "21".
    EXPECT_TRUE(CryptText(QStringLiteral("E"), s.key, QStringLiteral("1234")).startsWith(QStringLiteral("21")));
    // Values that cannot be the suite's are not used.
    qputenv("DIETARY_ACCESS_KEY", "short");
    // Each refused value falls back to the demo's on its own. The key is too short and 300 is
    // above 256, the largest modulus used here.
    qputenv("DIETARY_ACCESS_MODULUS", "300");
    s = modGlobals::scramblerSettings();
    EXPECT_EQ(s.key, demo.key);
    EXPECT_EQ(s.modulus, demo.modulus);
    // Left set, these would change the scrambling in later tests of the same process.
    qunsetenv("DIETARY_ACCESS_KEY");
    qunsetenv("DIETARY_ACCESS_START");
    qunsetenv("DIETARY_ACCESS_MODULUS");
}

// The dialog against the database: the chief dietitian holds an access code.
class AccessCodeDialog : public CoreFixture {
protected:
    // The base set-up comes first, since signing in and the update need its database.
    void SetUp() override
    {
        CoreFixture::SetUp();
        signIn();
        const auto s = modGlobals::scramblerSettings();
        // What is stored is the hash of the scrambled code, not of the code as typed, so the
        // dialog has to scramble its entry before checking it.
        const QString stored = suite::db::hashPassword(CryptText(QStringLiteral("E"), s.key, QStringLiteral("4321")),
                                                               suite::db::HashCost::Minimal);
        c().execute(QStringLiteral("UPDATE PASSWORD..tbpassworddepartment SET AccessCode = ? WHERE EmployeeID = ? AND DeptCode = '12'"),
                    {stored, chief});
    }

    // The returned handler runs later, inside showModal, so it keeps copies of its arguments. With
    // pressEscape it closes a dialog that refused the entry; without it the caller can look at the
    // dialog still open.
    static std::function<int(QDialog*)> type(const QString& user, const QString& code, bool pressEscape = false)
    {
        return [user, code, pressEscape](QDialog* d) {
            // The cast is unchecked, so this handler may be queued only for the validation dialog.
            auto* form = static_cast<frmTransaction_UserValidation*>(d);
            QTest::keyClicks(form->txtUserID, user);
            QTest::keyClick(form->txtUserID, Qt::Key_Return);
            QTest::keyClicks(form->txtAccessCode, code);
            QTest::keyClick(form->txtAccessCode, Qt::Key_Return);
            if (pressEscape && d->result() != QDialog::Accepted)
                QTest::keyClick(form->txtAccessCode, Qt::Key_Escape);
            return d->result();
        };
    }

    const QString chief = QStringLiteral("DIET03");
};

TEST_P(AccessCodeDialog, RightCodeVerifiesWrongCodeStaysOpenEscAlwaysReportsNo)
{
    frmTransaction_UserValidation dialog;
    // The blanks around the user code are dropped: "  DIET03 " is reported as DIET03.
    dialogs.modalHandlers << type(QStringLiteral("  ") + chief + QStringLiteral(" "), QStringLiteral("4321"));
    dialog.showModal();
    EXPECT_TRUE(dialog.blnUserVerifies);
    EXPECT_EQ(dialog.strUserCode_Transaction, chief);
    EXPECT_EQ(dialog.strUserName_Transaction, QStringLiteral("PEÑA, JOSÉ IBAÑEZ"));

    // Wrong code: no message, the entries stay as typed; then Esc.
    bool stayedOpen = false;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* form = static_cast<frmTransaction_UserValidation*>(d);
        // The typing handler is called directly and without Esc, so the entries can be read before
        // the dialog closes.
        type(chief, QStringLiteral("9999"))(d);
        stayedOpen = d->result() != QDialog::Accepted && form->txtAccessCode->text() == QStringLiteral("9999")
                     && form->txtUserID->text() == chief;
        QTest::keyClick(form->txtAccessCode, Qt::Key_Escape);
        return d->result();
    };
    dialog.showModal();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The same dialog object was accepted just before, so these checks also show that a new
    // showing clears the earlier result and user code.
    EXPECT_FALSE(dialog.blnUserVerifies);
    EXPECT_EQ(dialog.strUserCode_Transaction, QString());

    // Someone without an access code, or of another department.
    for (const QString& user : {QStringLiteral("DIET01"), QStringLiteral("NUR101"), QString()}) {
        // Esc is asked for because a refused code leaves the dialog open.
        dialogs.modalHandlers << type(user, QStringLiteral("4321"), true);
        dialog.showModal();
        EXPECT_FALSE(dialog.blnUserVerifies) << user.toStdString();
    }
}

TEST_P(AccessCodeDialog, ACodeOfNonLatinLettersVerifiesOnlyAsTyped)
{
    const auto s = modGlobals::scramblerSettings();
    const QString code = QStringLiteral("Ωμέγα7");
    // This replaces the code stored by SetUp. The row must already exist, as an UPDATE that
    // matches nothing adds none.
    c().execute(QStringLiteral("UPDATE PASSWORD..tbpassworddepartment SET AccessCode = ? WHERE EmployeeID = ? AND DeptCode = '12'"),
                {suite::db::hashPassword(CryptText(QStringLiteral("E"), s.key, code), suite::db::HashCost::Minimal), chief});
    frmTransaction_UserValidation dialog;
    // The first entry has a "?" for each Greek letter and would match if those letters were lost
    // on the way; the second differs only in its last digit. The right code comes last, after two
    // refusals on the same dialog.
    for (const QString& typed : {QStringLiteral("?????7"), QStringLiteral("Ωμέγα8"), code}) {
        dialogs.modalHandlers << [&](QDialog* d) {
            auto* form = static_cast<frmTransaction_UserValidation*>(d);
            QTest::keyClicks(form->txtUserID, chief);
            QTest::keyClick(form->txtUserID, Qt::Key_Return);
            for (const QChar ch : typed) // letters no key sequence names
                QTest::sendKeyEvent(QTest::Click, form->txtAccessCode, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::keyClick(form->txtAccessCode, Qt::Key_Return);
            if (d->result() != QDialog::Accepted)
                QTest::keyClick(form->txtAccessCode, Qt::Key_Escape);
            return d->result();
        };
        dialog.showModal();
        EXPECT_EQ(dialog.blnUserVerifies, typed == code) << typed.toStdString();
    }
}

TEST_P(AccessCodeDialog, ApostrophesAreDroppedAndTheRemarksFrameFollowsPostOrCancel)
{
    frmTransaction_UserValidation dialog;
    // Set before showModal, as it decides the height and the remarks frame of that showing.
    dialog.PostOrCancel = true;
    int heightShown = 0;
    bool remarksShown = false;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* form = static_cast<frmTransaction_UserValidation*>(d);
        heightShown = form->height();
        // isVisibleTo asks whether the frame would show once the form does, so the answer does not
        // depend on the form being on screen.
        remarksShown = form->fraRemarks->isVisibleTo(form);
        QTest::keyClicks(form->txtUserID, QStringLiteral("DI'ET'03"));
        EXPECT_EQ(form->txtUserID->text(), QStringLiteral("DIET03"));
        QTest::keyClicks(form->txtAccessCode, QStringLiteral("43'21"));
        EXPECT_EQ(form->txtAccessCode->text(), QStringLiteral("4321"));
        EXPECT_EQ(form->txtAccessCode->echoMode(), QLineEdit::Password);
        // Here the OK button confirms, where the other tests press Return in the code box.
        form->cmdOK->click();
        return d->result();
    };
    dialog.showModal();
    EXPECT_EQ(heightShown, frmTransaction_UserValidation::kTallHeight);
    EXPECT_TRUE(remarksShown);
    EXPECT_TRUE(dialog.blnUserVerifies);
    // The flag lasts for one showing. The next one, opened without setting it again, is therefore
    // short and has no remarks.
    EXPECT_FALSE(dialog.PostOrCancel);

    dialogs.modalHandlers << [&](QDialog* d) {
        heightShown = d->height();
        remarksShown = static_cast<frmTransaction_UserValidation*>(d)->fraRemarks->isVisibleTo(d);
        // Loaded afresh: nothing of the last showing is left in the boxes.
        EXPECT_TRUE(static_cast<frmTransaction_UserValidation*>(d)->txtUserID->text().isEmpty());
        // Closing without an entry has to clear the verification left by the showing before.
        d->reject();
        return d->result();
    };
    dialog.showModal();
    EXPECT_EQ(heightShown, frmTransaction_UserValidation::kShortHeight);
    EXPECT_FALSE(remarksShown);
    EXPECT_FALSE(dialog.blnUserVerifies);
}

// The demo hospital ships one access code, for its supervisor.
class DemoAccessCode : public CoreFixture {};

// No code is stored here first: the test relies on the one that comes with the demo data, so it
// fails if that data and demoAccessCode() part ways.
TEST_P(DemoAccessCode, TheDemoSupervisorConfirmsWithTheDocumentedCode)
{
    signIn();
    const auto demo = dbsetup::demoAccessCode();
    frmTransaction_UserValidation dialog;
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* form = static_cast<frmTransaction_UserValidation*>(d);
        QTest::keyClicks(form->txtUserID, demo.employeeCode);
        QTest::keyClick(form->txtUserID, Qt::Key_Return);
        QTest::keyClicks(form->txtAccessCode, demo.password);
        QTest::keyClick(form->txtAccessCode, Qt::Key_Return);
        return d->result();
    };
    dialog.showModal();
    EXPECT_TRUE(dialog.blnUserVerifies);
}

// Refusing the access code of an unknown employee, or of one who has none,
// runs one hash check as a wrong code does: the time taken tells nothing.
TEST_P(DemoAccessCode, EveryRefusalRunsOneHashCheck)
{
    const auto demo = dbsetup::demoAccessCode();
    // Three ways to be refused: an employee with a code but the wrong entry, an unknown employee,
    // and one without a code.
    for (const QString& user : {demo.employeeCode, QStringLiteral("NOSUCH"), dbsetup::demoAccounts().at(0).employeeCode}) {
        SCOPED_TRACE(user.toStdString());
        // The counter keeps running across calls, so only the difference around this call counts.
        const int before = suite::db::passwordChecks();
        // The procedure takes the code already scrambled, start value first, and answers a refusal
        // with an empty result.
        EXPECT_TRUE(station::sp_Check_User_Department_Access_Dietary(c(), user, QStringLiteral("4B0000"))
                        .isEmpty());
        EXPECT_EQ(suite::db::passwordChecks() - before, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoAccessCode, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// What is under test is the window, not the backend: SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, AccessCodeDialog, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
