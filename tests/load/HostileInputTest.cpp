// Every registered window opened on a confined patient (not on cash basis), with awkward text typed
// into each box it offers, then Enter and its save buttons: nothing may crash,
// no database error may reach the user, the schema must stay as it was, and
// every text a save wrote must be the typed text (or the text cut where the
// box stops the user). Offscreen, on each backend.
#include "core/Session.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "StoredText.h"
#include "core/Program.h"
#include "lookups/clsDietSearcher.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"
#include "support/OpenForPatient.h"
#include "support/ScriptedDialogs.h"
#include "support/SignIn.h"
#include "support/StartupComponents.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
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

// By its name, or by its caption where the form names its buttons otherwise
// ("Command1(0)" "&Save", "cmdUpdate" "&Update", "cmdProcess" "Process").
bool isSaveButton(const QPushButton* button)
{
    for (const char* prefix : {"cmdSave", "cmdOK", "cmdAccept", "Save"})
        if (button->objectName().startsWith(QLatin1String(prefix)))
            return true;
    static const QRegularExpression caption(QStringLiteral("^(Save|Update|OK|Process|Accept|Post)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return caption.match(QString(button->text()).remove(QLatin1Char('&')).trimmed()).hasMatch();
}

// "..." beside a box, or a search button of a box ("cmdDietSearch(0)").
bool isPicker(const QPushButton* button)
{
    static const QRegularExpression name(QStringLiteral("^cmd\\w*(Search|Pick)\\w+$"));
    return button->text() == QLatin1String("...") || name.match(button->objectName()).hasMatch();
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
// sweep, every pick list it opens gives its first entry, any other modal it
// opens is rejected.
class SweepingDialogs : public testing_support::ScriptedDialogs {
public:
    std::function<void(QDialog*)> sweep;
    int depth = 0;

    int execModal(QDialog* dialog) override
    {
        modalNames << dialog->objectName();
        if (depth > 0 || !sweep) {
            // As a user picks a valid diet or doctor.
            auto* select = dialog->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
            if (!select || !select->isEnabled())
                return QDialog::Rejected;
            select->click();
            return dialog->result();
        }
        ++depth;
        auto run = std::move(sweep);
        sweep = nullptr;
        run(dialog);
        --depth;
        return dialog->result();
    }
};

// A box the sweep typed into, and what it showed when the save buttons were
// pressed.
struct TypedBox {
    QString control;
    QString shown;
};

// One input through one window: what a save may have written from it.
struct Round {
    QString form;
    QString input;
    QVector<TypedBox> boxes;
};

// Long inputs shortened for a message.
QString shortened(const QString& text)
{
    if (text.size() <= 120)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QStringLiteral("%1 characters \"%2...\"").arg(text.size()).arg(text.left(12));
}

// Values the system writes of its own: numbers, dates, times and the
// program's version, blanks around them allowed.
bool isGenerated(const QString& value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(-?\\d+([.,]\\d+)?"
                       "|\\d{1,4}[-/]\\d{1,2}[-/]\\d{1,4}([ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?( ?[AP]M)?)?"
                       "|\\d{1,2}:\\d{2}(:\\d{2})?( ?[AP]M)?)$"));
    return pattern.match(value.trimmed()).hasMatch();
}

// Where a save changes typed text on purpose, as the system documents it:
// the names and remarks of the code tables keep a backtick for each
// apostrophe, diet-type and dietitian names are typed in upper case, the diet
// class travels without its surrounding blanks, and the diabetic-snack
// remarks lose their leading and trailing spaces (line breaks stay).
enum class Trim { None, Spaces, Whitespace };
struct Rewrite {
    const char* table; // the table's own name, without its database
    const char* column;
    bool backtick;
    bool upper;
    Trim trim;
};
constexpr Rewrite kRewrites[] = {
    {"tbcodiettype", "DietType", true, true, Trim::None},
    {"tbcodietitian", "Dietitian", true, true, Trim::None},
    {"tbcodietremarks", "Remarks", true, false, Trim::None},
    {"tbcodiet", "Diet", true, false, Trim::None},
    {"tbcodiet", "Classification", false, false, Trim::Whitespace},
    {"tbdietarysnack", "RemarksAM", false, false, Trim::Spaces},
    {"tbdietarysnack", "RemarksPM", false, false, Trim::Spaces},
};

QString trimmed(const QString& text, Trim trim)
{
    if (trim == Trim::Whitespace)
        return text.trimmed();
    if (trim == Trim::None)
        return text;
    static const QRegularExpression ends(QStringLiteral("^[ \\t]+|[ \\t]+\\z"));
    return QString(text).remove(ends);
}

// Columns holding an audit line that quotes what was typed among its own
// words (the line trims the remarks it quotes).
constexpr std::pair<const char*, const char*> kAuditLines[] = {{"tbadmupdatelog", "Remarks"}};

// Columns holding values joined by "|", one of them what was typed: the
// dietary instruction's description and remark.
struct Joined {
    const char* table;
    const char* column;
    int typedPart;
};
constexpr Joined kJoined[] = {{"tbdietdipatient", "dietremarks", 1}};

// "patient_data__tbadmupdatelog" (SQLite) or "patient_data.tbadmupdatelog".
bool isTable(const QString& table, const char* name)
{
    const QString own = QString::fromLatin1(name);
    return table.endsWith(QLatin1Char('.') + own, Qt::CaseInsensitive) || table.endsWith(QLatin1String("__") + own, Qt::CaseInsensitive);
}

// The same letters, whatever their case and accents: a stored value that is
// the typed text changed, not a value of the system's own.
QString folded(const QString& text)
{
    QString out;
    for (const QChar ch : text.normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing)
            out += ch.toCaseFolded();
    return out;
}

// Only the letters and digits, without case or accents.
QString lettersAndDigits(const QString& text)
{
    QString out;
    for (const QChar ch : folded(text))
        if (ch.isLetterOrNumber())
            out += ch;
    return out;
}

// How many times `part` stands in `text`, none overlapping another.
int occurrences(const QString& text, const QString& part)
{
    int n = 0;
    for (qsizetype at = text.indexOf(part); !part.isEmpty() && at >= 0; at = text.indexOf(part, at + part.size()))
        ++n;
    return n;
}

// What may stand in the database for the input of one round: the text as
// typed, or as a box showed it when Save was pressed (cut at the box's limit,
// Enter added in a multi-line box), with the documented rewrite of the column.
bool explains(const Round& round, const load_tests::WrittenText& written)
{
    const QString& input = round.input;
    QStringList typed{input};
    for (const TypedBox& box : round.boxes)
        if (!box.shown.isEmpty() && !typed.contains(box.shown))
            typed << box.shown;
    // An audit line quotes the input among its own words: each place that
    // holds the input's letters and digits must hold the input as typed (or
    // trimmed, as the line quotes remarks). A line that does not quote it at
    // all is the system's own text.
    for (const auto& [table, column] : kAuditLines)
        if (isTable(written.table, table) && written.column.compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
            const QString core = lettersAndDigits(input);
            if (core.size() < 2)
                return true;
            const int quoted = occurrences(lettersAndDigits(written.value), core);
            for (const QString& text : typed)
                if (occurrences(written.value, text) >= quoted || occurrences(written.value, text.trimmed()) >= quoted)
                    return true;
            return false;
        }
    for (const Joined& joined : kJoined)
        if (isTable(written.table, joined.table) && written.column.compare(QLatin1String(joined.column), Qt::CaseInsensitive) == 0) {
            const QString part = written.value.section(QLatin1Char('|'), joined.typedPart, joined.typedPart);
            return part.isEmpty() || typed.contains(part);
        }
    for (const Rewrite& rewrite : kRewrites)
        if (isTable(written.table, rewrite.table) && written.column.compare(QLatin1String(rewrite.column), Qt::CaseInsensitive) == 0) {
            for (QString text : typed) {
                text = trimmed(text, rewrite.trim);
                if (rewrite.backtick)
                    text.replace(QLatin1Char('\''), QLatin1Char('`'));
                if (rewrite.upper)
                    text = text.toUpper();
                if (written.value == text)
                    return true;
            }
            return false;
        }
    return typed.contains(written.value);
}

// A value the save did not take from the input: one the system generates, or
// one the database held before the sweep (copied names, codes and flags).
// A value that is the input changed (case, accents, a cut) never counts as one.
bool isSystemValue(const Round& round, const load_tests::WrittenText& written, const load_tests::StoredText& stored)
{
    const QString& value = written.value;
    if (folded(value) == folded(round.input) || (value.size() >= 2 && round.input.startsWith(value)))
        return false;
    return isGenerated(value) || stored.heldAtStart(written.table, written.column, value)
           || (value.size() >= 3 && stored.heldAnywhereAtStart(value));
}

// The boxes of the round whose text the stored value resembles.
QString controlsFor(const Round& round, const QString& value)
{
    QStringList names;
    for (const TypedBox& box : round.boxes)
        if (!box.shown.isEmpty()
            && (box.shown.contains(value, Qt::CaseInsensitive) || value.contains(box.shown, Qt::CaseInsensitive)))
            names << box.control;
    if (names.isEmpty())
        for (const TypedBox& box : round.boxes)
            names << box.control;
    return names.join(QLatin1Char('|'));
}

class HostileInput : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        dietary::Session::pinClock(kNow);
        db = TestDatabase::withDemo(GetParam(), kToday);
        ASSERT_TRUE(testing_support::signInDemo(*db, QStringLiteral("DIET01")));
        // The suite's components, as the program creates them at start-up.
        testing_support::createEveryStartupComponent(db->connectionPtr());
        dialogs = std::make_unique<SweepingDialogs>();
        dialogs->allowErrorBoxes = true;
        stored = std::make_unique<load_tests::StoredText>(db->connection());
        stored->written();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                testing_support::disposeWindow(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.reset();
        stored.reset();
        dietary::resetProgramState();
        dietary::Session::unpinClock();
        db.reset();
    }

    // Starts a new entry where the window has a button for it, types `input`
    // into every box the user could type into, Enter after each, then presses
    // its save buttons. Returns the boxes tried.
    QVector<TypedBox> typeEverywhere(QWidget* window, const QString& input)
    {
        QVector<TypedBox> typed;
        QVector<QPointer<QWidget>> boxes;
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
            if (box) {
                typed.push_back({box->objectName(), {}});
                boxes.push_back(box.data());
                QTest::keyClick(box, Qt::Key_Return);
            }
        }
        // Multi-line boxes: the text, then Enter after it as the user types.
        const auto typeIntoMultiLine = [&](const auto& found) {
            for (auto* raw : found) {
                const QPointer box(raw);
                if (!box || !usable(box) || box->isReadOnly())
                    continue;
                box->setPlainText(input);
                box->moveCursor(QTextCursor::End);
                typed.push_back({box->objectName(), {}});
                boxes.push_back(box.data());
                if (box)
                    QTest::keyClick(box, Qt::Key_Return);
            }
        };
        typeIntoMultiLine(window->findChildren<QTextEdit*>());
        typeIntoMultiLine(window->findChildren<QPlainTextEdit*>());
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
            typed.push_back({grid->objectName() + QStringLiteral("[%1,%2]").arg(cell->row()).arg(cell->column()), editor->text()});
            boxes.push_back(nullptr);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Then the pickers beside the boxes, so the lookups hold valid entries,
        // and every tick box, so that the saves get past their own checks and
        // store the typed text.
        for (const QPointer<QPushButton> button : window->findChildren<QPushButton*>())
            if (button && usable(button) && isPicker(button))
                button->click();
        for (const QPointer<QCheckBox> box : window->findChildren<QCheckBox*>())
            if (box && usable(box) && !box->isChecked())
                box->click();
        // What each box shows as the user presses Save.
        for (int i = 0; i < typed.size(); ++i) {
            if (auto* line = qobject_cast<QLineEdit*>(boxes[i].data()))
                typed[i].shown = line->text();
            else if (auto* rich = qobject_cast<QTextEdit*>(boxes[i].data()))
                typed[i].shown = rich->toPlainText();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(boxes[i].data()))
                typed[i].shown = plain->toPlainText();
        }
        for (const QPointer<QPushButton> button : window->findChildren<QPushButton*>())
            if (button && usable(button) && isSaveButton(button))
                button->click();
        return typed;
    }

    // Every text the last round's saves wrote is the typed text, the text cut
    // where a box stops the user, or a value the system writes of its own.
    void checkWritten(const Round& round, QStringList& faults)
    {
        for (const auto& written : stored->written()) {
            ++textsWritten;
            if (explains(round, written) || isSystemValue(round, written, *stored))
                continue;
            faults << QStringLiteral("%1 %2, typed %3: %4.%5 holds %6")
                          .arg(round.form, controlsFor(round, written.value), shortened(round.input), written.table,
                               written.column, shortened(written.value));
        }
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SweepingDialogs> dialogs;
    std::unique_ptr<load_tests::StoredText> stored;
    int textsWritten = 0;
};

TEST_P(HostileInput, NoFormLetsAwkwardTextReachTheDatabaseAsAnErrorOrChanged)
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
    const QStringList schemaBefore = stored->tables();
    const QStringList inputs = hostileInputs();
    const QSet<QString> skip = skippedForms();

    int cases = 0;
    QStringList faults;
    QStringList changedText;
    // In name order, so the code-table editors have stored the diets named
    // by the inputs before the diet update looks them up.
    QStringList forms = dietary::registeredForms();
    forms.sort();
    for (const QString& form : forms) {
        if (skip.contains(form))
            continue;
        // One opening takes inputs until a save closes the window; the next
        // opening goes on from there, so every input meets every form.
        for (int next = 0; next < inputs.size();) {
            dietary::session().strCurrentIdNum = idNum;
            dietary::session().selectedAdmission.pick(idNum, QString()); // as if picked in the list
            const int messagesBefore = int(dialogs->messages.size());
            const int start = next;
            Round round{form, inputs[next], {}};
            const auto sweepWindow = [&](QWidget* window, const std::function<bool()>& open) {
                while (next < inputs.size() && open()) {
                    checkWritten(round, changedText); // what opening or closing wrote
                    round = Round{form, inputs[next], typeEverywhere(window, inputs[next])};
                    cases += int(round.boxes.size());
                    checkWritten(round, changedText);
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
            testing_support::showFormForPatient(form, {idNum, hospNum});
            // A modal that a modeless window opens on saving (the report
            // viewer) is not the form under test.
            dialogs->sweep = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || shownBefore.contains(w))
                    continue;
                const QPointer<QWidget> guard(w);
                sweepWindow(w, [&] { return guard && guard->isVisible(); });
                if (guard)
                    testing_support::disposeWindow(guard);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialogs->sweep = nullptr;
            checkWritten(round, changedText);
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
    std::printf("[ hostile  ] %s: %d (form, control, input) cases tried; %d stored texts checked, from %d rounds that wrote\n",
                testing_support::backendName({GetParam(), 0}).c_str(), cases, textsWritten, stored->looksWithWrites());
    EXPECT_GT(cases, 0);
    EXPECT_GT(textsWritten, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(changedText.isEmpty()) << changedText.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored->tables(), schemaBefore);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileInput, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
