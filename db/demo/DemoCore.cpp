// The hospital's settings and code tables, stations and rooms, employees and their rights, and the counters.
#include "db/demo/HospitalBuilder.h"

namespace dbsetup::demo {

// --- program settings and code tables ------------------------------------
void HospitalBuilder::settingsAndCodes()
{
    // Values bind by position, so the nine of them must stay in the order of the columns after id.
    // The password is upper-cased before it is hashed, so only its upper-case form matches the
    // stored hash.
    m_c.execute(QStringLiteral(
                    "INSERT INTO PATIENT_DATA..tbHospitalInfo (id, Company, Address1, Address2, TelNo, MTSServerName, "
                    "ClientName, PediaAgeLimit, AllowZeroOnhand, OPDPassword) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("SAN RAFAEL MEDICAL CENTER"), QStringLiteral("1250 E. RODRIGUEZ SR. AVE., QUEZON CITY"),
                 QStringLiteral("METRO MANILA, PHILIPPINES"), QStringLiteral("(02) 8723-0101"),
                 QStringLiteral("SRMC-MTS01"), QStringLiteral(""), 18, 0,
                 suite::db::hashPassword(demoSupervisorPassword().toUpper(), hashCost())});

    // Also bound by position: the HMO rate and charges on cash patients are off, LessAmount is
    // 50.0, and the other switches are on.
    m_c.execute(QStringLiteral(
                    "INSERT INTO STATION..tbDietarySetup (id, IsAllowedHMORate, AllowUpdateDiet, AllowViewResults, "
                    "IsAllowShowAgentDietUpdate, LessAmount, IsAllowPostChargeOnCashPatient, IsAllowBirthDayNotification, "
                    "IsAllowUseNutritionCarePlanNew, isAllowViewOutPatient, IsActiveCashBasis) "
                    "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {0, 1, 1, 1, 50.0, 0, 1, 1, 1, 1});
    // Dated the day before m_today, so the snack text is always one day old however late the
    // database is built.
    m_c.execute(QStringLiteral("INSERT INTO STATION..tbDietarySnack (id, RemarksAM, RemarksPM, RemarksDate) VALUES (1, ?, ?, ?)"),
                {QStringLiteral("SUGAR-FREE CRACKERS AND 1 GLASS LOW-FAT MILK"),
                 QStringLiteral("1 SLICE WHEAT BREAD WITH TUNA SPREAD"), at(m_today.addDays(-1), 14, 5)});
    m_c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES (?, ?)"), {QStringLiteral("89"), 0});

    // The bulk inserts here share one pattern: cols() names the columns, each add() gives one row
    // in that same order, and finish() follows the last row.
    BulkInsert roomClasses(m_c, QStringLiteral("BUILD_FILE..tbCoRoomClass"), cols("RoomClassID RoomClass"));
    for (const RoomClass& rc : kRoomClasses)
        roomClasses.add({QString::fromLatin1(rc.id), QString::fromLatin1(rc.name)});
    roomClasses.finish();

    insertRows(QStringLiteral("BUILD_FILE..tbCoDietRoomClass"), "DietRoomClassID DietRoomClass", {
        {QStringLiteral("REG"), QStringLiteral("REGULAR TRAY")},
        {QStringLiteral("VIP"), QStringLiteral("VIP TRAY")},
        {QStringLiteral("PED"), QStringLiteral("PEDIATRIC TRAY")},
    });

    // The ids come from the position in typeNames, REGULAR being "1" and ENTERAL "5". The diets
    // below store a DietTypeID, so inserting or reordering names would change what those ids mean.
    BulkInsert types(m_c, QStringLiteral("BUILD_FILE..tbCoDietType"), cols("DietTypeID DietType"));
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
    // The ids and codes are read as Latin-1, but the diet name and remark as UTF-8, so accented
    // text in those two survives.
    for (const DietDef& d : kDiets) {
        diets.add({QString::fromLatin1(d.id), QString::fromUtf8(d.diet), QString::fromUtf8(d.remark),
                   QString::fromLatin1(d.type), QString::fromLatin1(d.dietClass), QString::fromLatin1(d.status),
                   QString::fromLatin1(d.color)});
        // An id is repeated once per unit of weight, which turns a plain random pick into a
        // weighted one: weight 3 is three times as likely as weight 1, and weight 0 is never
        // picked. requestsAndNotices draws from this list, so it must be filled first.
        for (int w = 0; w < d.weight; ++w)
            m_activeDiets << QString::fromLatin1(d.id);
    }
    diets.finish();

    BulkInsert remarks(m_c, QStringLiteral("BUILD_FILE..tbCoDietRemarks"), cols("Code Remarks Status"));
    // Codes count from 1, and the last text alone gets Status 0, so the table holds remarks in
    // both states. Appending a text moves the 0 to the new last one.
    for (int i = 0; i < kDietRemarkTexts.size(); ++i)
        remarks.add({QString::number(i + 1), kDietRemarkTexts[i], i == kDietRemarkTexts.size() - 1 ? 0 : 1});
    remarks.finish();

    insertRows(QStringLiteral("BUILD_FILE..tbcoDietitian"), "DietitianID Dietitian Status", {
        {QStringLiteral("1"), QStringLiteral("MARIA CLARA S. REYES, RND"), QStringLiteral("A")},
        {QStringLiteral("2"), QStringLiteral("JOSÉ I. PEÑA, RND"), QStringLiteral("A")},
        {QStringLiteral("3"), QStringLiteral("LORNA T. GARCIA, RND"), QStringLiteral("A")},
        {QStringLiteral("4"), QStringLiteral("ELENA V. D`SOUZA, RND"), QStringLiteral("I")},
    });

    // Only PH and CS carry a location, a stock card code and SearchInventory 1. The other revenue
    // codes keep both codes Null and do not search the inventory.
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
    // Both tables are filled from the same kItems entry, so an item listed for billing always has
    // its rates.
    BulkInsert listing(m_c, QStringLiteral("BILLING..tbBillExamListing"), cols("RevenueID ItemID Description FixRate"));
    for (const ItemDef& it : kItems) {
        QVariantList row{QString::fromLatin1(it.id), QString::fromLatin1(it.revenue), QString::fromUtf8(it.name)};
        // RateA to RateG climb by 15 percent of RateA per step, not compounded. A RateA of 100
        // gives 115 for RateB and 190 for RateG.
        for (int k = 0; k < 7; ++k)
            row << it.rateA * (1.0 + 0.15 * k);
        // RateH repeats RateA, which is the ward rate for HMO patients, and "A" fills Status.
        row << it.rateA << QStringLiteral("A");
        items.add(row);
        // The revenue code comes before the item id here, the reverse of the row above, because
        // the two column lists differ.
        listing.add({QString::fromLatin1(it.revenue), QString::fromLatin1(it.id), QString::fromUtf8(it.name),
                     QString::fromLatin1(it.fixRate)});
    }
    items.finish();
    listing.finish();

    BulkInsert stockItems(m_c, QStringLiteral("INVENTORY..tbInvMaster"),
                          cols("ItemID ItemName GenericName Unit RevenueID SellingPrice Status"));
    BulkInsert onHand(m_c, QStringLiteral("INVENTORY..tbinvent"), cols("ItemID LocationID OnHand"));
    // Each stock entry yields one master row and one on-hand row at a single location, joined by
    // the item id.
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
    // Two doctors per station, held between 8 and 60: 3 stations give 8 and 40 stations give 60.
    // The lower bound exceeds the seven specialties, so each of them has at least one doctor.
    const int doctorCount = std::clamp(m_size.stations * 2, 8, 60);
    for (int i = 0; i < doctorCount; ++i) {
        // Three digits are enough for the limit of 60, so the ids run from D001 to D060 at most
        // and sort in numeric order.
        const QString id = QStringLiteral("D") + padded(i + 1, 3);
        const bool male = m_dice.chance(55);
        // Specialty and fee cycle independently, with periods 7 and 5. The eighth doctor (i = 7)
        // is in internal medicine again but has a fee of 700 instead of 500.
        doctors.add({id, m_dice.pick(kLastNames), male ? m_dice.pick(kMaleNames) : m_dice.pick(kFemaleNames),
                     m_dice.pick(kLastNames), specialties[i % specialties.size()], 500.0 + 100 * (i % 5),
                     QStringLiteral("A")});
        // Only the id is kept in memory; requestsAndNotices reads the names back from the table.
        m_doctors << id;
    }
    doctors.finish();

    BulkInsert towns(m_c, QStringLiteral("BUILD_FILE..tbCoTown"), cols("ZipCode Town Province"));
    for (const Town& t : kTowns)
        towns.add({QString::fromLatin1(t.zip), QString::fromLatin1(t.town), QString::fromLatin1(t.province)});
    towns.finish();

    BulkInsert nationalities(m_c, QStringLiteral("BUILD_FILE..tbCoNationality"), cols("NationalityID Nationality"));
    const char* const nations[] = {"FILIPINO", "AMERICAN", "CHINESE", "KOREAN", "JAPANESE"};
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
    // m_hmos keeps the names, not the H01 to H04 ids. The two employers added after the loop have
    // IsHMO 0 and stay out of that list.
    for (int i = 0; i < 4; ++i) {
        companies.add({QStringLiteral("H") + padded(i + 1, 2), QString::fromLatin1(hmos[i]), 1});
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
    // The exam name doubles as the result name, and normal values are left Null.
    for (const LabExamDef& e : kLabExams) {
        exams.add({QString::fromLatin1(e.id), QString::fromLatin1(e.exam), QString::fromLatin1(e.exam), QStringLiteral("A")});
        values.add({QString::fromLatin1(e.id), QString::fromLatin1(e.exam), kNull});
    }
    // The blood count is added by hand because it differs from the loop's exams: its result name
    // is not its exam name, it belongs to section B, and it gets no row in the values table.
    exams.add({QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("HEMOGLOBIN"), QStringLiteral("B")});
    exams.finish();
    values.finish();
}

// --- stations and rooms --------------------------------------------------
void HospitalBuilder::stationsAndRooms()
{
    // At least one station is requested even for a size of zero, because the station count is a
    // divisor below.
    m_stations = stationDefs(std::max(1, m_size.stations));
    BulkInsert stations(m_c, QStringLiteral("BUILD_FILE..tbCoStation"), cols("StationID Station Status ReportOrder"));
    for (int i = 0; i < m_stations.size(); ++i)
        stations.add({m_stations[i].id, m_stations[i].name, QStringLiteral("A"), i + 1});
    stations.finish();

    // Patients already confined and those admitted today both need a bed.
    const int open = m_size.confinedPatients + m_size.newAdmissionsToday;
    // Integer division rounded up: 1545 patients on 40 stations make (1545 + 39) / 40 = 39 each,
    // where rounding down would give only 38.
    const int perStation = (open + int(m_stations.size()) - 1) / int(m_stations.size());
    BulkInsert rooms(m_c, QStringLiteral("BUILD_FILE..tbCoRoom"),
                     cols("RoomID RoomDescription DietRoomClassID RoomClassID StationID Beds"));
    for (int s = 0; s < m_stations.size(); ++s) {
        const StationDef& st = m_stations[s];
        int beds = 0;
        // A station gets at least eight rooms, then more until its beds exceed the even share by a
        // quarter: a share of 39 asks for 39 + 9 = 48 beds. The loop ends only if the room class
        // used for the later rooms has beds.
        for (int k = 0; k < 8 || beds < perStation + perStation / 4; ++k) {
            // cls is an index into kRoomClasses, so the order of that table matters. Outside the
            // ICU the first eight rooms get classes 4, 3, 2, 2, 2, 1, 1, 1, and every later room
            // is a ward.
            int cls = 0; // ward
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
            // Floor 2 gives rooms from 201, or from 251 on the south side. The limit of 49 rooms
            // keeps the sides apart, ending at 249 and 299. A later room, or a station without a
            // floor, is named after the station, with "-50" for k = 49.
            if (st.floor > 0 && k < 49)
                id = QString::number(st.floor * 100 + (st.south ? 51 : 1) + k);
            else
                id = st.id + QLatin1Char('-') + padded(k + 1, 2);
            // The pediatric station wins over the room class, so its private rooms also get the
            // pediatric tray. Elsewhere classes 3 and 4 get the VIP tray.
            const QString dietClass = st.id == QLatin1String("PED") ? QStringLiteral("PED")
                                      : cls >= 3 && cls <= 4         ? QStringLiteral("VIP")
                                                                     : QStringLiteral("REG");
            // The third room of every station has no diet class, so the data also contains rooms
            // where it is Null.
            rooms.add({id, QStringLiteral("%1 ROOM %2").arg(QString::fromLatin1(kRoomClasses[cls].name), id),
                       k == 2 ? kNull : QVariant(dietClass), QString::fromLatin1(kRoomClasses[cls].id), st.id,
                       kRoomClasses[cls].beds});
            // The room keeps the index of its station, not its id. requestsAndNotices compares
            // that index to find another room in the same station.
            m_rooms.push_back({id, cls, s});
            beds += kRoomClasses[cls].beds;
        }
    }
    rooms.finish();
}

// Every employee gets a password row and a department row, while a rights row is written only for
// those with dietary rights. The list comes from employees(), which also feeds demoAccounts(), so
// the accounts shown there match the hashes stored here.
void HospitalBuilder::employeesAndRights()
{
    BulkInsert master(m_c, QStringLiteral("PASSWORD..tbpasswordmaster"),
                      cols("EmployeeID LastName FirstName MiddleName Position PasswordHash"));
    BulkInsert departments(m_c, QStringLiteral("PASSWORD..tbpassworddepartment"),
                           cols("EmployeeID DeptCode AccessCode IsSupervisor"));
    BulkInsert rights(m_c, QStringLiteral("STATION..tbDietUserSettings"), cols(kRightsColumns));
    for (const Employee& e : employees()) {
        // An empty middle name or password is stored as Null. An employee without a password
        // therefore has no hash, and demoAccounts() leaves that person out.
        master.add({e.id, e.last, e.first, e.middle.isEmpty() ? kNull : QVariant(e.middle), e.position,
                    e.password.isEmpty() ? kNull : QVariant(suite::db::hashPassword(e.password, hashCost()))});
        // Only a dietary supervisor gets an access code, and what is hashed is its scrambled form.
        // Other dietary staff have a Null code and IsSupervisor 0.
        if (e.dietary)
            departments.add({e.id, QStringLiteral("12"),
                             e.supervisor ? QVariant(suite::db::hashPassword(kSupervisorScrambledAccessCode, hashCost())) : kNull,
                             e.supervisor ? 1 : 0});
        else
            departments.add({e.id, QStringLiteral("05"), kNull, 0});
        // Rights 0 means no row at all, which differs from a row whose rights are all Null.
        if (e.rights == 0)
            continue;
        // The id comes first, then fifteen rights in the order of kRightsColumns. Moving a column
        // there changes which right a number in the clerk set grants.
        QVariantList row{e.id};
        // A clerk updates diets, posts charges, prints the diet list and
        // census and enters receivables; the rest is left Null (not granted).
        const QSet<int> clerk{1, 2, 3, 5, 15};
        // Level 2 grants everything; any other level that reaches this point gets the clerk set.
        // For a clerk, right 5 becomes 1 and right 4 stays Null.
        for (int r = 1; r <= 15; ++r)
            row << (e.rights == 2 || clerk.contains(r) ? QVariant(1) : kNull);
        rights.add(row);
    }
    master.finish();
    departments.finish();
    rights.finish();
}

// --- counters ------------------------------------------------------------
void HospitalBuilder::counters()
{
    // The counters are stored after the methods that draw from them, such as dietaryRecords, which
    // takes control numbers. Run earlier, the tables would lag behind numbers already given out.
    // Despite its column name, tbdietnum holds the control number; the slip counter goes to
    // tbDietChargeSlip.
    m_c.execute(QStringLiteral("INSERT INTO STATION..tbdietnum (id, ChargeSlip) VALUES (1, ?)"), {m_controlNumber.peek()});
    m_c.execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (id, ChargeSlip) VALUES (1, ?)"), {m_slip.peek()});
    m_c.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (id, AssessmentNum) VALUES (1, ?)"), {m_assessment.peek()});
}

} // namespace dbsetup::demo
