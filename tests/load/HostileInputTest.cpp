// Every registered window opened on a confined patient (not on cash basis), with awkward text typed
// into each box it offers, then Enter and its save buttons: nothing may crash,
// no database error may reach the user, and the schema must stay as it was
// (SQLite, offscreen).
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "lookups/clsDietSearcher.h"
#include "suite/components/SuiteComponents.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "suite/db/Connection.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <memory>

namespace {

using suite::db::Backend;
using suite::db::Connection;
using testing_support::TestDatabase;

const QDate kToday(2026, 3, 10);
const QDateTime kNow(kToday, QTime(10, 0));

// Names that only print or only open the report viewer: nothing to type into.
QSet<QString> skippedForms()
{
    QSet<QString> skip(dietary::forms::reportCommands.begin(), dietary::forms::reportCommands.end());
    for (const char* name : {"mnuMealCard", "mnuDiabetic", "PrintEnteralFeedingReport", "PrintAdminCensus", "frmReportViewer"})
        skip.insert(QString::fromLatin1(name));
    return skip;
}

QStringList hostileInputs()
{
    return {QStringLiteral("O'Brien"),
            QStringLiteral("say \"hi\""),
            QStringLiteral("C:\\temp\\x"),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("##"),
            QStringLiteral("'; DROP TABLE x; --"),
            QString(300, QLatin1Char('A')),
            QString(5000, QLatin1Char('B')),
            QStringLiteral("\u00D1"),
            QStringLiteral("\u00E9"),
            QString::fromUcs4(U"\U0001F600"),
            QStringLiteral("  padded  "),
            QStringLiteral("   "),
            QString(),
            QStringLiteral("12abc"),
            QStringLiteral("02/30/2021")};
}

bool isSaveButton(const QString& name)
{
    for (const char* prefix : {"cmdSave", "cmdOK", "cmdAccept", "Save"})
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// A database or driver message that escaped into a box.
bool carriesDatabaseMessage(const QString& text)
{
    static const QRegularExpression marks(
        QStringLiteral("sql|database|driver|syntax|no such|constraint|unrecognized token|near \"|parameter count|"
                       "datatype mismatch|too big|value too long|unterminated|invalid byte sequence|query"),
        QRegularExpression::CaseInsensitiveOption);
    return marks.match(text).hasMatch();
}

// Answers every message with its default; the form under test gets the
// sweep, every modal it opens in turn is rejected.
class SweepingDialogs : public testing_support::ScriptedDialogs {
public:
    std::function<void(QDialog*)> sweep;
    int depth = 0;

    int execModal(QDialog* dialog) override
    {
        modalNames << dialog->objectName();
        if (depth > 0 || !sweep)
            return QDialog::Rejected;
        ++depth;
        auto run = std::move(sweep);
        sweep = nullptr;
        run(dialog);
        --depth;
        return dialog->result();
    }
};

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        Connection::pinServerTime(kNow);
        db = TestDatabase::withDemo(Backend::SQLite, kToday);
        auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
        user->PasswordDeptCode = QStringLiteral("12");
        user->useConnection(db->connectionPtr());
        QString password, why;
        for (const auto& a : dbsetup::demoAccounts())
            if (a.employeeCode == QLatin1String("DIET01"))
                password = a.password;
        ASSERT_TRUE(user->signIn(QStringLiteral("DIET01"), password, why)) << why.toStdString();
        dietary::objCurrentUser = user;
        dietary::dbMainConnection = db->connectionPtr();
        dietary::dbSearchConnection = db->connectionPtr();
        dietary::objDietSearcher().Initialize_Classes();
        dietary::objDietSearcher().InitConnection(db->connectionPtr());
        // The suite's components, as the program creates them at start-up.
        const auto c = db->connectionPtr();
        suite::components::registerOpenConnection(c);
        dietary::objPatientSearch = std::make_shared<Pindrosa::clsPatientSearch>();
        dietary::objPatientSearch->InitConnection(c, QString());
        dietary::objDrug = std::make_shared<Sorvanel::clsDrug>();
        dietary::objDrug->InitConnect(c->connectionString());
        dietary::objListDrugs = std::make_shared<Quentari::clsListDrugs>();
        dietary::objListDrugs->InitConnection(c->connectionString());
        dietary::objListDrugs2 = std::make_shared<Quentari::clsListDrugs>();
        dietary::objListDrugs2->InitConnection(c->connectionString());
        dietary::objCodeSearch = std::make_shared<Tarquil::clsCodeSearch>();
        dietary::objCodeSearch->Connection = c;
        dietary::objCodeSearch2 = std::make_shared<Tarquil::clsCodeSearch>();
        dietary::objCodeSearch2->Connection = c;
        dietary::objKeyPress = std::make_shared<Ovalix::KeyPress>();
        dietary::objKeyPress2 = std::make_shared<Ovalix::KeyPress>();
        dialogs = std::make_unique<SweepingDialogs>();
        dialogs->allowErrorBoxes = true;
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        dialogs.reset();
        dietary::resetProgramState();
        Connection::unpinServerTime();
        db.reset();
    }
    QStringList tables()
    {
        QStringList names;
        const auto rs = db->connection().query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? ORDER BY name"),
                                               {QStringLiteral("table")});
        for (int row = 0; row < rs.rows().size(); ++row)
            names << rs.valueAt(row, 0).toString();
        return names;
    }

    // Starts a new entry where the window has a button for it, types `input`
    // into every box the user could type into, Enter after each, then presses
    // its save buttons. Returns the boxes tried.
    int typeEverywhere(QWidget* window, const QString& input)
    {
        int tried = 0;
        const auto usable = [window](QWidget* w) { return w->isEnabled() && w->isVisibleTo(window); };
        for (const QPointer<QPushButton> button : window->findChildren<QPushButton*>())
            if (button && usable(button)
                && (button->objectName().startsWith(QLatin1String("cmdNew")) || button->objectName().startsWith(QLatin1String("cmdAdd"))))
                button->click();
        for (const QPointer<QLineEdit> box : window->findChildren<QLineEdit*>()) {
            if (!box || !usable(box) || box->isReadOnly() || qobject_cast<QAbstractItemView*>(box->parentWidget()))
                continue;
            box->setFocus();
            box->selectAll();
            box->insert(input);
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
            ++tried;
        }
        for (const QPointer<QTextEdit> box : window->findChildren<QTextEdit*>()) {
            if (!box || !usable(box) || box->isReadOnly())
                continue;
            box->setPlainText(input);
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
            ++tried;
        }
        for (const QPointer<QPlainTextEdit> box : window->findChildren<QPlainTextEdit*>()) {
            if (!box || !usable(box) || box->isReadOnly())
                continue;
            box->setPlainText(input);
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
            ++tried;
        }
        for (const QPointer<QTableWidget> grid : window->findChildren<QTableWidget*>()) {
            if (!grid || !usable(grid) || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            QTableWidgetItem* cell = grid->currentItem();
            if (!cell || !(cell->flags() & Qt::ItemIsEditable))
                continue;
            grid->editItem(cell);
            auto* editor = grid ? grid->viewport()->findChild<QLineEdit*>() : nullptr;
            if (!editor)
                continue;
            editor->selectAll();
            editor->insert(input);
            QTest::keyClick(editor, Qt::Key_Return);
            ++tried;
        }
        for (const QPointer<QPushButton> button : window->findChildren<QPushButton*>())
            if (button && usable(button) && isSaveButton(button->objectName()))
                button->click();
        return tried;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SweepingDialogs> dialogs;
};

TEST_F(HostileInput, NoFormLetsAwkwardTextReachTheDatabaseAsAnError)
{
    const auto admission = db->connection().query(
        QStringLiteral("SELECT p.IDNum, p.HospNum FROM PATIENT_DATA..tbPatient p "
                       "JOIN PATIENT_DATA..tbpatient2 d ON d.IDNum = p.IDNum "
                       "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND COALESCE(p.OkeyPH, ?) <> ? "
                       "AND COALESCE(d.OkeyDiet, ?) <> ? ORDER BY p.IDNum LIMIT 1"),
        {1, 0, 1, 0});
    ASSERT_EQ(admission.rows().size(), 1);
    const QString idNum = admission.valueAt(0, 0).toString();
    const QString hospNum = admission.valueAt(0, 1).toString();
    const QVariantMap properties{{QStringLiteral("IdNum"), idNum},
                                 {QStringLiteral("AdmNum"), idNum},
                                 {QStringLiteral("AdmNo"), idNum},
                                 {QStringLiteral("HospNum"), hospNum},
                                 {QStringLiteral("HospNo"), hospNum},
                                 {QStringLiteral("Listed"), true}};
    const QStringList schemaBefore = tables();
    const QStringList inputs = hostileInputs();
    const QSet<QString> skip = skippedForms();

    int cases = 0;
    QStringList faults;
    for (const QString& form : dietary::registeredForms()) {
        if (skip.contains(form))
            continue;
        // One opening takes inputs until a save closes the window; the next
        // opening goes on from there, so every input meets every form.
        for (int next = 0; next < inputs.size();) {
            dietary::strCurrentIdNum = idNum;
            const int messagesBefore = int(dialogs->messages.size());
            const int start = next;
            const auto sweepWindow = [&](QWidget* window, const std::function<bool()>& open) {
                while (next < inputs.size() && open()) {
                    cases += typeEverywhere(window, inputs[next]);
                    ++next;
                }
            };
            dialogs->sweep = [&](QDialog* dialog) {
                bool finished = false;
                QObject::connect(dialog, &QDialog::finished, dialog, [&finished] { finished = true; });
                const QPointer<QDialog> guard(dialog);
                sweepWindow(dialog, [&] { return guard && !finished; });
            };
            QSet<QWidget*> shownBefore;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    shownBefore.insert(w);
            dietary::showForm(form, properties);
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || shownBefore.contains(w))
                    continue;
                const QPointer<QWidget> guard(w);
                sweepWindow(w, [&] { return guard && guard->isVisible(); });
                if (guard)
                    guard->close();
            }
            dialogs->sweep = nullptr;
            if (next == start)
                next = inputs.size(); // nothing to type into, or it did not open
            for (int m = messagesBefore; m < dialogs->messages.size(); ++m) {
                const auto& shown = dialogs->messages[m];
                if (testing_support::ScriptedDialogs::isErrorBox(shown) && carriesDatabaseMessage(shown.text))
                    faults << form + QStringLiteral(" after \"") + inputs[qMax(start, next - 1)].left(30)
                                  + QStringLiteral("\": ") + shown.text;
            }
        }
    }
    std::printf("[ hostile  ] %d (form, control, input) cases tried\n", cases);
    EXPECT_GT(cases, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tables(), schemaBefore);
}

} // namespace
