/*
 * Builds a made-up hospital in memory and writes it to the database, with one builder object
 * holding the state that its area methods share. Stations, rooms, people and admissions are kept
 * in vectors and refer to each other by index, so the method that fills a vector has to run before
 * those that read it, and the order of the elements matters afterwards. Values come from a seeded
 * generator and the fixed lists below, and most rows go out through a buffered inserter that needs
 * a closing call. Times pass through a clock that keeps today's events from lying in the future.
 */
#pragma once
// The demo and large hospital builder, shared by its files: one file per area
// fills that area's tables (DemoCore.cpp, DemoPatients.cpp, DemoDiet.cpp,
// DemoCharges.cpp, DemoNutrition.cpp, ...); DemoHospital.cpp here runs them in order.
#include "db/DemoHospital.h"
#include "suite/db/PasswordHash.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <random>

namespace dbsetup::demo {

using suite::db::Connection;

// ---------------------------------------------------------------------------
// Deterministic random numbers. std::mt19937's output is fixed by the
// standard; the distributions are written here because the library's are not,
// so a seed gives the same hospital with every compiler.
class Dice {
public:
    // Every draw advances the one engine, so adding, removing or moving a call changes the values
    // drawn after it. An area that must not disturb the rest takes a Dice of its own.
    explicit Dice(quint32 seed) : m_engine(seed) {}

    // A whole number in [lo, hi], without modulo bias.
    int between(int lo, int hi)
    {
        // A range of one value, or an inverted one, returns lo without touching the engine. The
        // sequence therefore depends on the ranges too.
        if (hi <= lo)
            return lo;
        // Widened before subtracting, because hi - lo can overflow an int. The range between(20,
        // 80) has 61 values.
        const quint64 range = quint64(qint64(hi) - lo + 1);
        const quint64 span = quint64(1) << 32;
        // The largest multiple of range that fits in the 32-bit span. For 100 values it is
        // 4294967200, and the 96 raw numbers above it are drawn again, as they would favour the
        // low results.
        const quint64 limit = span - span % range;
        quint64 x = 0;
        // More than half of the raw numbers are below the limit whatever the range, so repeats are
        // few.
        do {
            x = m_engine();
        } while (x >= limit);
        // For between(20, 80) a raw 1000 leaves 24 when divided by 61, which gives 44.
        return lo + int(x % range);
    }
    // The draw runs from 0 to 99, so 0 percent is never true and 100 percent is always true. Both
    // still use up a draw.
    bool chance(int percent) { return between(0, 99) < percent; }
    // Returns a reference into the list, which must outlive its use and must not be empty: for an
    // empty list between() gives 0, and there is no element 0.
    template <class List> const auto& pick(const List& list) { return list[between(0, int(list.size()) - 1)]; }
    template <class List> void shuffle(List& list)
    {
        // Fisher-Yates from the back: each place gets one of the elements not yet fixed, itself
        // included. Lists of none or one stay as they are and use no draw.
        for (int i = int(list.size()) - 1; i > 0; --i)
            std::swap(list[i], list[between(0, i)]);
    }

private:
    // The engine's state is the generator's only state; copying a Dice would repeat its sequence.
    std::mt19937 m_engine;
};

// ---------------------------------------------------------------------------
// Bulk loading: many rows per INSERT statement, each statement prepared once
// and run for every full group, so that a large hospital loads in seconds
// on a server as well as in a file.
class BulkInsert {
public:
    // At most 900 placeholders per statement: 5 columns give 180 rows and 21 columns give 42. The
    // column list must not be empty, because its size is the divisor.
    BulkInsert(Connection& c, const QString& table, const QStringList& columns)
        : m_c(c), m_table(table), m_columns(columns),
          m_rowsPerStatement(std::max(1, int(900 / columns.size())))
    {
    }
    // Does not write pending rows. Whoever fills a BulkInsert has to call finish().
    ~BulkInsert() = default;

    // The values must be in the order of the column list, as only their number is checked, and
    // that only in builds with assertions on.
    void add(QVariantList row)
    {
        Q_ASSERT(row.size() == m_columns.size());
        m_pending.push_back(std::move(row));
        // Rows wait until 50 full statements are together, 2100 rows for 21 columns, which limits
        // the memory used by a large load. Rows can therefore reach the database well before
        // finish().
        if (m_pending.size() >= m_rowsPerStatement * 50)
            flush(false);
    }
    // Writes whatever is left; call once at the end.
    void finish() { flush(true); }
    // Counts rows already written and rows still waiting, so it is right at any moment.
    int added() const { return m_total + int(m_pending.size()); }

private:
    // For columns a and b and two rows the text ends in (a,b) VALUES (?,?),(?,?). The three texts
    // are put in by one arg() call, so a percent sign inside one of them is not taken for a
    // placeholder.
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

    // Writes the full groups, and with all set also the remainder. Without it an incomplete group
    // stays in m_pending for the next call.
    void flush(bool all)
    {
        // Whole groups only: 100 rows at 42 per statement make 2 groups and leave 16.
        const int full = int(m_pending.size()) / m_rowsPerStatement;
        if (full > 0) {
            QVector<QVariantList> groups;
            groups.reserve(full);
            // Each group becomes one flat parameter list, row after row, in the same order as the
            // placeholders of the statement.
            for (int g = 0; g < full; ++g) {
                QVariantList params;
                params.reserve(m_rowsPerStatement * m_columns.size());
                for (int r = 0; r < m_rowsPerStatement; ++r)
                    params += m_pending[g * m_rowsPerStatement + r];
                groups.push_back(std::move(params));
            }
            m_c.executeMany(statement(m_rowsPerStatement), groups);
            m_total += full * m_rowsPerStatement;
            // Removed only after executeMany() returns, and from the front, so the rows left over
            // keep their order.
            m_pending.erase(m_pending.begin(), m_pending.begin() + full * m_rowsPerStatement);
        }
        // The remainder goes out one row per statement, so one more statement text is enough
        // whatever the number left. With nothing pending no statement is run, so finish() on an
        // unused inserter does nothing.
        if (all && !m_pending.isEmpty()) {
            m_c.executeMany(statement(1), m_pending);
            m_total += int(m_pending.size());
            m_pending.clear();
        }
    }

    // Borrowed, so the connection must live longer than the inserter.
    Connection& m_c;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    int m_total = 0;
    // Rows not yet written, oldest first.
    QVector<QVariantList> m_pending;
};

// Column lists are written as adjacent string literals, so each piece needs a space at its end or
// two names run together. Extra spaces do no harm.
inline QStringList cols(const char* spaceSeparated)
{
    return QString::fromLatin1(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The value passed for a column that has none. An empty string would be stored as a text instead.
const QVariant kNull{};

// ---------------------------------------------------------------------------
// Reference lists.

inline const QStringList kLastNames{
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

// newPerson() takes the list that matches the sex drawn. The picks go by position, so adding or
// reordering names changes the people a given seed produces.
inline const QStringList kMaleNames{
    QStringLiteral("JUAN"),     QStringLiteral("JOSÉ"),        QStringLiteral("PEDRO"),      QStringLiteral("ANTONIO"),
    QStringLiteral("MIGUEL"),   QStringLiteral("RAMON"),       QStringLiteral("EDUARDO"),    QStringLiteral("RENÉ"),
    QStringLiteral("NOEL"),     QStringLiteral("ROMMEL"),      QStringLiteral("JERICHO"),    QStringLiteral("MARK ANTHONY"),
    QStringLiteral("JOHN PAUL"), QStringLiteral("CARLO"),      QStringLiteral("FERDINAND"),  QStringLiteral("ERNESTO"),
    QStringLiteral("ROGELIO"),  QStringLiteral("DANILO"),      QStringLiteral("BENIGNO"),    QStringLiteral("EMILIO"),
    QStringLiteral("SANTIAGO NIÑO")};
// Also supplies the first names of the watchers in patientRows().
inline const QStringList kFemaleNames{
    QStringLiteral("MARIA"),    QStringLiteral("MA. THERESA"), QStringLiteral("ANA"),        QStringLiteral("ROSALINDA"),
    QStringLiteral("MARICEL"),  QStringLiteral("JOCELYN"),     QStringLiteral("CRISTINA"),   QStringLiteral("LORNA"),
    QStringLiteral("ROWENA"),   QStringLiteral("ANGELICA"),    QStringLiteral("KRISTINE"),   QStringLiteral("JASMIN"),
    QStringLiteral("NENITA"),   QStringLiteral("LOURDES"),     QStringLiteral("CORAZON"),    QStringLiteral("PRECIOUS"),
    QStringLiteral("MARY JOY"), QStringLiteral("ELENA"),       QStringLiteral("IMELDA"),     QStringLiteral("BEATRIZ"),
    QStringLiteral("RENÉE")};

inline const QStringList kBarangays{
    QStringLiteral("POBLACION"),     QStringLiteral("BRGY. SAN ISIDRO"), QStringLiteral("BRGY. MALANDAY"),
    QStringLiteral("SAN ROQUE"),     QStringLiteral("STO. NIÑO"),        QStringLiteral("BAGONG SILANG"),
    QStringLiteral("BARANGKA"),      QStringLiteral("SAN ANTONIO"),      QStringLiteral("SAMPALOC"),
    QStringLiteral("BRGY. 143"),     QStringLiteral("MALINTA"),          QStringLiteral("CONCEPCION UNO")};

// Every entry needs a %1, which newPerson() replaces by a house number from 1 to 250.
inline const QStringList kStreets{QStringLiteral("%1 RIZAL ST."),     QStringLiteral("%1 MABINI ST."),
                           QStringLiteral("BLK %1 LOT 7 PHASE 2"), QStringLiteral("%1 BONIFACIO AVE."),
                           QStringLiteral("%1 P. BURGOS ST."),  QStringLiteral("%1 LUNA ST."),
                           QStringLiteral("%1 M.H. DEL PILAR ST.")};

// The three texts are kept together so that a person's zip code, town and province always match.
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

inline const QStringList kDiagnoses{
    QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK"), QStringLiteral("TYPE 2 DIABETES MELLITUS, UNCONTROLLED"),
    QStringLiteral("HYPERTENSIVE CARDIOVASCULAR DISEASE"),         QStringLiteral("ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION"),
    QStringLiteral("DENGUE FEVER WITHOUT WARNING SIGNS"),          QStringLiteral("URINARY TRACT INFECTION"),
    QStringLiteral("CHRONIC KIDNEY DISEASE STAGE 5"),              QStringLiteral("CEREBROVASCULAR ACCIDENT, INFARCT"),
    QStringLiteral("ACUTE APPENDICITIS S/P APPENDECTOMY"),         QStringLiteral("G2P1 PREGNANCY UTERINE 39 WEEKS AOG"),
    QStringLiteral("PULMONARY TUBERCULOSIS"),                      QStringLiteral("CHOLELITHIASIS")};
inline const QStringList kComplaints{QStringLiteral("FEVER"),         QStringLiteral("COUGH"),        QStringLiteral("ABDOMINAL PAIN"),
                              QStringLiteral("DIZZINESS"),     QStringLiteral("VOMITING"),     QStringLiteral("BODY WEAKNESS"),
                              QStringLiteral("DIFFICULTY OF BREATHING"), QStringLiteral("LOOSE BOWEL MOVEMENT")};
// people() may draw the same entry twice for one person and then keeps only the first.
inline const QStringList kAllergies{QStringLiteral("SEAFOOD"), QStringLiteral("SHRIMP"), QStringLiteral("PEANUTS"),
                             QStringLiteral("MILK"),    QStringLiteral("EGG"),    QStringLiteral("CHICKEN")};
inline const QStringList kNurses{QStringLiteral("JOCELYN M. SANTOS, RN"), QStringLiteral("MARK ANTHONY L. CRUZ, RN"),
                          QStringLiteral("KRISTINE P. DIZON, RN"),  QStringLiteral("ROWENA B. PEÑA, RN"),
                          QStringLiteral("JOHN PAUL G. TAN, RN"),   QStringLiteral("MARY JOY D. AQUINO, RN")};
inline const QStringList kDietRemarkTexts{QStringLiteral("NO PORK"), QStringLiteral("NO BEEF"), QStringLiteral("SOFT RICE"),
                                   QStringLiteral("SMALL FREQUENT FEEDINGS"), QStringLiteral("NO SEAFOOD (ALLERGY)"),
                                   QStringLiteral("HALAL"), QStringLiteral("NO MILK"), QStringLiteral("VEGETARIAN")};

// Rate classes; rooms of each station run from the best to the ward beds.
struct RoomClass {
    const char* id;
    const char* name;
    // How many patients a room takes before its station's list moves on. admissions() enters the
    // room this many times.
    int beds;
};
// Room::roomClass is an index into this array, so a class inserted in the middle shifts the
// meaning of those after it.
const RoomClass kRoomClasses[] = {{"A", "WARD", 6},  {"B", "SEMI-PRIVATE", 2}, {"C", "PRIVATE", 1}, {"D", "DELUXE", 1},
                                  {"E", "SUITE", 1}, {"F", "INTENSIVE CARE", 1}, {"G", "ISOLATION", 1}};

struct DietDef {
    const char* id;
    const char* diet;
    const char* remark;
    const char* type;
    const char* dietClass;
    const char* status;
    const char* color;
    // A relative figure, not a percentage: the weights add up to 103.
    int weight; // how often it is ordered
};
// Ids must be unique because dietName() returns the first match. OF and TF are also named in
// isEnteral(), so renaming one of them means changing both places.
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
    double rateA;
    const char* fixRate;
};
// fillReportsDemo() finds DI006 and DI008 by id to set their report groups. DI010 has a rate of 0
// and no fixed rate, so it carries no price of its own.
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
    const char* location;
    const char* name;
    const char* generic;
    const char* unit;
    double price;
    int onHand;
};
// laboratoryAndNursing() takes its item by position from the first four entries and writes the
// revenue code PH for it, so those four should stay pharmacy items. PH0006 is taken as well, by
// pharmacyRequests().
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
    // Both bounds can occur as results. Results are whole numbers, so creatinine comes out as one
    // of 1 to 9.
    int low;
    int high;
};
// The id is stored in the logbook as the exam and in the results as the item, which ties the two
// rows of one exam together.
const LabExamDef kLabExams[] = {{"FBS", "FASTING BLOOD SUGAR", "mg/dL", 70, 190},  {"BUN", "BLOOD UREA NITROGEN", "mg/dL", 7, 60},
                                {"CREA", "CREATININE", "mg/dL", 1, 9},           {"CHOL", "TOTAL CHOLESTEROL", "mg/dL", 140, 290},
                                {"TRIG", "TRIGLYCERIDES", "mg/dL", 60, 320},      {"ALB", "ALBUMIN", "g/dL", 2, 5},
                                {"NA", "SODIUM", "mmol/L", 128, 148},            {"K", "POTASSIUM", "mmol/L", 3, 6}};

// Sixteen names, the employee id first, in the form that cols() splits. The space before the
// closing quote of the first piece keeps two of them apart.
const char* const kRightsColumns =
    "EmpID isUpdateDiet isPostCharge isDietList isOFRepor isDailyCensus isAdminCensus isViewResult isBuildDiet "
    "isBuildType isViewAllCharges isRepors isAssessmentEntry isAssessmentStatus isCancelCharges isReceivableEntry";

// The supervisor's access code "4321" as the access-code dialog sends it,
// scrambled with the demo scrambler settings (key NUTROVAHALVEX, start 0x4B,
// modulus 256); the database keeps only a hash of it.
inline const QString kSupervisorScrambledAccessCode = QStringLiteral("4B3131373A");

// An empty password and role mark staff who are in the records only.
struct Employee {
    QString id, last, first, middle, position, password, role;
    bool dietary;      // has a department row "12"
    bool supervisor;
    int rights;        // 2 = every right, 1 = a clerk's rights, 0 = no rights row
};

// The list is built on the first call and then shared, so references into it stay valid. Other
// methods use positions in it and also write ids such as DIET01 and NUR101 as plain text, so both
// order and ids matter.
inline const QList<Employee>& employees()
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

inline QString ordinal(int n)
{
    const int lastTwo = n % 100;
    const char* suffix = "TH";
    // 11, 12 and 13 take TH although they end in 1, 2 and 3, and so do 111 to 113. 21 goes on to
    // the switch and becomes 21ST.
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

// Rooms and admissions refer to a station by its position in the builder's list, not by this id.
struct StationDef {
    QString id, name;
    int floor = 0;     // 0 = a special unit
    bool south = false;
};

// Nine stations come out as 2N, 2S, 3N, 3S, ICU, PED, OB, 4N, 4S. A smaller count cuts the list
// short, so fewer than five stations include no special unit, and a count of 0 or less gives an
// empty list.
inline QVector<StationDef> stationDefs(int count)
{
    QVector<StationDef> list;
    // Floor 2 on the north side becomes id 2N with the name 2ND FLOOR NORTH.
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
    while (list.size() < count) {
        // Places 4 to 6 go to the three special units. Floor and side are left alone there, so the
        // floors continue afterwards where they stopped.
        if (list.size() >= 4 && list.size() < 7)
            list.push_back(special[list.size() - 4]);
        else {
            list.push_back(floorStation(floor, south));
            // The floor goes up only after its south station, which gives each floor a north and a
            // south one.
            if (south)
                ++floor;
            south = !south;
        }
    }
    return list;
}

// Wall-clock times of the hospital, kept in UTC only so that no daylight-saving
// rule of the machine shifts them; they are stored as the text they show.
inline QDateTime at(const QDate& d, int hour, int minute) { return QDateTime(d, QTime(hour, minute), Qt::UTC); }

// Completed years as text. patientRows() turns the same text back into a number for height and
// weight.
inline QString ageText(const QDate& birth, const QDate& on)
{
    int years = on.year() - birth.year();
    // The year counts only once the birthday is reached: born 15 August 2000, a person is 23 on 14
    // August 2024 and 24 a day later.
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    // A birth after the given day would give a negative age, so it is shown as 0.
    return QString::number(std::max(0, years));
}

struct Person {
    QString hospNum, last, first, middle, sex;
    QDate birth;
    // 0 for anyone under 18, otherwise 1 to 7.
    int civil = 1;
    QString street, barangay, zip, town, province, nationality, religion;
};

// Past stays are discharged. Confined and Today are both open and differ in the admission day:
// before today or today itself.
enum class Stay { Past, Confined, Today };

// An invalid date or an empty text means the admission has none, and patientRows() stores a null
// for empty diet, remarks and company and for unset discharge and billing dates.
struct Admission {
    Stay stay = Stay::Past;
    // Index into m_people. Several admissions may share one person.
    int person = 0;
    QDateTime admDate, dcrDate, billingDate;
    QString idNum, roomId, dietId, dietRemarks, doctorId, company, diagnosis;
    // Index into the builder's stations, -1 until a room is assigned.
    int station = -1;
    // Stored reversed, as OkeyDiet 0.
    bool cashBasis = false;
    // Goes with a non-empty company; the two are set together.
    bool hmo = false;
};

struct Room {
    QString id;
    int roomClass; // index into kRoomClasses
    // Index into the builder's stations, like Admission::station.
    int station;
};

// Hands out the hospital's numbers in order.
class Counter {
public:
    explicit Counter(qint64 first) : m_next(first) {}
    // Returns the current number and then moves on, so the first call gives the starting value.
    qint64 next() { return m_next++; }
    // Shows what next() will return without using it up.
    qint64 peek() const { return m_next; }

private:
    qint64 m_next;
};

// Fills with zeros on the left: 7 at width 6 becomes 000007. A longer number is not cut, so it
// would break a fixed width.
inline QString padded(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }


// The area methods work on shared members and one generator, so they are steps of one run, not
// independent calls. people() comes before admissions(), and that before patientRows() and
// laboratoryAndNursing(), which read what it filled in.
class HospitalBuilder {
public:
    // m_builtAt is set only when the hospital's day is the machine's current date. It takes the
    // local time of day but carries it in UTC, like the other times, so the two can be compared
    // directly.
    HospitalBuilder(Connection& c, const HospitalSize& size, const QDate& today)
        : m_c(c), m_size(size), m_today(today), m_dice(size.seed),
          m_builtAt(today == QDate::currentDate() ? demo::at(today, 0, 0).addSecs(QTime(0, 0).secsTo(QTime::currentTime()))
                                                  : QDateTime())
    {
    }

    // Fills every area's tables in order (DemoHospital.cpp).
    void build();

private:
    // A wall-clock time of the hospital. A hospital built today has lived
    // only the hours of today gone by: its day's clock is compressed into
    // them, keeping the order of events, so nothing lies later than now.
    QDateTime at(const QDate& d, int hour, int minute) const
    {
        // The free function is named in full because this member of the same name hides it.
        const QDateTime planned = demo::at(d, hour, minute);
        // Other days are over or were chosen on purpose, so their times stay as planned.
        if (!m_builtAt.isValid() || d != m_today)
            return planned;
        // The seconds of today gone by when the builder was made. Built at 06:00, that is 21600.
        const qint64 gone = demo::at(d, 0, 0).secsTo(m_builtAt);
        // Built at 06:00, a planned 08:00 becomes 28800 * 21600 / 86400 = 7200 seconds, or 02:00.
        // Multiplying first matters, as whole-number division first would give 0. Fractions are
        // dropped, so events close together may fall on the same second but never change places.
        return demo::at(d, 0, 0).addSecs(QTime(0, 0).secsTo(QTime(hour, minute)) * gone / 86400);
    }

    // Borrowed from the caller and must outlive the builder.
    Connection& m_c;
    HospitalSize m_size;
    QDate m_today;
    // The generator shared by the area methods, so the order in which they run is part of what a
    // seed produces.
    Dice m_dice;
    QDateTime m_builtAt; // invalid for a hospital of another day than today

    // Room::station and Admission::station index this list, so it must not be reordered once rooms
    // exist.
    QVector<StationDef> m_stations;
    QVector<Room> m_rooms;
    // Open patients, returning patients, out-patients, in that order. Admission::person points in
    // here, so people may not be moved or removed.
    QVector<Person> m_people;
    QVector<Admission> m_admissions; // in admission order
    QVector<int> m_open;             // indexes of the admissions not discharged
    QStringList m_activeDiets;       // weighted
    // Must hold at least one entry before admissions() or patientRows() draws from it.
    QStringList m_doctors;
    // The position counts, not only the name: it forms the account H01, H02 and so on of an HMO
    // patient.
    QStringList m_hmos;
    // Counters held by the builder carry on from one method to the next, unlike a local one that
    // starts again.
    Counter m_slip{1001};
    Counter m_assessment{501};
    Counter m_controlNumber{101};

    // Inserts a short fixed list of rows.
    void insertRows(const QString& table, const char* columns, const QVector<QVariantList>& rows)
    {
        // Uses a BulkInsert of its own and finishes it before returning, so the rows can be read
        // or updated by the statement that follows.
        BulkInsert insert(m_c, table, cols(columns));
        for (const QVariantList& row : rows)
            insert.add(row);
        insert.finish();
    }

    // Takes a position in employees(), which must be within the list, and gives the last name
    // first.
    QString employeeName(int i) const
    {
        const Employee& e = employees().at(i);
        return e.last + QStringLiteral(", ") + e.first;
    }

    // The reference points into m_people and holds only while that vector does not grow.
    const Person& personOf(const Admission& a) const { return m_people[a.person]; }
    // Gives the form DELA CRUZ, JUAN SANTOS: last name, first name, middle name.
    QString patientName(const Admission& a) const
    {
        const Person& p = personOf(a);
        return p.last + QStringLiteral(", ") + p.first + QLatin1Char(' ') + p.middle;
    }
    QString dietName(const QString& id) const
    {
        // Unknown or empty ids fall through the loop and give an empty name, so an admission
        // without a diet needs no check before the call.
        for (const DietDef& d : kDiets)
            if (id == QLatin1String(d.id))
                return QString::fromUtf8(d.diet);
        return QString();
    }
    // True for the two tube-feeding entries of kDiets only.
    static bool isEnteral(const QString& dietId) { return dietId == QLatin1String("OF") || dietId == QLatin1String("TF"); }

    // --- program settings and code tables ------------------------------------
    void settingsAndCodes();

    // --- stations and rooms --------------------------------------------------
    void stationsAndRooms();

    // --- employees, their access and rights ------------------------------------
    suite::db::HashCost hashCost() const
    {
        // The size settings choose the cost: the minimal one makes a build quicker, the
        // interactive one takes more work for each password.
        return m_size.fastPasswordHashes ? suite::db::HashCost::Minimal : suite::db::HashCost::Interactive;
    }

    void employeesAndRights();

    // --- the people ------------------------------------------------------------
    Person newPerson(qint64 number, int minAge, int maxAge)
    {
        Person p;
        // Seven digits with leading zeros, so the numbers sort as text in the same order as they
        // were given.
        p.hospNum = padded(number, 7);
        p.sex = m_dice.chance(50) ? QStringLiteral("M") : QStringLiteral("F");
        p.last = m_dice.pick(kLastNames);
        // Has to follow the draw of the sex, which selects the list.
        p.first = p.sex == QLatin1String("M") ? m_dice.pick(kMaleNames) : m_dice.pick(kFemaleNames);
        p.middle = m_dice.pick(kLastNames);
        const int age = m_dice.between(minAge, maxAge);
        // Going back the full years and then 1 to 364 days more gives exactly the drawn age today,
        // since the next birthday is still ahead.
        p.birth = m_today.addYears(-age).addDays(-m_dice.between(1, 364));
        // Birthdays today are placed on purpose, never by chance.
        if (p.birth.month() == m_today.month() && p.birth.day() == m_today.day())
            p.birth = p.birth.addDays(-1);
        // Minors get 0 without a draw, so a child uses one number less of the sequence than an
        // adult.
        p.civil = age < 18 ? 0 : m_dice.between(1, 7);
        p.street = m_dice.pick(kStreets).arg(m_dice.between(1, 250));
        p.barangay = m_dice.pick(kBarangays);
        // Indexed by hand because pick() needs a size() member, which a plain array does not have.
        const Town& t = kTowns[m_dice.between(0, int(std::size(kTowns)) - 1)];
        p.zip = QString::fromLatin1(t.zip);
        p.town = QString::fromLatin1(t.town);
        p.province = QString::fromLatin1(t.province);
        // 95 percent get code 01, the others one of 02 to 05.
        p.nationality = m_dice.chance(95) ? QStringLiteral("01") : padded(m_dice.between(2, 5), 2);
        const int faith = m_dice.between(0, 99);
        // One draw is cut into bands: 80 percent get 01, 8 percent 02, 5 percent 03, 4 percent 04,
        // and the last 3 percent 05 or 06 by a second draw. A draw of 90 gives 03.
        p.religion = padded(faith < 80 ? 1 : faith < 88 ? 2 : faith < 93 ? 3 : faith < 97 ? 4 : m_dice.between(5, 6), 2);
        return p;
    }

    // Fills m_people and writes the master and allergy rows. The admissions can be made only
    // afterwards, since they point into that vector.
    void people();

    // --- admissions ----------------------------------------------------------
    void admissions();

    // Writes the rows of the finished admissions, then adds the out-patients and the walk-in cash
    // patients.
    void patientRows();

    // --- diet history, instructions, enteral feeding -------------------------
    void dietaryRecords();

    // Month first, always two digits: 5 March 2024 becomes 03/05/2024.
    static QString fmtDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

    // --- requests, notices, meals, transfers --------------------------------
    void requestsAndNotices();

    // --- charges, assessments, billing -------------------------------------
    void chargesAndBilling();

    // --- laboratory, vital signs, nursing requests ----------------------------
    void laboratoryAndNursing();

    // --- counters ------------------------------------------------------------
    void counters();

    // --- pharmacy requests: dosages, pharmacy cash basis, stock oddities ------
    void pharmacyRequests();
};

} // namespace dbsetup::demo
