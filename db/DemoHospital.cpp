/*
 * Fills a set of empty hospital tables with made-up but consistent records that depend only on the
 * seed, the sizes and the date given. fillHospital() runs one builder inside one transaction. The
 * builder writes the code tables first, then rooms, staff, people and admissions, and keeps these
 * in vectors from which the later steps derive diets, requests, charges and laboratory rows. Its
 * random choices come from one shared number stream, so the order of the steps and of the draws
 * within them is part of the result. Rows are collected and sent in groups, and must be finished
 * before a later query reads them back.
 */
#include "db/DemoHospital.h"
#include "suite/db/PasswordHash.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <random>

namespace dbsetup {

using suite::db::Connection;

namespace {

// ---------------------------------------------------------------------------
// Deterministic random numbers. std::mt19937's output is fixed by the
// standard; the distributions are written here because the library's are not,
// so a seed gives the same hospital with every compiler.
class Dice {
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}

    // A whole number in [lo, hi], without modulo bias.
    int between(int lo, int hi)
    {
        // An empty or one-value range returns lo without drawing, so the stream does not advance.
        // A range that grows from one value to two therefore shifts every later draw.
        if (hi <= lo)
            return lo;
        // Widened to 64 bits before the subtraction, since hi - lo + 1 could overflow an int.
        const quint64 range = quint64(qint64(hi) - lo + 1);
        const quint64 span = quint64(1) << 32;
        // The limit is the largest multiple of range that fits in the 2^32 possible outputs. For
        // range 100 it is 4294967200; the 96 outputs from there up are drawn again, because they
        // would make the remainders 0 to 95 slightly more likely than 96 to 99.
        const quint64 limit = span - span % range;
        quint64 x = 0;
        do {
            x = m_engine();
        } while (x >= limit);
        return lo + int(x % range);
    }
    // Of the hundred values 0 to 99, exactly `percent` lie below the limit: chance(15) is true for
    // 0 to 14. One call draws at least one number even for 0 or 100 percent, so removing a call
    // changes what follows it.
    bool chance(int percent) { return between(0, 99) < percent; }
    // The list must not be empty: between(0, -1) gives 0 and the index would be out of range. The
    // result is a reference into the list, so it is valid only as long as the list is alive and
    // unchanged.
    template <class List> const auto& pick(const List& list) { return list[between(0, int(list.size()) - 1)]; }
    // Fisher-Yates shuffle: from the last position down, each element is swapped with one at or
    // before its own position, which makes all orders equally likely. Position 0 has nothing left
    // to swap with, so the loop stops before it.
    template <class List> void shuffle(List& list)
    {
        for (int i = int(list.size()) - 1; i > 0; --i)
            std::swap(list[i], list[between(0, i)]);
    }

private:
    std::mt19937 m_engine;
};

// ---------------------------------------------------------------------------
// Bulk loading: many rows per INSERT statement, each statement prepared once
// and run for every full group, so that a large hospital loads in seconds
// on a server as well as in a file.
class BulkInsert {
public:
    // The rows per statement are chosen so that one statement carries at most 900 parameters: 16
    // columns give 56 rows and 896 parameters, 7 columns give 128 rows. The lower bound of 1
    // covers tables wider than that. The column list must not be empty, as its size is the
    // divisor.
    BulkInsert(Connection& c, const QString& table, const QStringList& columns)
        : m_c(c), m_table(table), m_columns(columns),
          m_rowsPerStatement(std::max(1, int(900 / columns.size())))
    {
    }
    // Destruction writes nothing. Rows that are still pending when finish() has not been called
    // are lost with the object.
    ~BulkInsert() = default;

    // Values must stand in the order of the column list; only their number is checked, and only in
    // builds with assertions on. A write happens once 50 full groups are waiting, which is 2800
    // rows for a table of 16 columns, so memory use stays bounded for long tables.
    void add(QVariantList row)
    {
        Q_ASSERT(row.size() == m_columns.size());
        m_pending.push_back(std::move(row));
        if (m_pending.size() >= m_rowsPerStatement * 50)
            flush(false);
    }
    // Writes whatever is left; call once at the end.
    void finish() { flush(true); }
    int added() const { return m_total + int(m_pending.size()); }

private:
    // Builds the text for the given number of rows: columns A and B with two rows give "INSERT
    // INTO t (A,B) VALUES (?,?),(?,?)". The table and column names go into the text as they are,
    // so they must be constants of the program; only row values are bound as parameters.
    QString statement(int rows) const
    {
        QString one = QStringLiteral("(");
        for (int i = 0; i < m_columns.size(); ++i)
            one += i ? QStringLiteral(",?") : QStringLiteral("?");
        one += QLatin1Char(')');
        QStringList groups;
        groups.reserve(rows);
        for (int i = 0; i < rows; ++i)
            groups << one;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(m_table, m_columns.join(QLatin1Char(',')), groups.join(QLatin1Char(',')));
    }

    // Writes the full groups with one multi-row statement and leaves the rest waiting unless `all`
    // is set. With 7 columns and 130 rows pending, one group of 128 goes out first, and finish()
    // then sends the last 2 through the one-row statement.
    void flush(bool all)
    {
        const int full = int(m_pending.size()) / m_rowsPerStatement;
        if (full > 0) {
            QVector<QVariantList> groups;
            groups.reserve(full);
            for (int g = 0; g < full; ++g) {
                QVariantList params;
                params.reserve(m_rowsPerStatement * m_columns.size());
                // Joins the rows of a group end to end into one flat list, in the same order as
                // the question marks in the statement.
                for (int r = 0; r < m_rowsPerStatement; ++r)
                    params += m_pending[g * m_rowsPerStatement + r];
                groups.push_back(std::move(params));
            }
            m_c.executeMany(statement(m_rowsPerStatement), groups);
            m_total += full * m_rowsPerStatement;
            // Only the rows just written are removed from the front, so the remainder keeps its
            // order and starts the next group.
            m_pending.erase(m_pending.begin(), m_pending.begin() + full * m_rowsPerStatement);
        }
        // The remainder is smaller than a group, so it would need a statement text of its own
        // length. The one-row form serves whatever number is left, and an empty remainder sends
        // nothing.
        if (all && !m_pending.isEmpty()) {
            m_c.executeMany(statement(1), m_pending);
            m_total += int(m_pending.size());
            m_pending.clear();
        }
    }

    // Only a reference is held, so the connection must outlive this object.
    Connection& m_c;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    int m_total = 0;
    QVector<QVariantList> m_pending;
};

// Empty parts are skipped, so extra spaces do no harm. Where a column list is split over several
// string literals, each but the last must end with a space, or the names on both sides of the
// break would run together.
QStringList cols(const char* spaceSeparated)
{
    return QString::fromLatin1(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A QVariant without a value, used wherever a column is to be written as Null rather than as an
// empty text.
const QVariant kNull{};

// ---------------------------------------------------------------------------
// Reference lists.

const QStringList kLastNames{
    QStringLiteral("DELA CRUZ"), QStringLiteral("SANTOS"),    QStringLiteral("REYES"),     QStringLiteral("CRUZ"),
    QStringLiteral("BAUTISTA"),  QStringLiteral("OCAMPO"),    QStringLiteral("GARCIA"),    QStringLiteral("MENDOZA"),
    QStringLiteral("TORRES"),    QStringLiteral("TOMAS"),     QStringLiteral("ANDRES"),    QStringLiteral("CASTILLO"),
    QStringLiteral("FLORES"),    QStringLiteral("VILLANUEVA"), QStringLiteral("RAMOS"),    QStringLiteral("CASTRO"),
    QStringLiteral("RIVERA"),    QStringLiteral("AQUINO"),    QStringLiteral("NAVARRO"),   QStringLiteral("SALAZAR"),
    QStringLiteral("MERCADO"),   QStringLiteral("AGUILAR"),   QStringLiteral("GONZALES"),  QStringLiteral("LOPEZ"),
    QStringLiteral("DE LEON"),   QStringLiteral("DEL ROSARIO"), QStringLiteral("SORIANO"), QStringLiteral("PASCUAL"),
    QStringLiteral("PEÑA"),      QStringLiteral("MUÑOZ"),     QStringLiteral("NUÑEZ"),     QStringLiteral("IBAÑEZ"),
    QStringLiteral("MACARAEG"),  QStringLiteral("PANGILINAN"), QStringLiteral("DIMAANO"), QStringLiteral("LAGMAN"),
    QStringLiteral("SARMIENTO"), QStringLiteral("VALDEZ"),    QStringLiteral("FERNANDEZ"), QStringLiteral("DIZON"),
    QStringLiteral("MANALO"),    QStringLiteral("SALVADOR"),  QStringLiteral("CABRERA"),   QStringLiteral("ESPIRITU"),
    QStringLiteral("LIM"),       QStringLiteral("TAN"),       QStringLiteral("GO"),        QStringLiteral("O'HARA"),
    QStringLiteral("D'SOUZA"),   QStringLiteral("MAGBANUA"),  QStringLiteral("BALTAZAR"),  QStringLiteral("CORPUZ")};

// The draws choose by position and depend on the length of the list, so adding, removing or moving
// an entry changes the hospital that a given seed produces. The same holds for the other lists
// that are picked from.
const QStringList kMaleNames{
    QStringLiteral("JUAN"),     QStringLiteral("JOSÉ"),        QStringLiteral("PEDRO"),      QStringLiteral("ANTONIO"),
    QStringLiteral("MIGUEL"),   QStringLiteral("RAMON"),       QStringLiteral("EDUARDO"),    QStringLiteral("RENÉ"),
    QStringLiteral("NOEL"),     QStringLiteral("ROMMEL"),      QStringLiteral("JERICHO"),    QStringLiteral("MARK ANTHONY"),
    QStringLiteral("JOHN PAUL"), QStringLiteral("CARLO"),      QStringLiteral("FERDINAND"),  QStringLiteral("ERNESTO"),
    QStringLiteral("ROGELIO"),  QStringLiteral("DANILO"),      QStringLiteral("BENIGNO"),    QStringLiteral("EMILIO"),
    QStringLiteral("SANTIAGO NIÑO")};
const QStringList kFemaleNames{
    QStringLiteral("MARIA"),    QStringLiteral("MA. THERESA"), QStringLiteral("ANA"),        QStringLiteral("ROSALINDA"),
    QStringLiteral("MARICEL"),  QStringLiteral("JOCELYN"),     QStringLiteral("CRISTINA"),   QStringLiteral("LORNA"),
    QStringLiteral("ROWENA"),   QStringLiteral("ANGELICA"),    QStringLiteral("KRISTINE"),   QStringLiteral("JASMIN"),
    QStringLiteral("NENITA"),   QStringLiteral("LOURDES"),     QStringLiteral("CORAZON"),    QStringLiteral("PRECIOUS"),
    QStringLiteral("MARY JOY"), QStringLiteral("ELENA"),       QStringLiteral("IMELDA"),     QStringLiteral("BEATRIZ"),
    QStringLiteral("RENÉE")};

const QStringList kBarangays{
    QStringLiteral("POBLACION"),     QStringLiteral("BRGY. SAN ISIDRO"), QStringLiteral("BRGY. MALANDAY"),
    QStringLiteral("SAN ROQUE"),     QStringLiteral("STO. NIÑO"),        QStringLiteral("BAGONG SILANG"),
    QStringLiteral("BARANGKA"),      QStringLiteral("SAN ANTONIO"),      QStringLiteral("SAMPALOC"),
    QStringLiteral("BRGY. 143"),     QStringLiteral("MALINTA"),          QStringLiteral("CONCEPCION UNO")};

// The %1 takes a house number from 1 to 250 in newPerson(), so each pattern needs exactly one such
// mark.
const QStringList kStreets{QStringLiteral("%1 RIZAL ST."),     QStringLiteral("%1 MABINI ST."),
                           QStringLiteral("BLK %1 LOT 7 PHASE 2"), QStringLiteral("%1 BONIFACIO AVE."),
                           QStringLiteral("%1 P. BURGOS ST."),  QStringLiteral("%1 LUNA ST."),
                           QStringLiteral("%1 M.H. DEL PILAR ST.")};

// One entry is drawn as a whole, so that the postal code, town and province of a person agree with
// each other and with the rows written to tbCoTown.
struct Town {
    const char* zip;
    const char* town;
    const char* province;
};
const Town kTowns[] = {{"1100", "QUEZON CITY", "METRO MANILA"}, {"1000", "MANILA", "METRO MANILA"},
                       {"1600", "PASIG CITY", "METRO MANILA"},  {"1800", "MARIKINA CITY", "METRO MANILA"},
                       {"1550", "MANDALUYONG CITY", "METRO MANILA"}, {"1870", "ANTIPOLO CITY", "RIZAL"},
                       {"1900", "CAINTA", "RIZAL"},              {"4026", "SANTA ROSA CITY", "LAGUNA"},
                       {"3000", "MALOLOS CITY", "BULACAN"},      {"4100", "CAVITE CITY", "CAVITE"}};

const QStringList kDiagnoses{
    QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK"), QStringLiteral("TYPE 2 DIABETES MELLITUS, UNCONTROLLED"),
    QStringLiteral("HYPERTENSIVE CARDIOVASCULAR DISEASE"),         QStringLiteral("ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION"),
    QStringLiteral("DENGUE FEVER WITHOUT WARNING SIGNS"),          QStringLiteral("URINARY TRACT INFECTION"),
    QStringLiteral("CHRONIC KIDNEY DISEASE STAGE 5"),              QStringLiteral("CEREBROVASCULAR ACCIDENT, INFARCT"),
    QStringLiteral("ACUTE APPENDICITIS S/P APPENDECTOMY"),         QStringLiteral("G2P1 PREGNANCY UTERINE 39 WEEKS AOG"),
    QStringLiteral("PULMONARY TUBERCULOSIS"),                      QStringLiteral("CHOLELITHIASIS")};
const QStringList kComplaints{QStringLiteral("FEVER"),         QStringLiteral("COUGH"),        QStringLiteral("ABDOMINAL PAIN"),
                              QStringLiteral("DIZZINESS"),     QStringLiteral("VOMITING"),     QStringLiteral("BODY WEAKNESS"),
                              QStringLiteral("DIFFICULTY OF BREATHING"), QStringLiteral("LOOSE BOWEL MOVEMENT")};
const QStringList kAllergies{QStringLiteral("SEAFOOD"), QStringLiteral("SHRIMP"), QStringLiteral("PEANUTS"),
                             QStringLiteral("MILK"),    QStringLiteral("EGG"),    QStringLiteral("CHICKEN")};
const QStringList kNurses{QStringLiteral("JOCELYN M. SANTOS, RN"), QStringLiteral("MARK ANTHONY L. CRUZ, RN"),
                          QStringLiteral("KRISTINE P. DIZON, RN"),  QStringLiteral("ROWENA B. PEÑA, RN"),
                          QStringLiteral("JOHN PAUL G. TAN, RN"),   QStringLiteral("MARY JOY D. AQUINO, RN")};
// The order counts: a remark's code is its position plus one, and the last entry is written with
// status 0, the others with 1. A remark added at the end would take over that status from the
// present last one.
const QStringList kDietRemarkTexts{QStringLiteral("NO PORK"), QStringLiteral("NO BEEF"), QStringLiteral("SOFT RICE"),
                                   QStringLiteral("SMALL FREQUENT FEEDINGS"), QStringLiteral("NO SEAFOOD (ALLERGY)"),
                                   QStringLiteral("HALAL"), QStringLiteral("NO MILK"), QStringLiteral("VEGETARIAN")};

// Rate classes; rooms of each station run from the best to the ward beds.
struct RoomClass {
    const char* id;
    const char* name;
    // Also the number of times a room of this class is offered when open admissions are given
    // their beds.
    int beds;
};
// Positions are used as numbers elsewhere: stationsAndRooms() chooses classes by literal index,
// from 0 for the ward to 6 for isolation, and the item rates rise by 15 percent of the ward rate
// per position. A new class can only go at the end without upsetting both, and it would need a
// rate column of its own.
const RoomClass kRoomClasses[] = {{"A", "WARD", 6},  {"B", "SEMI-PRIVATE", 2}, {"C", "PRIVATE", 1}, {"D", "DELUXE", 1},
                                  {"E", "SUITE", 1}, {"F", "INTENSIVE CARE", 1}, {"G", "ISOLATION", 1}};

struct DietDef {
    const char* id;
    const char* diet;
    const char* remark;
    // Refers to a DietTypeID, which settingsAndCodes() numbers from 1 to 5. The next field refers
    // to a DietClassID and the color to a DietColorID, so a new value here needs its row in the
    // matching code table.
    const char* type;
    const char* dietClass;
    const char* status;
    const char* color;
    int weight; // how often it is ordered
};
// The weights add up to 103, so the regular diet is drawn in about 30 of 103 cases. The last entry
// has weight 0 and status "I": it is written to the diet table but is not drawn for patients.
const DietDef kDiets[] = {
    {"REG", "REGULAR DIET", "Regular diet for age", "1", "R", "A", "W", 30},
    {"SOFT", "SOFT DIET", "Soft, easy to chew food", "1", "R", "A", "W", 10},
    {"DAT", "DIET AS TOLERATED", "Diet as tolerated by the patient", "1", "R", "A", "W", 12},
    {"LSLF", "LOW SALT, LOW FAT DIET", "Sodium 2 g, fat 30% of calories", "2", "T", "A", "B", 12},
    {"DM1800", "DIABETIC DIET 1800 KCAL", "1800 kcal, 50-20-30, no sweets", "2", "T", "A", "P", 10},
    {"DM1500", "DIABETIC DIET 1500 KCAL", "1500 kcal, 50-20-30, no sweets", "2", "T", "A", "P", 5},
    {"RENAL", "RENAL DIET", "Protein 0.6 g/kg, low potassium, low phosphorus", "2", "T", "A", "B", 4},
    {"HPHC", "HIGH PROTEIN, HIGH CALORIE DIET", "2500 kcal, protein 1.5 g/kg", "2", "T", "A", "Y", 4},
    {"CLD", "CLEAR LIQUID DIET", "Clear liquids only", "3", "L", "A", "G", 4},
    {"FLD", "FULL LIQUID DIET", "Full liquids, milk allowed", "3", "L", "A", "G", 3},
    {"NPO", "NOTHING PER ORAL", "Nothing by mouth", "4", "N", "A", "W", 4},
    {"OF", "OSTERIZED FEEDING", "Blenderized feeding via NGT, 1500 kcal/day", "5", "EF", "A", "Y", 3},
    {"TF", "COMMERCIAL TUBE FEEDING", "Commercial formula via NGT, 1.0 kcal/ml", "5", "EF", "A", "Y", 2},
    {"BLAND", "BLAND DIET", "No spices, no caffeine", "2", "T", "I", "W", 0},
};

struct ItemDef {
    const char* id;
    const char* revenue;
    const char* name;
    // The rate for the ward class; the rates of the better classes are worked out from it.
    double rateA;
    const char* fixRate;
};
// The order counts here too. chargesAndBilling() takes the first ten rows to be the dietary ones
// and leaves out the tenth, whose rate is 0, and it picks the items of the cash assessments by the
// positions 4 and 6.
const ItemDef kItems[] = {
    {"DI001", "DI", "EXTRA MEAL - BREAKFAST", 120, "Y"},  {"DI002", "DI", "EXTRA MEAL - LUNCH", 180, "Y"},
    {"DI003", "DI", "EXTRA MEAL - SUPPER", 180, "Y"},     {"DI004", "DI", "AM/PM SNACKS", 60, "Y"},
    {"DI005", "DI", "DIET COUNSELING", 350, "Y"},         {"DI006", "DI", "OSTERIZED FEEDING (PER DAY)", 450, "Y"},
    {"DI007", "DI", "NUTRITIONAL ASSESSMENT", 300, "Y"},  {"DI008", "DI", "COMPANION'S MEAL", 150, "Y"},
    {"DI009", "DI", "DIABETIC SNACK", 55, "Y"},           {"DI010", "DI", "SPECIAL DIET PREPARATION", 0, "N"},
    {"MD001", "MD", "NUTRITION CONSULTATION - PROFESSIONAL FEE", 500, "N"},
    {"MD002", "MD", "FOLLOW-UP DIET CONSULTATION", 300, "N"},
};

struct StockDef {
    const char* id;
    const char* revenue;
    // Must equal the LocationID given for the same revenue code in tbCoRevenueCode: "20" for PH
    // and "30" for CS.
    const char* location;
    const char* name;
    const char* generic;
    const char* unit;
    double price;
    int onHand;
};
// The first four rows must remain pharmacy items, because laboratoryAndNursing() takes its item
// from among them and writes the revenue code PH beside it.
const StockDef kStock[] = {
    {"PH0001", "PH", "20", "ENSURE POWDER 400G", "ADULT NUTRITIONAL SUPPLEMENT", "CAN", 780, 40},
    {"PH0002", "PH", "20", "GLUCERNA 400G", "DIABETIC NUTRITIONAL SUPPLEMENT", "CAN", 890, 25},
    {"PH0003", "PH", "20", "NEPRO 237ML", "RENAL NUTRITIONAL SUPPLEMENT", "BOTTLE", 210, 30},
    {"PH0004", "PH", "20", "MULTIVITAMINS + IRON CAPSULE", "MULTIVITAMINS", "CAP", 8.5, 500},
    {"PH0005", "PH", "20", "PEPTAMEN 400G", "PEPTIDE-BASED FORMULA", "CAN", 1450, 0},
    {"CS0001", "CS", "30", "NASOGASTRIC TUBE FR 16", "NGT", "PC", 95, 60},
    {"CS0002", "CS", "30", "FEEDING BOTTLE 500ML", "FEEDING BOTTLE", "PC", 65, 80},
    {"CS0003", "CS", "30", "SYRINGE 50CC (TUMOMETER)", "SYRINGE", "PC", 38, 120},
};

struct LabExamDef {
    const char* id;
    const char* exam;
    const char* unit;
    // Both bounds are included and results are whole numbers between them, so potassium comes out
    // as 3, 4, 5 or 6.
    int low;
    int high;
};
const LabExamDef kLabExams[] = {{"FBS", "FASTING BLOOD SUGAR", "mg/dL", 70, 190},  {"BUN", "BLOOD UREA NITROGEN", "mg/dL", 7, 60},
                                {"CREA", "CREATININE", "mg/dL", 1, 9},           {"CHOL", "TOTAL CHOLESTEROL", "mg/dL", 140, 290},
                                {"TRIG", "TRIGLYCERIDES", "mg/dL", 60, 320},      {"ALB", "ALBUMIN", "g/dL", 2, 5},
                                {"NA", "SODIUM", "mmol/L", 128, 148},            {"K", "POTASSIUM", "mmol/L", 3, 6}};

// After EmpID come fifteen rights, and employeesAndRights() refers to them by position, starting
// at 1. Moving a name changes which rights a clerk is given.
const char* const kRightsColumns =
    "EmpID isUpdateDiet isPostCharge isDietList isOFRepor isDailyCensus isAdminCensus isViewResult isBuildDiet "
    "isBuildType isViewAllCharges isRepors isAssessmentEntry isAssessmentStatus isCancelCharges isReceivableEntry";

// The supervisor's access code "4321" as the access-code dialog sends it,
// scrambled with the demo scrambler settings (key NUTROVAHALVEX, start 0x4B,
// modulus 256); the database keeps only a hash of it.
const QString kSupervisorScrambledAccessCode = QStringLiteral("4B3131373A");

struct Employee {
    // An empty password marks staff who cannot sign in: they get a Null hash and are left out of
    // demoAccounts(). An empty middle name is written as Null.
    QString id, last, first, middle, position, password, role;
    bool dietary;      // has a department row "12"
    bool supervisor;
    int rights;        // 2 = every right, 1 = a clerk's rights, 0 = no rights row
};

// Built on first use and kept for the rest of the run, so references into it stay valid. Positions
// 0 and 1 must remain DIET01 and DIET02, because other steps write employeeName(0) and
// employeeName(1) next to those two IDs.
const QList<Employee>& employees()
{
    static const QList<Employee> list{
        {QStringLiteral("DIET01"), QStringLiteral("REYES"), QStringLiteral("MARIA CLARA"), QStringLiteral("SANTOS"),
         QStringLiteral("DIETITIAN"), QStringLiteral("dietary1"), QStringLiteral("dietitian, all rights"), true, false, 2},
        {QStringLiteral("DIET02"), QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"), QStringLiteral("BAUTISTA"),
         QStringLiteral("DIET CLERK"), QStringLiteral("dietary2"), QStringLiteral("diet clerk, fewer rights"), true, false, 1},
        {QStringLiteral("DIET03"), QStringLiteral("PEÑA"), QStringLiteral("JOSÉ"), QStringLiteral("IBAÑEZ"),
         QStringLiteral("CHIEF DIETITIAN"), QStringLiteral("dietary3"), QStringLiteral("supervisor, all rights"), true, true, 2},
        {QStringLiteral("DIET04"), QStringLiteral("O'HARA"), QStringLiteral("RENÉE"), QStringLiteral("LIM"),
         QStringLiteral("FOOD SERVER"), QStringLiteral("dietary4"), QStringLiteral("no rights"), true, false, 0},
        // Staff who appear in the records but do not sign in here.
        {QStringLiteral("DIET05"), QStringLiteral("GARCIA"), QStringLiteral("LORNA"), QStringLiteral("TOMAS"),
         QStringLiteral("DIET CLERK"), QString(), QString(), true, false, 1},
        {QStringLiteral("NUR101"), QStringLiteral("SANTOS"), QStringLiteral("JOCELYN"), QStringLiteral("MERCADO"),
         QStringLiteral("STAFF NURSE"), QString(), QString(), false, false, 0},
        {QStringLiteral("NUR102"), QStringLiteral("CRUZ"), QStringLiteral("MARK ANTHONY"), QStringLiteral("LOPEZ"),
         QStringLiteral("STAFF NURSE"), QString(), QString(), false, false, 0},
        {QStringLiteral("BIL201"), QStringLiteral("VILLANUEVA"), QStringLiteral("ROSALINDA"), QString(),
         QStringLiteral("BILLING OFFICER"), QString(), QString(), false, false, 0},
    };
    return list;
}

QString ordinal(int n)
{
    // 11, 12 and 13 take TH although they end in 1, 2 and 3, and so do 111 to 113, which is why
    // the last two digits are tested first. Thus 2 gives 2ND, 11 gives 11TH and 21 gives 21ST.
    const int lastTwo = n % 100;
    const char* suffix = "TH";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1: suffix = "ST"; break;
        case 2: suffix = "ND"; break;
        case 3: suffix = "RD"; break;
        default: break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

struct StationDef {
    QString id, name;
    int floor = 0;     // 0 = a special unit
    bool south = false;
};

// Two floors come first, then the three special units, then further floors. A count of 10 gives
// 2N, 2S, 3N, 3S, ICU, PED, OB, 4N, 4S and 5N; a count of 4 or less has no special unit. A shorter
// list is the beginning of a longer one.
QVector<StationDef> stationDefs(int count)
{
    QVector<StationDef> list;
    auto floorStation = [](int floor, bool south) {
        return StationDef{QString::number(floor) + (south ? QStringLiteral("S") : QStringLiteral("N")),
                          ordinal(floor) + QStringLiteral(" FLOOR ") + (south ? QStringLiteral("SOUTH") : QStringLiteral("NORTH")),
                          floor, south};
    };
    const QVector<StationDef> special{{QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE UNIT"), 0, false},
                                      {QStringLiteral("PED"), QStringLiteral("PEDIA WARD"), 0, false},
                                      {QStringLiteral("OB"), QStringLiteral("OB-GYNE WARD"), 0, false}};
    int floor = 2;
    bool south = false;
    // The special units fill positions 4 to 6. Floor and side do not advance meanwhile, so the
    // floors continue after them without a gap.
    while (list.size() < count) {
        if (list.size() >= 4 && list.size() < 7)
            list.push_back(special[list.size() - 4]);
        else {
            list.push_back(floorStation(floor, south));
            // The floor goes up only after its south station, so north and south share a floor
            // number.
            if (south)
                ++floor;
            south = !south;
        }
    }
    return list;
}

// Wall-clock times of the hospital, kept in UTC only so that no daylight-saving
// rule of the machine shifts them; they are stored as the text they show.
QDateTime at(const QDate& d, int hour, int minute) { return QDateTime(d, QTime(hour, minute), Qt::UTC); }

// Completed years on the given day. Someone born on 15 March 2000 is 23 on 14 March 2024 and 24 a
// day later. A day before the birth gives 0 instead of a negative age.
QString ageText(const QDate& birth, const QDate& on)
{
    int years = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    return QString::number(std::max(0, years));
}

struct Person {
    QString hospNum, last, first, middle, sex;
    QDate birth;
    // 0 for people under 18, otherwise a code from 1 to 7.
    int civil = 1;
    QString street, barangay, zip, town, province, nationality, religion;
};

// Past stays have a discharge date before today. Confined means admitted on an earlier day and
// still in the hospital, Today means admitted this morning; these two together are the open
// admissions.
enum class Stay { Past, Confined, Today };

struct Admission {
    Stay stay = Stay::Past;
    // Index into m_people. People are referred to by position, so that vector must not be
    // reordered once admissions exist.
    int person = 0;
    // dcrDate is invalid as long as the patient is in the hospital. A valid billingDate on an open
    // admission marks a patient who may go home, and requestsAndNotices() relies on that.
    QDateTime admDate, dcrDate, billingDate;
    // An empty dietId means that no diet has been ordered yet. The company is empty unless the
    // patient is an HMO member.
    QString idNum, roomId, dietId, dietRemarks, doctorId, company, diagnosis;
    int station = -1;
    bool cashBasis = false;
    bool hmo = false;
};

struct Room {
    QString id;
    int roomClass; // index into kRoomClasses
    // Index into m_stations, like Admission::station.
    int station;
};

// Hands out the hospital's numbers in order.
class Counter {
public:
    explicit Counter(qint64 first) : m_next(first) {}
    qint64 next() { return m_next++; }
    // The first number not yet handed out; asking for it does not use it up.
    qint64 peek() const { return m_next; }

private:
    qint64 m_next;
};

// Fills with zeros from the left: padded(7, 3) gives "007". A number that is already longer than
// the width is not cut, so padded(1234, 3) gives "1234".
QString padded(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// ---------------------------------------------------------------------------
class HospitalBuilder {
public:
    HospitalBuilder(Connection& c, const HospitalSize& size, const QDate& today)
        : m_c(c), m_size(size), m_today(today), m_dice(size.seed)
    {
    }

    // The order is needed. settingsAndCodes() fills the lists of diets, doctors and HMOs, and
    // stationsAndRooms() the rooms, that admissions() draws from; admissions() in turn needs the
    // people. chargesAndBilling() reads the walk-in numbers that patientRows() assigns. counters()
    // must come last, when no more slip, assessment or control numbers are taken.
    void build()
    {
        settingsAndCodes();
        stationsAndRooms();
        employeesAndRights();
        people();
        admissions();
        patientRows();
        dietaryRecords();
        requestsAndNotices();
        chargesAndBilling();
        laboratoryAndNursing();
        counters();
    }

private:
    Connection& m_c;
    HospitalSize m_size;
    QDate m_today;
    Dice m_dice;

    QVector<StationDef> m_stations;
    QVector<Room> m_rooms;
    QVector<Person> m_people;
    QVector<Admission> m_admissions; // in admission order
    // Positions in the sorted m_admissions, filled after the sort. Any later reordering of the
    // admissions would make them point at other patients.
    QVector<int> m_open;             // indexes of the admissions not discharged
    // Holds a diet ID once per unit of its weight, so an even draw from this list is a weighted
    // draw of diets.
    QStringList m_activeDiets;       // weighted
    QStringList m_doctors;
    // Kept in the order in which the company IDs H01, H02 and so on were given, because
    // patientRows() works out the ID from the position.
    QStringList m_hmos;
    // The last numbers are not stored here but written by counters(), so these three start values
    // and that method belong together.
    Counter m_slip{1001};
    Counter m_assessment{501};
    Counter m_controlNumber{101};

    // Inserts a short fixed list of rows.
    void insertRows(const QString& table, const char* columns, const QVector<QVariantList>& rows)
    {
        BulkInsert insert(m_c, table, cols(columns));
        for (const QVariantList& row : rows)
            insert.add(row);
        insert.finish();
    }

    QString employeeName(int i) const
    {
        const Employee& e = employees().at(i);
        return e.last + QStringLiteral(", ") + e.first;
    }

    const Person& personOf(const Admission& a) const { return m_people[a.person]; }
    QString patientName(const Admission& a) const
    {
        const Person& p = personOf(a);
        return p.last + QStringLiteral(", ") + p.first + QLatin1Char(' ') + p.middle;
    }
    // An unknown or empty ID gives a null string, so callers that may have no diet replace the ID
    // first or skip the patient.
    QString dietName(const QString& id) const
    {
        for (const DietDef& d : kDiets)
            if (id == QLatin1String(d.id))
                return QString::fromUtf8(d.diet);
        return QString();
    }
    // These are the two diets with type 5 in kDiets; another tube-feeding diet has to be added
    // here as well to get its feeding rows.
    static bool isEnteral(const QString& dietId) { return dietId == QLatin1String("OF") || dietId == QLatin1String("TF"); }

    // --- program settings and code tables ------------------------------------
    void settingsAndCodes()
    {
        // The password is put in upper case before it is hashed, so the stored hash belongs to the
        // upper-case form and not to the text that demoSupervisorPassword() returns.
        m_c.execute(QStringLiteral(
                        "INSERT INTO PATIENT_DATA..tbHospitalInfo (id, Company, Address1, Address2, TelNo, MTSServerName, "
                        "ClientName, PediaAgeLimit, AllowZeroOnhand, OPDPassword) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("SAN RAFAEL MEDICAL CENTER"), QStringLiteral("1250 E. RODRIGUEZ SR. AVE., QUEZON CITY"),
                     QStringLiteral("METRO MANILA, PHILIPPINES"), QStringLiteral("(02) 8723-0101"),
                     QStringLiteral("SRMC-MTS01"), QStringLiteral(""), 18, 0,
                     suite::db::hashPassword(demoSupervisorPassword().toUpper(), hashCost())});

        // The values follow the column list one by one. The 50.0 is LessAmount; the others are
        // switches with 0 or 1.
        m_c.execute(QStringLiteral(
                        "INSERT INTO STATION..tbDietarySetup (id, IsAllowedHMORate, AllowUpdateDiet, AllowViewResults, "
                        "IsAllowShowAgentDietUpdate, LessAmount, IsAllowPostChargeOnCashPatient, IsAllowBirthDayNotification, "
                        "IsAllowUseNutritionCarePlanNew, isAllowViewOutPatient, IsActiveCashBasis) "
                        "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {0, 1, 1, 1, 50.0, 0, 1, 1, 1, 1});
        m_c.execute(QStringLiteral("INSERT INTO STATION..tbDietarySnack (id, RemarksAM, RemarksPM, RemarksDate) VALUES (1, ?, ?, ?)"),
                    {QStringLiteral("SUGAR-FREE CRACKERS AND 1 GLASS LOW-FAT MILK"),
                     QStringLiteral("1 SLICE WHEAT BREAD WITH TUNA SPREAD"), at(m_today.addDays(-1), 14, 5)});
        m_c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES (?, ?)"), {QStringLiteral("89"), 0});

        BulkInsert roomClasses(m_c, QStringLiteral("BUILD_FILE..tbCoRoomClass"), cols("RoomClassID RoomClass"));
        for (const RoomClass& rc : kRoomClasses)
            roomClasses.add({QString::fromLatin1(rc.id), QString::fromLatin1(rc.name)});
        roomClasses.finish();

        insertRows(QStringLiteral("BUILD_FILE..tbCoDietRoomClass"), "DietRoomClassID DietRoomClass", {
            {QStringLiteral("REG"), QStringLiteral("REGULAR TRAY")},
            {QStringLiteral("VIP"), QStringLiteral("VIP TRAY")},
            {QStringLiteral("PED"), QStringLiteral("PEDIATRIC TRAY")},
        });

        BulkInsert types(m_c, QStringLiteral("BUILD_FILE..tbCoDietType"), cols("DietTypeID DietType"));
        // The position plus one becomes the DietTypeID that DietDef::type names, so the order must
        // not change on its own.
        const char* const typeNames[] = {"REGULAR", "THERAPEUTIC", "LIQUID", "NOTHING PER ORAL", "ENTERAL"};
        for (int i = 0; i < 5; ++i)
            types.add({QString::number(i + 1), QString::fromLatin1(typeNames[i])});
        types.finish();

        insertRows(QStringLiteral("BUILD_FILE..tbcoDietClass"), "DietClassID DietClass", {
            {QStringLiteral("R"), QStringLiteral("REGULAR")},
            {QStringLiteral("T"), QStringLiteral("THERAPEUTIC")},
            {QStringLiteral("L"), QStringLiteral("LIQUID")},
            {QStringLiteral("N"), QStringLiteral("NPO")},
            {QStringLiteral("EF"), QStringLiteral("ENTERAL FEEDING")},
        });

        insertRows(QStringLiteral("BUILD_FILE..tbcoDietColor"), "DietColorID DietColor", {
            {QStringLiteral("P"), QStringLiteral("PINK")},
            {QStringLiteral("B"), QStringLiteral("BLUE")},
            {QStringLiteral("W"), QStringLiteral("WHITE")},
            {QStringLiteral("Y"), QStringLiteral("YELLOW")},
            {QStringLiteral("G"), QStringLiteral("GREEN")},
        });

        BulkInsert diets(m_c, QStringLiteral("BUILD_FILE..tbcoDiet"),
                         cols("DietID Diet Remark DietTypeID Classification Status DietColorID"));
        for (const DietDef& d : kDiets) {
            diets.add({QString::fromLatin1(d.id), QString::fromUtf8(d.diet), QString::fromUtf8(d.remark),
                       QString::fromLatin1(d.type), QString::fromLatin1(d.dietClass), QString::fromLatin1(d.status),
                       QString::fromLatin1(d.color)});
            // Repeats the ID as often as the weight says. Weight 0 adds nothing, which keeps the
            // inactive diet out of the draw although its row has just been written.
            for (int w = 0; w < d.weight; ++w)
                m_activeDiets << QString::fromLatin1(d.id);
        }
        diets.finish();

        BulkInsert remarks(m_c, QStringLiteral("BUILD_FILE..tbCoDietRemarks"), cols("Code Remarks Status"));
        for (int i = 0; i < kDietRemarkTexts.size(); ++i)
            remarks.add({QString::number(i + 1), kDietRemarkTexts[i], i == kDietRemarkTexts.size() - 1 ? 0 : 1});
        remarks.finish();

        insertRows(QStringLiteral("BUILD_FILE..tbcoDietitian"), "DietitianID Dietitian Status", {
            {QStringLiteral("1"), QStringLiteral("MARIA CLARA S. REYES, RND"), QStringLiteral("A")},
            {QStringLiteral("2"), QStringLiteral("JOSÉ I. PEÑA, RND"), QStringLiteral("A")},
            {QStringLiteral("3"), QStringLiteral("LORNA T. GARCIA, RND"), QStringLiteral("A")},
            {QStringLiteral("4"), QStringLiteral("ELENA V. D`SOUZA, RND"), QStringLiteral("I")},
        });

        // Only PH and CS have a location, a stock card code and SearchInventory 1. These are the
        // two revenue codes that the rows of kStock use.
        insertRows(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
                   "RevenueID ItemName DietActive LocationID StockCardRevenueid WithItems SearchInventory", {
            {QStringLiteral("DI"), QStringLiteral("DIETARY"), QStringLiteral("Y"), kNull, kNull, QStringLiteral("Y"), 0},
            {QStringLiteral("DT"), QStringLiteral("DIETARY TRAYS"), QStringLiteral("N"), kNull, kNull, QStringLiteral("Y"), 0},
            {QStringLiteral("MD"), QStringLiteral("DOCTORS' FEES"), QStringLiteral("Y"), kNull, kNull, QStringLiteral("Y"), 0},
            {QStringLiteral("PH"), QStringLiteral("PHARMACY"), QStringLiteral("Y"), QStringLiteral("20"), QStringLiteral("PH"),
             QStringLiteral("Y"), 1},
            {QStringLiteral("CS"), QStringLiteral("CENTRAL SUPPLY"), QStringLiteral("Y"), QStringLiteral("30"),
             QStringLiteral("CS"), QStringLiteral("Y"), 1},
            {QStringLiteral("LB"), QStringLiteral("LABORATORY"), QStringLiteral("N"), kNull, kNull, QStringLiteral("Y"), 0},
            {QStringLiteral("RM"), QStringLiteral("ROOM AND BOARD"), QStringLiteral("N"), kNull, kNull, QStringLiteral("N"), 0},
        });

        // Rates rise with the room class; HMO patients pay the ward rate.
        BulkInsert items(m_c, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
                         cols("ItemID RevenueID OtherRevenue RateA RateB RateC RateD RateE RateF RateG RateH Status"));
        BulkInsert listing(m_c, QStringLiteral("BILLING..tbBillExamListing"), cols("RevenueID ItemID Description FixRate"));
        for (const ItemDef& it : kItems) {
            // The row must grow in the order of the columns: ID, revenue code and name here, then
            // RateA to RateG in the loop, then RateH and the status.
            QVariantList row{QString::fromLatin1(it.id), QString::fromLatin1(it.revenue), QString::fromUtf8(it.name)};
            // Each step adds 15 percent of the ward rate, not of the rate before it: 120 becomes
            // 138 for class B, 156 for class C and 228 for class G.
            for (int k = 0; k < 7; ++k)
                row << it.rateA * (1.0 + 0.15 * k);
            // The eighth rate, RateH, repeats the ward rate. chargesAndBilling() charges HMO
            // patients the same amount.
            row << it.rateA << QStringLiteral("A");
            items.add(row);
            listing.add({QString::fromLatin1(it.revenue), QString::fromLatin1(it.id), QString::fromUtf8(it.name),
                         QString::fromLatin1(it.fixRate)});
        }
        items.finish();
        listing.finish();

        BulkInsert stockItems(m_c, QStringLiteral("INVENTORY..tbInvMaster"),
                              cols("ItemID ItemName GenericName Unit RevenueID SellingPrice Status"));
        BulkInsert onHand(m_c, QStringLiteral("INVENTORY..tbinvent"), cols("ItemID LocationID OnHand"));
        // Fills two tables from one list, so that an item in the master table also has its stock
        // row at its location, even when the quantity is 0.
        for (const StockDef& s : kStock) {
            stockItems.add({QString::fromLatin1(s.id), QString::fromLatin1(s.name), QString::fromLatin1(s.generic),
                            QString::fromLatin1(s.unit), QString::fromLatin1(s.revenue), s.price, QStringLiteral("A")});
            onHand.add({QString::fromLatin1(s.id), QString::fromLatin1(s.location), double(s.onHand)});
        }
        stockItems.finish();
        onHand.finish();

        BulkInsert doctors(m_c, QStringLiteral("BUILD_FILE..tbCoDoctor"),
                           cols("DoctorID LastName FirstName MiddleName Specialization DoctorFee Status"));
        const QStringList specialties{QStringLiteral("INTERNAL MEDICINE"), QStringLiteral("SURGERY"), QStringLiteral("PEDIATRICS"),
                                      QStringLiteral("OBSTETRICS-GYNECOLOGY"), QStringLiteral("NEPHROLOGY"),
                                      QStringLiteral("ENDOCRINOLOGY"), QStringLiteral("CARDIOLOGY")};
        // Two doctors per station, but at least 8 and at most 60: three stations still get 8, and
        // forty get 60 rather than 80.
        const int doctorCount = std::clamp(m_size.stations * 2, 8, 60);
        for (int i = 0; i < doctorCount; ++i) {
            const QString id = QStringLiteral("D") + padded(i + 1, 3);
            const bool male = m_dice.chance(55);
            // The draws stand in a braced list, which C++ evaluates from left to right, so names
            // come out in the same order with every compiler. The fee runs from 500 to 900 in
            // steps of 100 and then starts again.
            doctors.add({id, m_dice.pick(kLastNames), male ? m_dice.pick(kMaleNames) : m_dice.pick(kFemaleNames),
                         m_dice.pick(kLastNames), specialties[i % specialties.size()], 500.0 + 100 * (i % 5),
                         QStringLiteral("A")});
            m_doctors << id;
        }
        doctors.finish();

        BulkInsert towns(m_c, QStringLiteral("BUILD_FILE..tbCoTown"), cols("ZipCode Town Province"));
        for (const Town& t : kTowns)
            towns.add({QString::fromLatin1(t.zip), QString::fromLatin1(t.town), QString::fromLatin1(t.province)});
        towns.finish();

        BulkInsert nationalities(m_c, QStringLiteral("BUILD_FILE..tbCoNationality"), cols("NationalityID Nationality"));
        const char* const nations[] = {"FILIPINO", "AMERICAN", "CHINESE", "KOREAN", "JAPANESE"};
        // IDs have two digits, "01" to "05". newPerson() writes these IDs without looking them up,
        // so the number of entries must match its range; the religions below work the same way
        // with "01" to "06".
        for (int i = 0; i < 5; ++i)
            nationalities.add({padded(i + 1, 2), QString::fromLatin1(nations[i])});
        nationalities.finish();

        BulkInsert religions(m_c, QStringLiteral("BUILD_FILE..tbCoReligion"), cols("ReligionID Religion"));
        const char* const faiths[] = {"ROMAN CATHOLIC", "IGLESIA NI CRISTO", "ISLAM", "BORN AGAIN CHRISTIAN",
                                      "SEVENTH-DAY ADVENTIST", "AGLIPAYAN"};
        for (int i = 0; i < 6; ++i)
            religions.add({padded(i + 1, 2), QString::fromLatin1(faiths[i])});
        religions.finish();

        BulkInsert companies(m_c, QStringLiteral("BUILD_FILE..tbCoCompany"), cols("CompanyID Company IsHMO"));
        const char* const hmos[] = {"MAXICARE HEALTHCARE CORP.", "INTELLICARE", "MEDICARD PHILIPPINES", "PHILCARE"};
        for (int i = 0; i < 4; ++i) {
            companies.add({QStringLiteral("H") + padded(i + 1, 2), QString::fromLatin1(hmos[i]), 1});
            // The name goes into the list in the same pass that gives the ID, which keeps position
            // 0 at H01, 1 at H02 and so on.
            m_hmos << QString::fromLatin1(hmos[i]);
        }
        companies.add({QStringLiteral("C01"), QStringLiteral("SAN MIGUEL CORPORATION"), 0});
        companies.add({QStringLiteral("C02"), QStringLiteral("MERALCO"), 0});
        companies.finish();

        insertRows(QStringLiteral("BUILD_FILE..tbCoLabSection"), "LabSectionID SectionName", {
            {QStringLiteral("A"), QStringLiteral("CLINICAL CHEMISTRY")},
            {QStringLiteral("B"), QStringLiteral("HEMATOLOGY")},
        });
        BulkInsert exams(m_c, QStringLiteral("BUILD_FILE..tbCoLabExam"), cols("LabExamID LabExam LabresultName LabSectionID"));
        BulkInsert values(m_c, QStringLiteral("BUILD_FILE..tbCoLabValues"), cols("Code Description NormalValues"));
        // Exam and value rows share one code, and the same code later identifies the results of
        // the patients.
        for (const LabExamDef& e : kLabExams) {
            exams.add({QString::fromLatin1(e.id), QString::fromLatin1(e.exam), QString::fromLatin1(e.exam), QStringLiteral("A")});
            values.add({QString::fromLatin1(e.id), QString::fromLatin1(e.exam), kNull});
        }
        // This exam appears only in the catalog. It is not part of kLabExams, so
        // laboratoryAndNursing() makes no results for it.
        exams.add({QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("HEMOGLOBIN"), QStringLiteral("B")});
        exams.finish();
        values.finish();
    }

    // --- stations and rooms --------------------------------------------------
    void stationsAndRooms()
    {
        // At least one station is created even when the size says 0; the divisions and remainders
        // by the number of stations here and in admissions() need that.
        m_stations = stationDefs(std::max(1, m_size.stations));
        BulkInsert stations(m_c, QStringLiteral("BUILD_FILE..tbCoStation"), cols("StationID Station Status ReportOrder"));
        for (int i = 0; i < m_stations.size(); ++i)
            stations.add({m_stations[i].id, m_stations[i].name, QStringLiteral("A"), i + 1});
        stations.finish();

        const int open = m_size.confinedPatients + m_size.newAdmissionsToday;
        // Rounded up, as the first stations take one patient more when the number does not divide
        // evenly. For largeHospital() that is 1545 patients over 40 stations, so 39.
        const int perStation = (open + int(m_stations.size()) - 1) / int(m_stations.size());
        BulkInsert rooms(m_c, QStringLiteral("BUILD_FILE..tbCoRoom"),
                         cols("RoomID RoomDescription DietRoomClassID RoomClassID StationID Beds"));
        for (int s = 0; s < m_stations.size(); ++s) {
            const StationDef& st = m_stations[s];
            int beds = 0;
            // A station gets at least 8 rooms, then more until its beds exceed its share of open
            // patients by a quarter. With a share of 39 the goal is 48 beds: the first 8 rooms of
            // a floor station hold 11, so 7 wards of 6 follow and the total is 53.
            for (int k = 0; k < 8 || beds < perStation + perStation / 4; ++k) {
                int cls = 0; // ward
                // The intensive care unit has one isolation room, and the rest are intensive care
                // rooms. With one bed each, it needs as many rooms as it needs beds.
                if (st.id == QLatin1String("ICU"))
                    cls = k == 0 ? 6 : 5;
                else if (k == 0)
                    cls = 4;
                else if (k == 1)
                    cls = 3;
                else if (k <= 4)
                    cls = 2;
                else if (k <= 7)
                    cls = 1;
                QString id;
                // North rooms count from 1 and south rooms from 51 within a floor: the first rooms
                // on floor 3 are 301 and 351. Only 49 rooms fit before north would run into south,
                // so later ones, and those of the special units, are named after the station, as
                // in "3N-50" or "ICU-01".
                if (st.floor > 0 && k < 49)
                    id = QString::number(st.floor * 100 + (st.south ? 51 : 1) + k);
                else
                    id = st.id + QLatin1Char('-') + padded(k + 1, 2);
                // The pediatric station takes precedence over the room class. Elsewhere deluxe
                // rooms and suites, classes 3 and 4, get the VIP tray and the others the regular
                // one.
                const QString dietClass = st.id == QLatin1String("PED") ? QStringLiteral("PED")
                                          : cls >= 3 && cls <= 4         ? QStringLiteral("VIP")
                                                                         : QStringLiteral("REG");
                rooms.add({id, QStringLiteral("%1 ROOM %2").arg(QString::fromLatin1(kRoomClasses[cls].name), id),
                           k == 2 ? kNull : QVariant(dietClass), QString::fromLatin1(kRoomClasses[cls].id), st.id,
                           kRoomClasses[cls].beds});
                // Pushed in the same order as the rows are written, with the station as an index;
                // the later steps find rooms through this vector and not through the database.
                m_rooms.push_back({id, cls, s});
                beds += kRoomClasses[cls].beds;
            }
        }
        rooms.finish();
    }

    // --- employees, their access and rights ------------------------------------
    suite::db::HashCost hashCost() const
    {
        // One choice for every hash the builder writes: sign-in passwords, access codes and the
        // password in the hospital settings. The fast setting keeps a load from spending its time
        // on hashing.
        return m_size.fastPasswordHashes ? suite::db::HashCost::Minimal : suite::db::HashCost::Interactive;
    }

    void employeesAndRights()
    {
        BulkInsert master(m_c, QStringLiteral("PASSWORD..tbpasswordmaster"),
                          cols("EmployeeID LastName FirstName MiddleName Position PasswordHash"));
        BulkInsert departments(m_c, QStringLiteral("PASSWORD..tbpassworddepartment"),
                               cols("EmployeeID DeptCode AccessCode IsSupervisor"));
        BulkInsert rights(m_c, QStringLiteral("STATION..tbDietUserSettings"), cols(kRightsColumns));
        for (const Employee& e : employees()) {
            // The password is stored only as a hash. Without a password there is Null, not the
            // hash of an empty text.
            master.add({e.id, e.last, e.first, e.middle.isEmpty() ? kNull : QVariant(e.middle), e.position,
                        e.password.isEmpty() ? kNull : QVariant(suite::db::hashPassword(e.password, hashCost()))});
            // Everyone gets one department row: "12" for dietary staff and "05" for the others.
            // Only a supervisor has an access code, hashed in the scrambled form that the dialog
            // sends.
            if (e.dietary)
                departments.add({e.id, QStringLiteral("12"),
                                 e.supervisor ? QVariant(suite::db::hashPassword(kSupervisorScrambledAccessCode, hashCost())) : kNull,
                                 e.supervisor ? 1 : 0});
            else
                departments.add({e.id, QStringLiteral("05"), kNull, 0});
            // Checked only after the master and department rows are added, so an employee without
            // rights still exists and merely has no row in tbDietUserSettings.
            if (e.rights == 0)
                continue;
            QVariantList row{e.id};
            // A clerk updates diets, posts charges, prints the diet list and
            // census and enters receivables; the rest is left Null (not granted).
            const QSet<int> clerk{1, 2, 3, 5, 15};
            // r is the position in kRightsColumns after EmpID: 3 is isDietList, 5 is isDailyCensus
            // and 15 is isReceivableEntry. The loop must run over exactly as many rights as that
            // list names, or the row and its columns no longer match.
            for (int r = 1; r <= 15; ++r)
                row << (e.rights == 2 || clerk.contains(r) ? QVariant(1) : kNull);
            rights.add(row);
        }
        master.finish();
        departments.finish();
        rights.finish();
    }

    // --- the people ------------------------------------------------------------
    Person newPerson(qint64 number, int minAge, int maxAge)
    {
        // Makes a person without writing a row, and uses up a good dozen draws. Callers decide the
        // number; the ages are completed years with both bounds included.
        Person p;
        p.hospNum = padded(number, 7);
        p.sex = m_dice.chance(50) ? QStringLiteral("M") : QStringLiteral("F");
        p.last = m_dice.pick(kLastNames);
        p.first = p.sex == QLatin1String("M") ? m_dice.pick(kMaleNames) : m_dice.pick(kFemaleNames);
        p.middle = m_dice.pick(kLastNames);
        const int age = m_dice.between(minAge, maxAge);
        // Going back 1 to 364 days more leaves the completed age unchanged. On 10 June 2024 an age
        // of 30 gives a birth date from 11 June 1993 to 9 June 1994.
        p.birth = m_today.addYears(-age).addDays(-m_dice.between(1, 364));
        // Birthdays today are placed on purpose, never by chance.
        if (p.birth.month() == m_today.month() && p.birth.day() == m_today.day())
            p.birth = p.birth.addDays(-1);
        p.civil = age < 18 ? 0 : m_dice.between(1, 7);
        p.street = m_dice.pick(kStreets).arg(m_dice.between(1, 250));
        p.barangay = m_dice.pick(kBarangays);
        const Town& t = kTowns[m_dice.between(0, int(std::size(kTowns)) - 1)];
        p.zip = QString::fromLatin1(t.zip);
        p.town = QString::fromLatin1(t.town);
        p.province = QString::fromLatin1(t.province);
        // Nineteen in twenty get "01", the first row of tbCoNationality; the others get one of the
        // four remaining rows.
        p.nationality = m_dice.chance(95) ? QStringLiteral("01") : padded(m_dice.between(2, 5), 2);
        const int faith = m_dice.between(0, 99);
        // Splits 0 to 99 into bands: 80 percent get religion 1, 8 percent get 2, 5 percent get 3,
        // 4 percent get 4, and the last 3 percent share 5 and 6.
        p.religion = padded(faith < 80 ? 1 : faith < 88 ? 2 : faith < 93 ? 3 : faith < 97 ? 4 : m_dice.between(5, 6), 2);
        return p;
    }

    // The vector has three blocks in a fixed order: patients with an open admission, returning
    // patients for the past stays, then out-patients. admissions() and patientRows() work out the
    // borders again with the same formulas, so a change to one of these counts must be made there
    // too.
    void people()
    {
        const int open = m_size.confinedPatients + m_size.newAdmissionsToday;
        // Seven people for ten past stays, so some return more than once. 50000 stays are shared
        // by 35000 people.
        const int returning = std::max(0, m_size.pastAdmissions * 7 / 10);
        const int outPatients = std::max(4, m_size.confinedPatients / 25);
        const int total = open + returning + outPatients;
        m_people.reserve(total);
        for (int i = 0; i < total; ++i)
            m_people.push_back(newPerson(100001 + i, 1, 88));
        // A few confined patients celebrate their birthday today.
        const int celebrants = std::min(open, std::max(2, m_size.confinedPatients / 50));
        for (int i = 0; i < celebrants; ++i) {
            // Steps of 7 spread the birthdays over the confined patients: 0, 7, 14 and so on,
            // starting over at the end. The lower bound of 1 avoids a division by zero when nobody
            // is confined.
            Person& p = m_people[i * 7 % std::max(1, m_size.confinedPatients)];
            int year = m_today.year() - m_dice.between(20, 80);
            while (!QDate(year, m_today.month(), m_today.day()).isValid())
                --year; // 29 February: a leap year
            p.birth = QDate(year, m_today.month(), m_today.day());
        }
        // Names that must survive the trip through both databases.
        if (total > 3) {
            m_people[1].last = QStringLiteral("DELA CRUZ");
            m_people[1].first = QStringLiteral("JUAN");
            m_people[2].last = QStringLiteral("O'BRIEN-PEÑA");
            m_people[2].first = QStringLiteral("JOSÉ MARÍA");
        }

        BulkInsert master(m_c, QStringLiteral("PATIENT_DATA..tbMaster"),
                          cols("HospNum LastName FirstName MiddleName BirthDate Sex CivilStatus HouseStreet Barangay ZipCode "
                               "Town Province NationalityID ReligionID AccountNum TelNo"));
        BulkInsert allergies(m_c, QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
                             cols("HospNum Allergy1 Allergy2 Allergy3 Allergy4 Allergy5"));
        for (const Person& p : m_people) {
            // The hospital number is also written as the account number; patientRows() uses it as
            // the account of patients who have no HMO.
            master.add({p.hospNum, p.last, p.first, p.middle, p.birth, p.sex, p.civil, p.street, p.barangay, p.zip, p.town,
                        p.province, p.nationality, p.religion, p.hospNum,
                        QStringLiteral("09%1").arg(m_dice.between(170000000, 989999999))});
            if (m_dice.chance(10)) {
                const QString first = m_dice.pick(kAllergies);
                QString second = m_dice.pick(kAllergies);
                // The two draws may give the same allergy. It is then written once and the second
                // column stays Null.
                allergies.add({p.hospNum, first, second == first ? kNull : QVariant(second), kNull, kNull, kNull});
            }
        }
        master.finish();
        allergies.finish();
    }

    // --- admissions ----------------------------------------------------------
    void admissions()
    {
        const int confined = m_size.confinedPatients;
        const int today = m_size.newAdmissionsToday;
        const int open = confined + today;
        m_admissions.reserve(open + m_size.pastAdmissions);

        // Open admissions first (patients 0 .. open-1), spread evenly over the stations.
        QVector<QVector<int>> bedsByStation(m_stations.size());
        // Lists a room once for each of its beds, so a ward of six appears six times. After the
        // shuffle, taking the entries in turn fills the rooms in random order but puts no more
        // patients in a room than it has beds.
        for (int r = 0; r < m_rooms.size(); ++r)
            for (int b = 0; b < kRoomClasses[m_rooms[r].roomClass].beds; ++b)
                bedsByStation[m_rooms[r].station] << r;
        for (auto& beds : bedsByStation)
            m_dice.shuffle(beds);
        QVector<int> nextBed(m_stations.size(), 0);

        for (int i = 0; i < open; ++i) {
            Admission a;
            a.stay = i < confined ? Stay::Confined : Stay::Today;
            a.person = i;
            // Hands out the stations in turn, so their numbers of open patients differ by at most
            // one.
            a.station = i % int(m_stations.size());
            auto& beds = bedsByStation[a.station];
            // Takes the next free bed of the station. stationsAndRooms() provides at least as many
            // beds as a station's share of patients, so the remainder is only a guard against
            // reading past the end.
            a.roomId = m_rooms[beds[nextBed[a.station]++ % beds.size()]].id;
            // Confined patients came 1 to 20 days ago at any hour. Today's admissions fall between
            // 00:00 and 07:59.
            if (a.stay == Stay::Confined)
                a.admDate = at(m_today.addDays(-m_dice.between(1, 20)), m_dice.between(0, 23), m_dice.between(0, 59));
            else
                a.admDate = at(m_today, m_dice.between(0, 7), m_dice.between(0, 59));
            m_admissions << a;
        }
        // Past admissions over the last year, of returning patients.
        const int returningFirst = open;
        const int returningCount = std::max(1, m_size.pastAdmissions * 7 / 10);
        for (int i = 0; i < m_size.pastAdmissions; ++i) {
            Admission a;
            a.stay = Stay::Past;
            // At least 3 days back, so that a discharge moved to yesterday still lies after the
            // admission.
            const QDate admitted = m_today.addDays(-m_dice.between(3, 365));
            a.admDate = at(admitted, m_dice.between(0, 23), m_dice.between(0, 59));
            QDate discharged = admitted.addDays(m_dice.between(1, 10));
            // A long stay that began recently would end today or later, and then it would not be a
            // past stay. Admitted 4 days ago for 10 days, the patient is discharged yesterday
            // instead.
            if (discharged >= m_today)
                discharged = m_today.addDays(-1);
            a.dcrDate = at(discharged, m_dice.between(10, 17), m_dice.between(0, 59));
            // The bill is made between 09:00 and 09:59, before the earliest discharge hour of
            // 10:00 on the same day.
            a.billingDate = at(discharged, 9, m_dice.between(0, 59));
            // Some are earlier stays of today's patients, as long as they ended before.
            int person = returningFirst + m_dice.between(0, returningCount - 1);
            if (open > 0 && m_dice.chance(15)) {
                // Works only because the admissions are still unsorted: the first `open` entries
                // belong to the people with the same index. If the candidate's present stay began
                // before this one ended, the returning patient drawn above is kept, so no one is
                // in two beds at once.
                const int candidate = m_dice.between(0, open - 1);
                if (m_admissions[candidate].admDate > a.dcrDate)
                    person = candidate;
            }
            a.person = person;
            const Room& room = m_dice.pick(m_rooms);
            a.roomId = room.id;
            a.station = room.station;
            m_admissions << a;
        }
        // Admission numbers run with the admission date.
        std::stable_sort(m_admissions.begin(), m_admissions.end(),
                         [](const Admission& x, const Admission& y) { return x.admDate < y.admDate; });
        Counter idNumbers(300001);
        // Starts after the sort, because both the numbers and the positions stored in m_open
        // depend on the final order. The earliest admission gets 300001.
        for (int i = 0; i < m_admissions.size(); ++i) {
            Admission& a = m_admissions[i];
            a.idNum = QString::number(idNumbers.next());
            a.doctorId = m_dice.pick(m_doctors);
            a.diagnosis = m_dice.pick(kDiagnoses);
            a.hmo = m_dice.chance(20);
            a.company = a.hmo ? m_dice.pick(m_hmos) : QString();
            // Most have a diet; some of today's admissions have none yet.
            if (a.stay == Stay::Today && m_dice.chance(50))
                a.dietId.clear();
            else
                a.dietId = m_dice.pick(m_activeDiets);
            a.dietRemarks = m_dice.chance(30) ? m_dice.pick(kDietRemarkTexts) : QString();
            if (a.stay != Stay::Past)
                m_open << i;
        }
        // A few cash-basis accounts, and a few billed patients who may go home.
        const int cashBasis = std::max(2, confined / 40);
        const int mayGoHome = std::max(2, confined / 40);
        // Steps of 11 from position 3 spread the accounts over the open admissions: 3, 14, 25 and
        // so on, starting over at the end. The size test also covers a hospital without open
        // patients.
        for (int k = 0; k < cashBasis && k < m_open.size(); ++k)
            m_admissions[m_open[(k * 11 + 3) % m_open.size()]].cashBasis = true;
        // Steps of 13 from position 5, passing over today's admissions and patients already
        // chosen. `placed` counts only real hits, while k bounds the search, so the loop ends even
        // if there are too few confined patients.
        for (int k = 0, placed = 0; placed < mayGoHome && k < m_open.size(); ++k) {
            Admission& a = m_admissions[m_open[(k * 13 + 5) % m_open.size()]];
            if (a.stay != Stay::Confined || a.billingDate.isValid())
                continue;
            a.billingDate = at(m_today, 8, m_dice.between(0, 59));
            ++placed;
        }
    }

    // Writes one patient row per admission, with its diet data and, for some, height and weight.
    // The diet and measurement tables also take the out-patients further down, so they are
    // finished only after those.
    void patientRows()
    {
        BulkInsert patients(m_c, QStringLiteral("PATIENT_DATA..tbPatient"),
                            cols("IDNum HospNum AdmDate Age RoomID DcrDate BillingDate LateCharges PatientType AccountNum "
                                 "Company Class AttendingDrID OkeyXRay OkeyUltra OkeyCT Diagnosis Complaint Watcher AdmittedBy"));
        BulkInsert patient2(m_c, QStringLiteral("PATIENT_DATA..tbpatient2"),
                            cols("IDNum DietID DietRemarks IsDietCounseling IsDoneCounseling OkeyDiet AskCashBasis PatientsMed"));
        BulkInsert history(m_c, QStringLiteral("PATIENT_DATA..tbpatientHistory"), cols("IDNum HospNum Height Weight"));
        for (const Admission& a : m_admissions) {
            const Person& p = personOf(a);
            const bool past = a.stay == Stay::Past;
            const QString watcher = past || m_dice.chance(25)
                                        ? QString()
                                        : m_dice.pick(kFemaleNames) + QLatin1Char(' ') + p.last + QStringLiteral(" (RELATIVE)");
            // An HMO patient's account is the company ID: position 0 in m_hmos gives H01. The
            // company was picked from that same list, so the search finds it. The others use their
            // hospital number and the class "P" in place of "H".
            patients.add({a.idNum, p.hospNum, a.admDate, ageText(p.birth, a.admDate.date()), a.roomId,
                          a.dcrDate.isValid() ? QVariant(a.dcrDate) : kNull,
                          a.billingDate.isValid() ? QVariant(a.billingDate) : kNull, 0, QStringLiteral("I"),
                          a.hmo ? QStringLiteral("H") + padded(m_hmos.indexOf(a.company) + 1, 2) : p.hospNum,
                          a.company.isEmpty() ? kNull : QVariant(a.company), a.hmo ? QStringLiteral("H") : QStringLiteral("P"),
                          a.doctorId, m_dice.chance(30) ? 1 : 0, m_dice.chance(10) ? 1 : 0, m_dice.chance(5) ? 1 : 0,
                          a.diagnosis, m_dice.pick(kComplaints), watcher.isEmpty() ? kNull : QVariant(watcher),
                          QStringLiteral("NUR101")});
            const bool counseled = m_dice.chance(10);
            // Counseling of a past stay counts as done, while about half of it is still open for
            // present patients. A cash-basis account shows as 0 in OkeyDiet; AskCashBasis is 0 in
            // every row written here.
            patient2.add({a.idNum, a.dietId.isEmpty() ? kNull : QVariant(a.dietId),
                          a.dietRemarks.isEmpty() ? kNull : QVariant(a.dietRemarks), counseled ? 1 : 0,
                          counseled && (past || m_dice.chance(50)) ? 1 : 0, a.cashBasis ? 0 : 1, 0,
                          m_dice.chance(15) ? 1 : 0});
            // Open admissions get height and weight without exception, past stays in about 40
            // percent of cases.
            if (!past || m_dice.chance(40)) {
                const int age = ageText(p.birth, a.admDate.date()).toInt();
                // Children under 12 grow with their age: 5 years give height 100 and weight 23.
                // From 12 on, both are drawn independently from adult ranges.
                const int height = age < 12 ? 70 + age * 6 : m_dice.between(145, 180);
                const int weight = age < 12 ? 8 + age * 3 : m_dice.between(42, 95);
                history.add({a.idNum, p.hospNum, QString::number(height), QString::number(weight)});
            }
        }
        patients.finish();

        // Out-patient visits ("B" numbers) and walk-in cash patients.
        const int outPatients = std::max(4, m_size.confinedPatients / 25);
        // The out-patients are the last block of m_people, so the count above must be worked out
        // exactly as in people().
        const int firstOutPatient = int(m_people.size()) - outPatients;
        BulkInsert visits(m_c, QStringLiteral("PATIENT_DATA..tboutpatient"),
                          cols("IdNum HospNum AccountNum Company AdmDate DcrDate BillingDate Age PatientType AttendingDrID "
                               "Diagnosis Complaint"));
        for (int k = 0; k < outPatients; ++k) {
            const Person& p = m_people[firstOutPatient + k];
            const QString idNum = QString::number(700001 + k) + QLatin1Char('B');
            // Visits alternate: even ones are of today and still open, odd ones lie 1 to 60 days
            // back and are closed, billed after two hours and discharged after three.
            const bool todayVisit = k % 2 == 0;
            const QDate day = todayVisit ? m_today : m_today.addDays(-m_dice.between(1, 60));
            const QDateTime visit = at(day, m_dice.between(7, 11), m_dice.between(0, 59));
            // The visits 1, 4, 7 and so on are paid in cash: the account is the hospital number
            // and there is no company. The rest go to company C01.
            const bool cash = k % 3 == 1;
            visits.add({idNum, p.hospNum, cash ? p.hospNum : QStringLiteral("C01"),
                        cash ? kNull : QVariant(QStringLiteral("SAN MIGUEL CORPORATION")), visit, todayVisit ? kNull : QVariant(visit.addSecs(3 * 3600)),
                        todayVisit ? kNull : QVariant(visit.addSecs(2 * 3600)), ageText(p.birth, day), QStringLiteral("O"),
                        m_dice.pick(m_doctors), QStringLiteral("DIET COUNSELING, %1").arg(m_dice.pick(kDiagnoses)),
                        QStringLiteral("FOLLOW-UP CHECK-UP")});
            // Out-patients come for diet counseling, so it is marked as requested, and as done for
            // the earlier visits.
            patient2.add({idNum, m_dice.pick(m_activeDiets), kNull, 1, todayVisit ? 0 : 1, 1, 0, 0});
            history.add({idNum, p.hospNum, QString::number(m_dice.between(148, 178)), QString::number(m_dice.between(50, 98))});
        }
        visits.finish();
        patient2.finish();
        history.finish();

        BulkInsert walkIns(m_c, QStringLiteral("PATIENT_DATA..tbCashPatient"),
                           cols("LastName FirstName MiddleName BirthDate Age HouseStreet Barangay ZipCode CivilStatusID Sex "
                                "RegisterDate UserID"));
        const int walkInCount = std::max(5, m_size.confinedPatients / 20);
        for (int k = 0; k < walkInCount; ++k) {
            // The number 0 is only a filler here. Walk-ins get their real number below, once the
            // database has given them an entry number.
            Person p = newPerson(0, 18, 75);
            if (k == 0) {
                p.last = QStringLiteral("NUÑEZ");
                p.first = QStringLiteral("CARMELITA");
            }
            walkIns.add({p.last, p.first, p.middle, p.birth, ageText(p.birth, m_today), p.street, p.barangay, p.zip, p.civil,
                         p.sex, at(m_today.addDays(-m_dice.between(0, 90)), m_dice.between(8, 16), m_dice.between(0, 59)),
                         QStringLiteral("DIET02")});
        }
        walkIns.finish();
        // The hospital number follows the entry number: "W" and six digits.
        const auto ids = m_c.query(QStringLiteral("SELECT EntryID FROM PATIENT_DATA..tbCashPatient ORDER BY EntryID"));
        QVector<QVariantList> numbers;
        // The rows must be finished before they are read back, as the entry number is not among
        // the inserted columns. Entry 12 becomes "W000012". The pair stands in the order of the
        // question marks in the update: the new number, then the entry.
        for (const QVariantList& row : ids.rows())
            numbers.push_back({QStringLiteral("W") + padded(row[0].toLongLong(), 6), row[0]});
        m_c.executeMany(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = ? WHERE EntryID = ?"), numbers);
    }

    // --- diet history, instructions, enteral feeding -------------------------
    void dietaryRecords()
    {
        // For each admission with a diet this table gets one or two rows. The five other tables
        // here get rows only for open admissions.
        BulkInsert history(m_c, QStringLiteral("STATION..tbDietHistory"),
                           cols("IdNum HospNum DietID DietRemarks RoomID TransDate UserID"));
        BulkInsert audit(m_c, QStringLiteral("PATIENT_DATA..tbAdmUpdateLog"),
                         cols("HospNum IdNum UserID Remarks Module Version TransDate"));
        BulkInsert instructions(m_c, QStringLiteral("STATION..tbdietdipatient"),
                                cols("idnum TransDate DietID PatientType RoomID dietremarks UserID Visited DIPatient Verbal VHO"));
        BulkInsert tubeFeeding(m_c, QStringLiteral("STATION..tbDietEnteralFeeding"),
                               cols("IDNum DietID RoomID Remarks Volume Calories GoodUntil"));
        // A different table from tbDietEnteralFeeding above, despite the similar name. Tube-fed
        // patients in the hospital all get a row in this one, but only about 60 percent in the
        // other, with the same calories in both.
        BulkInsert census(m_c, QStringLiteral("STATION..tbDiet_EnteralFeeding"),
                          cols("idnum RoomID PatientName TotalCalories AmountPerFeeding Milk Status TransDate"));
        BulkInsert severalDiets(m_c, QStringLiteral("STATION..tbPatientDiets"),
                                cols("IdNum HospNum DietID ControlNum RoomID Remarks UserID TransDate"));
        const QStringList dietStaff{QStringLiteral("DIET01"), QStringLiteral("DIET02"), QStringLiteral("DIET05")};
        const QString version = QStringLiteral("8.0.42 ");

        for (const Admission& a : m_admissions) {
            if (a.dietId.isEmpty())
                continue;
            const Person& p = personOf(a);
            // No diet entry may be later than the discharge or, for open admissions, than 07:00
            // today.
            const QDateTime end = a.dcrDate.isValid() ? a.dcrDate : at(m_today, 7, 0);
            // An earlier diet first for some stays, then the current one.
            QDateTime when = a.admDate.addSecs(3600 * m_dice.between(1, 5));
            if (when > end)
                when = end;
            // About a third start on nothing by mouth or clear liquids and change to their diet 6
            // to 30 hours later, but not after the end set above.
            if (m_dice.chance(35)) {
                const QString first = m_dice.chance(50) ? QStringLiteral("NPO") : QStringLiteral("CLD");
                const QString user = m_dice.pick(dietStaff);
                history.add({a.idNum, p.hospNum, first, kNull, a.roomId, when, user});
                when = std::min(end, when.addSecs(3600 * m_dice.between(6, 30)));
            }
            const QString user = m_dice.pick(dietStaff);
            // Added after the earlier diet, so the last history row of a stay names the same diet
            // as its row in tbpatient2.
            history.add({a.idNum, p.hospNum, a.dietId, a.dietRemarks.isEmpty() ? kNull : QVariant(a.dietRemarks), a.roomId,
                         when, user});
            if (a.stay == Stay::Past)
                continue;
            audit.add({p.hospNum, a.idNum, user, QStringLiteral("UPDATED DIET TO %1").arg(dietName(a.dietId)),
                       QStringLiteral("Dietary"), version, when});
            if (m_dice.chance(40)) {
                // The day after the admission, or today if that day has not come yet.
                const QDate on = std::min(m_today, a.admDate.date().addDays(1));
                instructions.add({a.idNum, on, a.dietId, QStringLiteral("I"), a.roomId,
                                  dietName(a.dietId) + QLatin1Char('|') + (a.dietRemarks.isEmpty() ? QStringLiteral("AS ORDERED") : a.dietRemarks),
                                  QStringLiteral("DIET01"), 1, 1, m_dice.chance(30) ? 1 : 0, 0});
            }
            if (isEnteral(a.dietId)) {
                // A whole hundred from 1200 to 2000, drawn once so that both feeding tables agree.
                const int calories = m_dice.between(12, 20) * 100;
                if (m_dice.chance(60))
                    tubeFeeding.add({a.idNum, a.dietId, a.roomId, dietName(a.dietId), QStringLiteral("250 ML Q4H"),
                                     QString::number(calories), fmtDate(m_today.addDays(m_dice.between(1, 7)))});
                census.add({a.idNum, a.roomId, patientName(a), QString::number(calories), QStringLiteral("250 ML"),
                            a.dietId == QLatin1String("TF") ? QStringLiteral("GLUCERNA") : QStringLiteral("ENSURE"),
                            QStringLiteral("1"), when});
            }
            if (m_dice.chance(5)) {
                // One control number ties the two diets of the patient together, so it is taken
                // once before both rows.
                const QString control = QString::number(m_controlNumber.next());
                severalDiets.add({a.idNum, p.hospNum, a.dietId, control, a.roomId, kNull, user, when});
                severalDiets.add({a.idNum, p.hospNum, QStringLiteral("DM1500"), control, a.roomId, QStringLiteral("SNACKS AT 3PM"),
                                  user, when});
            }
        }
        history.finish();
        audit.finish();
        instructions.finish();
        tubeFeeding.finish();
        census.finish();
        severalDiets.finish();
    }

    static QString fmtDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

    // --- requests, notices, meals, transfers --------------------------------
    void requestsAndNotices()
    {
        BulkInsert requests(m_c, QStringLiteral("STATION..tbDietCommunication"),
                            cols("IdNum HospNum RoomID TransDate DietID Request Specification Doctor Diagnosis Remarks Nurse "
                                 "ExtraMeal Yes2 Status ProcessedBy ProcessedDate"));
        BulkInsert transfers(m_c, QStringLiteral("STATION..tbRoomTransfer"),
                             cols("IdNum HospNum FromRoomID ToRoomID TransferDate UserID Remarks"));
        BulkInsert notices(m_c, QStringLiteral("STATION..tbDischargeNotice"),
                           cols("IdNum HospNum RoomID Doctor NoticeDate OrderedDate DischargeNurse Remarks ClearDate "
                                "DTStaffCleared UserID ClearRemarks"));
        BulkInsert mayGoHome(m_c, QStringLiteral("STATION..tbMayGoHome"), cols("IdNum MGHDate GoodUpTo UserID"));
        BulkInsert meals(m_c, QStringLiteral("STATION..tbDoctorMeal"),
                         cols("IDNum SequenceNum Status VerifyingUser AttendingPhysician OperationDateTime RequestingNurse "
                              "ProcedureName Snacks Meal Department RequestDate"));
        BulkInsert clearances(m_c, QStringLiteral("STATION..tbDepartmentClearance"), cols("IdNum DeptCode ClearDate UserID Remarks"));

        // The builder keeps only the doctors' IDs, so the names are read back. This needs the
        // doctor rows to have been finished in settingsAndCodes().
        const auto doctorRows = m_c.query(QStringLiteral("SELECT DoctorID, FirstName, LastName FROM BUILD_FILE..tbCoDoctor"));
        QHash<QString, QString> doctorNames;
        for (const QVariantList& r : doctorRows.rows())
            doctorNames.insert(r[0].toString(), QStringLiteral("DR. %1 %2").arg(r[1].toString(), r[2].toString()));

        int pending = 0;
        bool transferDone = false;
        const int wantedRequests = std::max(4, m_size.confinedPatients / 10);
        for (int k = 0; k < m_open.size(); ++k) {
            const Admission& a = m_admissions[m_open[k]];
            const Person& p = personOf(a);
            const QString doctor = doctorNames.value(a.doctorId);
            // Processed requests of earlier days.
            if (m_dice.chance(20)) {
                // Five hours after the admission, but not later than 06:00 today. The processing
                // time, 30 minutes later, follows from it.
                const QDateTime when = std::min(at(m_today, 6, 0), a.admDate.addSecs(3600 * 5));
                const bool revoked = m_dice.chance(15);
                // A patient without a diet is shown as having asked for the regular one, since
                // both the ID and its name are written here.
                requests.add({a.idNum, p.hospNum, a.roomId, when, a.dietId.isEmpty() ? QStringLiteral("REG") : a.dietId,
                              dietName(a.dietId.isEmpty() ? QStringLiteral("REG") : a.dietId), kNull, doctor, a.diagnosis, kNull,
                              m_dice.pick(kNurses), QStringLiteral("N"), kNull, revoked ? QStringLiteral("R") : QStringLiteral("Y"),
                              QStringLiteral("DIET01"), when.addSecs(1800)});
            }
            // Considers the open admissions 2, 9, 16 and so on until enough requests are waiting.
            // Status and processing columns remain Null for these, which sets them apart from the
            // processed ones above.
            if (pending >= wantedRequests || k % 7 != 2)
                continue;
            // Pending requests: new diets, changes, extra meals and one room transfer.
            const QString wanted = m_dice.pick(m_activeDiets);
            // Null stands for a first diet, CHANGE for a patient who already has one.
            QVariant yes2 = a.dietId.isEmpty() ? kNull : QVariant(QStringLiteral("CHANGE"));
            QString remarks = m_dice.chance(40) ? m_dice.pick(kDietRemarkTexts) : QString();
            QString toRoom;
            // The first waiting request of a patient with a diet becomes the single transfer. This
            // replaces the CHANGE mark and whatever remark was drawn.
            if (!transferDone && !a.dietId.isEmpty()) {
                yes2 = QStringLiteral("TRANSFER");
                // Takes the first other room of the same station. A station has at least 8 rooms,
                // so one is found.
                for (const Room& r : m_rooms)
                    if (r.station == a.station && r.id != a.roomId) {
                        toRoom = r.id;
                        break;
                    }
                remarks = QStringLiteral("TRANSFERRED FROM %1 TO %2").arg(a.roomId, toRoom);
                transfers.add({a.idNum, p.hospNum, a.roomId, toRoom, at(m_today, 6, 40), QStringLiteral("NUR102"),
                               QStringLiteral("PATIENT'S REQUEST")});
                transferDone = true;
            }
            const bool extraMeal = pending % 4 == 1;
            // A transferred patient's request already names the new room, while the admission and
            // its patient row keep the old one.
            requests.add({a.idNum, p.hospNum, toRoom.isEmpty() ? a.roomId : toRoom,
                          at(m_today, std::min(23, 5 + pending % 8), m_dice.between(0, 59)), wanted, dietName(wanted),
                          m_dice.chance(30) ? QVariant(QStringLiteral("LOW SUGAR, 6 SMALL FEEDINGS")) : kNull, doctor,
                          a.diagnosis, remarks.isEmpty() ? kNull : QVariant(remarks), m_dice.pick(kNurses),
                          extraMeal ? QStringLiteral("Y") : QStringLiteral("N"), yes2, kNull, kNull, kNull});
            ++pending;
        }
        // A room transfer of yesterday, already served.
        if (m_open.size() > 3) {
            const Admission& a = m_admissions[m_open[3]];
            transfers.add({a.idNum, personOf(a).hospNum, QStringLiteral("ER"), a.roomId, at(m_today.addDays(-1), 15, 20),
                           QStringLiteral("NUR101"), kNull});
        }

        // Discharge notices: the may-go-home patients and a few more, some cleared.
        int noticeCount = 0;
        for (int k = 0; k < m_open.size(); ++k) {
            const Admission& a = m_admissions[m_open[k]];
            const bool billed = a.billingDate.isValid();
            // Patients who may go home all get a notice; of the others only the positions 4, 21,
            // 38 and so on.
            if (!billed && k % 17 != 4)
                continue;
            const Person& p = personOf(a);
            // The remainder keeps the minute between 30 and 59, as a larger one would not be a
            // valid time.
            const QDateTime noticed = at(m_today, 7, 30 + noticeCount % 30);
            // Only patients without a bill today can be cleared here, and of these the ones that
            // fall on every third notice. The clearing columns are filled together or not at all.
            const bool cleared = !billed && noticeCount % 3 == 2;
            notices.add({a.idNum, p.hospNum, a.roomId, doctorNames.value(a.doctorId), noticed, at(m_today, 7, 0),
                         m_dice.pick(kNurses), QStringLiteral("MAY GO HOME"), cleared ? QVariant(noticed.addSecs(1800)) : kNull,
                         cleared ? QVariant(employeeName(0)) : kNull, cleared ? QVariant(QStringLiteral("DIET01")) : kNull,
                         cleared ? QVariant(QStringLiteral("NO DIETARY CHARGES PENDING")) : kNull});
            if (billed)
                mayGoHome.add({a.idNum, a.billingDate, QStringLiteral("LUNCH, %1").arg(fmtDate(m_today)), QStringLiteral("BIL201")});
            ++noticeCount;
        }
        // Recently discharged: their notices were cleared.
        for (const Admission& a : m_admissions) {
            // Only stays that ended within the last three days still have notices.
            if (a.stay != Stay::Past || a.dcrDate.date() < m_today.addDays(-3))
                continue;
            // The times are counted from the discharge: notice four hours before it, dietary
            // clearance 30 minutes after the notice and pharmacy clearance 40 minutes after it.
            const QDateTime noticed = a.dcrDate.addSecs(-4 * 3600);
            notices.add({a.idNum, personOf(a).hospNum, a.roomId, doctorNames.value(a.doctorId), noticed, noticed,
                         m_dice.pick(kNurses), kNull, noticed.addSecs(1800), employeeName(1), QStringLiteral("DIET02"), kNull});
            clearances.add({a.idNum, QStringLiteral("PH"), noticed.addSecs(2400), QStringLiteral("BIL201"), kNull});
        }

        // Doctors' meals for operations: most pending, one verified, one cancelled.
        const int mealCount = std::max(3, m_size.confinedPatients / 30);
        const QStringList procedures{QStringLiteral("APPENDECTOMY"), QStringLiteral("CHOLECYSTECTOMY"),
                                     QStringLiteral("CESAREAN SECTION"), QStringLiteral("HERNIORRHAPHY")};
        QHash<QString, int> mealsOf;
        for (int k = 0; k < mealCount && k < m_open.size(); ++k) {
            const Admission& a = m_admissions[m_open[(k * 5 + 1) % m_open.size()]];
            // Counts the meals per admission. In a small hospital the steps of 5 come back to the
            // same patient, and the second meal then gets sequence 2 instead of repeating 1.
            const int sequence = ++mealsOf[a.idNum];
            // Null means still waiting. The second and third meals carry "V" and "C" with the name
            // of the user who handled them, so a hospital with at least three open admissions
            // shows all three states.
            const QString status = k == 1 ? QStringLiteral("V") : k == 2 ? QStringLiteral("C") : QString();
            meals.add({a.idNum, sequence, status.isEmpty() ? kNull : QVariant(status),
                       status.isEmpty() ? kNull : QVariant(employeeName(0)), doctorNames.value(a.doctorId),
                       at(m_today.addDays(k % 2), 9 + k % 6, 0), m_dice.pick(kNurses), m_dice.pick(procedures),
                       QStringLiteral("SANDWICH AND JUICE"), k % 2 ? QStringLiteral("LUNCH") : QStringLiteral("BREAKFAST"),
                       QStringLiteral("OPERATING ROOM"), at(m_today, 6, 15)});
        }
        requests.finish();
        transfers.finish();
        notices.finish();
        mayGoHome.finish();
        meals.finish();
        clearances.finish();
    }

    // --- charges, assessments, billing -------------------------------------
    void chargesAndBilling()
    {
        BulkInsert charges(m_c, QStringLiteral("STATION..tbDietCharges"),
                           cols("DepartmentID RevenueID IdNum HospNum RefNum ItemID Description Quantity Amount RoomID UserID PatientType "
                                "TrayCode LocationID ChargeType TransDate"));
        BulkInsert billing(m_c, QStringLiteral("BILLING..tbBillingTransaction"),
                           cols("IdNum HospNum RevenueID ItemID Amount DrCr LGRP RefNum TransDate"));
        BulkInsert assessments(m_c, QStringLiteral("STATION..tbDietCashAssessment"),
                               cols("RefNum PatientName ItemID RevenueID Quantity Amount DepartmentID UserID IdNum HospNum "
                                    "DoctorID DoctorName TransDate Status"));
        BulkInsert cdf(m_c, QStringLiteral("BILLING..tbParsCDFTransaction"), cols("hospnum Amount TransDate Remarks"));
        BulkInsert cdfUsed(m_c, QStringLiteral("BILLING..tbParsCDFUtilized"), cols("hospnum IdNum Amount TransDate"));

        // Looks up the class by room ID, as an admission stores the ID and not the index of its
        // room.
        QHash<QString, int> roomClassOf;
        for (const Room& r : m_rooms)
            roomClassOf.insert(r.id, r.roomClass);
        const int dietaryItems = 10;
        for (const Admission& a : m_admissions) {
            const bool past = a.stay == Stay::Past;
            if (!(past ? m_dice.chance(20) : m_dice.chance(30)))
                continue;
            const Person& p = personOf(a);
            // Taken once per admission, so its one to three lines share a slip such as C1001F.
            const QString slip = QStringLiteral("C%1F").arg(m_slip.next());
            // Past charges fall six hours before the discharge. Open ones date from yesterday
            // noon, or from the admission if that was later, so no charge comes before the
            // patient.
            const QDateTime when = past ? a.dcrDate.addSecs(-6 * 3600) : std::max(a.admDate, at(m_today.addDays(-1), 12, 0));
            const int lines = m_dice.between(1, 3);
            for (int l = 0; l < lines; ++l) {
                // Positions 0 to 8, which leaves out the dietary item with rate 0 and the doctors'
                // fees after it.
                const ItemDef& item = kItems[m_dice.between(0, dietaryItems - 2)];
                const int cls = roomClassOf.value(a.roomId, 0);
                // Must follow the same rule as the rates in tbCoOtherRevenue. A lunch of 180 in a
                // private room, class 2, costs 234; an HMO patient pays 180 in whatever room.
                const double amount = a.hmo ? item.rateA : item.rateA * (1.0 + 0.15 * cls);
                charges.add({QStringLiteral("DT"), QStringLiteral("DI"), a.idNum, p.hospNum, slip, QString::fromLatin1(item.id),
                             QString::fromUtf8(item.name), 1.0, amount, a.roomId, QStringLiteral("DIET02"), QStringLiteral("I"),
                             QString::number(1 + l % 3), kNull, QStringLiteral("P"), when});
                // The same amount, slip and time go to the billing table, so that a charge can be
                // matched with its bill line.
                billing.add({a.idNum, p.hospNum, QStringLiteral("DI"), QString::fromLatin1(item.id), amount, QStringLiteral("P"),
                             QStringLiteral("C"), slip, when});
            }
        }
        // Hospital bills of the open admissions, for the bill summary.
        for (int k = 0; k < m_open.size(); ++k) {
            const Admission& a = m_admissions[m_open[k]];
            const Person& p = personOf(a);
            // Someone admitted today counts as one day, not zero.
            const int days = std::max(1, int(a.admDate.date().daysTo(m_today)));
            // Four days give 6000 for the room and, in the next row, 102 for three units of PH0004
            // a day. The 8.5 repeats the price in kStock and has to change with it.
            billing.add({a.idNum, p.hospNum, QStringLiteral("RM"), QStringLiteral("RM001"), 1500.0 * days, QStringLiteral("P"),
                         QStringLiteral("C"), kNull, at(m_today, 0, 5)});
            billing.add({a.idNum, p.hospNum, QStringLiteral("PH"), QStringLiteral("PH0004"), 8.5 * 3 * days, QStringLiteral("P"),
                         QStringLiteral("C"), kNull, at(m_today, 0, 5)});
            if (k % 9 == 0) {
                // Payments are negative amounts and carry "C" and "D" where charges carry "P" and
                // "C", so adding up the amounts gives the balance.
                billing.add({a.idNum, p.hospNum, QStringLiteral("PY"), QStringLiteral("PY001"), -5000.0, QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("OR%1").arg(100000 + k), at(m_today.addDays(-1), 16, 0)});
            }
            if (k % 15 == 0) {
                cdf.add({p.hospNum, 10000.0, at(a.admDate.date(), 12, 0), QStringLiteral("PCSO ASSISTANCE")});
                // The 2500 appears twice on purpose: as a reduction of the bill and as the used
                // part of the 10000 granted above, of which 7500 remains.
                billing.add({a.idNum, p.hospNum, QStringLiteral("CP"), QStringLiteral("CP001"), -2500.0, QStringLiteral("C"),
                             QStringLiteral("D"), kNull, at(m_today.addDays(-1), 17, 0)});
                cdfUsed.add({p.hospNum, a.idNum, 2500.0, at(m_today.addDays(-1), 17, 0)});
            }
        }

        // Cash assessments of walk-ins and out-patients: open, paid and revoked.
        const auto walkIns = m_c.query(QStringLiteral("SELECT HospNum, LastName, FirstName FROM PATIENT_DATA..tbCashPatient ORDER BY EntryID"));
        // Relies on patientRows() having written the walk-ins together with their hospital
        // numbers.
        for (int k = 0; k < walkIns.recordCount(); ++k) {
            const QString ref = QStringLiteral("DT%1").arg(m_assessment.next());
            // The three states take turns: open, paid with a receipt number such as OR200101, and
            // revoked.
            const QString status = k % 3 == 0 ? QStringLiteral("OPEN") : k % 3 == 1 ? QStringLiteral("OR%1").arg(200100 + k)
                                                                                     : QStringLiteral("REVOKED");
            // Position 4 is diet counseling and 6 the nutritional assessment, both charged at the
            // ward rate.
            const ItemDef& item = kItems[k % 2 == 0 ? 4 : 6];
            assessments.add({ref, walkIns.textAt(k, QStringLiteral("LastName")) + QStringLiteral(" ,") + walkIns.textAt(k, QStringLiteral("FirstName")),
                             QString::fromLatin1(item.id), QStringLiteral("DI"), 1.0, item.rateA, QStringLiteral("DI"),
                             QStringLiteral("DIET02"), QStringLiteral("CASH"), walkIns.textAt(k, QStringLiteral("HospNum")), kNull, kNull,
                             at(m_today.addDays(-(k % 5)), 10, 15), status});
        }
        charges.finish();
        billing.finish();
        assessments.finish();
        cdf.finish();
        cdfUsed.finish();
    }

    // --- laboratory, vital signs, nursing requests ----------------------------
    void laboratoryAndNursing()
    {
        BulkInsert labMaster(m_c, QStringLiteral("LABORATORY..tbLabMaster"), cols("RequestNum IdNum HospNum RequestDate RefNum"));
        BulkInsert logbook(m_c, QStringLiteral("LABORATORY..tbLabLogbook"),
                           cols("RequestNum IdNum HospNum LabSectionId LabExamId RequestDate ResultDate RefNum"));
        BulkInsert results(m_c, QStringLiteral("LABORATORY..tbLabResultNValues"), cols("RequestNum ItemID Result Unit"));
        BulkInsert vitals(m_c, QStringLiteral("STATION..tbNurseVitalSigns"),
                          cols("IDnum bp Temperature PulseRate RespiratoryRate VitalDate"));
        BulkInsert requests(m_c, QStringLiteral("STATION..TBNURSELOGBOOK"),
                            cols("HOSPNUM IDNUM PATIENTTYPE ITEMID AMOUNT QUANTITY DOSAGEID FREQUENCY REQUESTDATE REVENUEID "
                                 "DOCTORID ROUTE USERID REMARKS DESCRIPTION StationID ISCHARGEABLE HIDDEN RECORDSTATUS "
                                 "CHANGEDATE CHANGEBY"));
        Counter labNumbers(80001);
        for (int k = 0; k < m_open.size(); ++k) {
            const Admission& a = m_admissions[m_open[k]];
            const Person& p = personOf(a);
            // The second reading lies eight hours after the first, which is taken two hours after
            // the admission. Neither is later than 06:00 today, so for a recent admission both may
            // show the same time.
            const int readings = m_dice.chance(30) ? 2 : 1;
            for (int r = 0; r < readings; ++r)
                vitals.add({a.idNum,
                            QStringLiteral("%1/%2").arg(m_dice.between(100, 160)).arg(m_dice.between(60, 100)),
                            QStringLiteral("%1.%2").arg(m_dice.between(36, 38)).arg(m_dice.between(0, 9)),
                            QString::number(m_dice.between(60, 110)), QString::number(m_dice.between(14, 24)),
                            std::min(at(m_today, 6, 0), a.admDate.addSecs(3600 * (2 + 8 * r)))});
            if (m_dice.chance(35)) {
                const QString request = QString::number(labNumbers.next());
                const QDateTime when = std::min(at(m_today, 5, 30), a.admDate.addSecs(3600 * 3));
                // The reference is the request number with an "L" in front, and the logbook rows
                // below repeat it.
                labMaster.add({request, a.idNum, p.hospNum, when, QStringLiteral("L%1").arg(request)});
                for (const LabExamDef& e : kLabExams) {
                    // Each exam is included with 60 percent, independently of the others, so a
                    // request may cover a few or, rarely, none.
                    if (!m_dice.chance(60))
                        continue;
                    logbook.add({request, a.idNum, p.hospNum, QStringLiteral("A"), QString::fromLatin1(e.id), when,
                                 when.addSecs(3 * 3600), QStringLiteral("L%1").arg(request)});
                    // Result and logbook row are written as a pair and belong together by request
                    // number and exam ID.
                    results.add({request, QString::fromLatin1(e.id), QString::number(m_dice.between(e.low, e.high)),
                                 QString::fromLatin1(e.unit)});
                }
            }
            if (k % 12 == 5) {
                const StockDef& s = kStock[k % 4];
                // Requests are made for the positions 5, 17, 29 and so on. Every other one,
                // starting with 5, is already processed and has a status, a time and a user; in
                // the rest these three are Null.
                const bool processed = k % 24 == 5;
                requests.add({p.hospNum, a.idNum, QStringLiteral("I"), QString::fromLatin1(s.id), s.price, 2.0, kNull,
                              QStringLiteral(" "), at(m_today, 8, 10), QStringLiteral("PH"), a.doctorId, QStringLiteral(" "),
                              QStringLiteral("DIET01"), QStringLiteral("FOR ORAL NUTRITIONAL SUPPLEMENT"),
                              QString::fromLatin1(s.name), QStringLiteral("DIETARY"), QStringLiteral("Y"), QStringLiteral("0"),
                              processed ? QVariant(QStringLiteral("X")) : kNull,
                              processed ? QVariant(at(m_today, 9, 0)) : kNull, processed ? QVariant(QStringLiteral("PHA301")) : kNull});
            }
        }
        labMaster.finish();
        logbook.finish();
        results.finish();
        vitals.finish();
        requests.finish();

        BulkInsert employeesWithAccounts(m_c, QStringLiteral("INVENTORY..tbCompanyEmployee"),
                                         cols("HospNum LastName FirstName MiddleName AccountNum EmployeeID"));
        for (int i = 0; i < employees().size(); ++i) {
            const Employee& e = employees().at(i);
            // The number comes from the position in employees(), as in E000001 for the first, so
            // new staff should go at the end to keep the existing numbers.
            employeesWithAccounts.add({QStringLiteral("E") + padded(i + 1, 6), e.last, e.first,
                                       e.middle.isEmpty() ? kNull : QVariant(e.middle), QStringLiteral("ACCT-%1").arg(e.id), e.id});
        }
        employeesWithAccounts.finish();
    }

    // --- counters ------------------------------------------------------------
    void counters()
    {
        // Stores the next free control number, although the column is called ChargeSlip; the
        // actual slip counter goes to the table in the next statement. Written earlier, these
        // values would repeat numbers that are already in use.
        m_c.execute(QStringLiteral("INSERT INTO STATION..tbdietnum (id, ChargeSlip) VALUES (1, ?)"), {m_controlNumber.peek()});
        m_c.execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (id, ChargeSlip) VALUES (1, ?)"), {m_slip.peek()});
        m_c.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (id, AssessmentNum) VALUES (1, ?)"), {m_assessment.peek()});
    }
};

} // namespace

// The sizes and the seed are the default values of the struct itself.
HospitalSize demoHospital() { return HospitalSize{}; }

HospitalSize largeHospital()
{
    // Only the four sizes are replaced. The seed and the other settings keep their defaults.
    HospitalSize size;
    size.stations = 40;
    size.confinedPatients = 1500;
    size.pastAdmissions = 50000;
    size.newAdmissionsToday = 45;
    return size;
}

// Adds rows only: it neither creates nor empties tables, so they must exist, and the single-row
// settings with id 1 must not be there yet. commit() is reached only when build() has returned
// normally. The date is passed in, so the same seed, sizes and date can be used again later.
void fillHospital(Connection& connection, const HospitalSize& size, const QDate& today)
{
    suite::db::Transaction tx(connection);
    HospitalBuilder(connection, size, today).build();
    tx.commit();
}

// Taken from the list whose passwords employeesAndRights() hashes, so the plain texts given here
// match the stored hashes.
QList<DemoAccount> demoAccounts()
{
    QList<DemoAccount> list;
    for (const Employee& e : employees())
        if (!e.password.isEmpty())
            list.push_back({e.id, e.password, e.role});
    return list;
}

// settingsAndCodes() hashes this same text, so a change here takes effect with the next load.
QString demoSupervisorPassword() { return QStringLiteral("srmc-opd"); }

// The ID must be that of the employee marked as supervisor, and the code must be the plain form of
// kSupervisorScrambledAccessCode; changing one means changing the other.
DemoAccount demoAccessCode() { return {QStringLiteral("DIET03"), QStringLiteral("4321"), QStringLiteral("supervisor")}; }

} // namespace dbsetup
