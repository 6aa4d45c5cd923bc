/*
 * Keeps at most one guide window open through Show, and builds its controls in code before any
 * patient data is read. The constructor gives each box an objectName and LoadPatientInfo finds the
 * boxes again by those names, so a name changed in one place must be changed in the other. Patient
 * data comes from the shared diet searcher into the boxes, and the CDF check then takes its
 * numbers from the boxes. A database error during loading is reported and the window still opens.
 */
#include "nutrition/frmDietGuide.h"
#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "lookups/clsDietSearcher.h"
#include "suite/db/DbError.h"
#include "suite/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Remembers the open guide without owning it. QPointer turns null by itself when the form is
// deleted, so Show never meets a dangling pointer. The reference return lets Show assign to it as
// well as read it.
QPointer<frmDietGuide>& instance()
{
    static QPointer<frmDietGuide> form;
    return form;
}

// Makes one template table with a row for each food group and its name in the first column. The
// other two columns get no items, so item() returns null there.
QTableWidget* mealGrid(QWidget* parent, const char* name, const QStringList& groups)
{
    auto* g = new QTableWidget(int(groups.size()), 3, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setHorizontalHeaderLabels({QStringLiteral("FOOD LIST"), QStringLiteral("NUMBER OF EXCHANGES"), QStringLiteral("SAMPLE MENU")});
    // Widths are in twips, 1440 to the inch, so 2500 stands for about 1.7 inches.
    const int widths[] = {2500, 3500, 3500};
    for (int c = 0; c < 3; ++c)
        g->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    for (int r = 0; r < groups.size(); ++r)
        g->setItem(r, 0, new QTableWidgetItem(groups[r]));
    return g;
}
} // namespace

frmDietGuide::frmDietGuide(const QString& idNum, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDietGuide"));
    setWindowTitle(QStringLiteral("Diet Guide"));
    auto* outer = new QVBoxLayout(this);
    // Lays out label and box pairs, three to a row. The fourth entry has i = 3, so its label goes
    // to row 3 / 3 = 1, column (3 % 3) * 2 = 0, and its box to column 1. The layout is returned so
    // that more can be added to the group.
    auto frame = [&](const QString& caption, const QList<std::tuple<const char*, const char*, int>>& boxes) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QGridLayout(g);
        int i = 0;
        for (const auto& [name, label, maxLength] : boxes) {
            l->addWidget(new QLabel(QString::fromLatin1(label), g), i / 3, (i % 3) * 2);
            auto* b = new QLineEdit(g);
            b->setObjectName(QString::fromLatin1(name));
            b->setReadOnly(true);
            // A length of 0 leaves Qt's own limit in place.
            if (maxLength > 0)
                b->setMaxLength(maxLength);
            l->addWidget(b, i / 3, (i % 3) * 2 + 1);
            ++i;
        }
        outer->addWidget(g);
        return l;
    };
    frame(QStringLiteral("Patient's Name"), {{"txtSname", "Last Name ", 30}, {"txtFname", "First Name  ", 30}, {"txtMname", "Middle Name ", 30}});
    QGridLayout* admission = frame(QStringLiteral("Admission Information"), {{"txtAdmNo", "Admission No.", 20},
                                                                            {"txtHospNo", "Hospital No.", 15},
                                                                            {"txtRoomNo", "Room No.", 0},
                                                                            {"txtAdmDate", "Admission Date", 10}});
    // Shown when the patient has a CDF balance; it has no action.
    auto* cdf = new QPushButton(QStringLiteral("CDF"), this);
    cdf->setObjectName(QStringLiteral("cmdCDF"));
    cdf->hide();
    // The fourth admission box ends in column 1 of this row, so column 4 is free.
    admission->addWidget(cdf, 1, 4);

    const QStringList small{QStringLiteral("   FRUIT"), QStringLiteral("   RICE"), QStringLiteral("   MEAT"), QStringLiteral("   FAT"),
                            QStringLiteral("   MILK")};
    const QStringList large{QStringLiteral("   FRUIT"), QStringLiteral("   VEG. A (Leafy)"), QStringLiteral("             B (Non-Leafy)"),
                            QStringLiteral("   RICE"), QStringLiteral("   MEAT"), QStringLiteral("   FAT")};
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(mealGrid(tabs, "grdBreakFast", small), QStringLiteral("BREAKFAST"));
    tabs->addTab(mealGrid(tabs, "grdLunch", large), QStringLiteral("LUNCH"));
    tabs->addTab(mealGrid(tabs, "grdDinner", large), QStringLiteral("SUPPER"));
    auto* snacks = new QWidget(tabs);
    auto* sl = new QVBoxLayout(snacks);
    for (const auto& [caption, name] : {std::pair{QStringLiteral("AM SNACKS"), "grdAMSnack"}, std::pair{QStringLiteral("PM SNACKS"), "grdPMSnacks"}}) {
        auto* g = new QGroupBox(caption, snacks);
        auto* gl = new QVBoxLayout(g);
        gl->addWidget(mealGrid(g, name, small));
        sl->addWidget(g);
    }
    tabs->addTab(snacks, QStringLiteral("SNACKS"));
    outer->addWidget(tabs, 1);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    // Push buttons in a QDialog are auto-default, and Enter could otherwise press Save.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { Save_DietGuide(); });
    outer->addWidget(save, 0, Qt::AlignRight);
    resize(720, 560);
    // Comes last because loading looks up the boxes and the CDF button without testing for null.
    LoadPatientInfo(idNum);
}

void frmDietGuide::Show(const dietary::PatientInput& input)
{
    if (auto* open = instance().data()) {
        open->raise();
        return;
    }
    auto* form = new frmDietGuide(input.IdNum, dietary::shellWindow());
    // Closing deletes the form, which clears instance() and lets the next Show build a new one.
    form->setAttribute(Qt::WA_DeleteOnClose);
    instance() = form;
    form->show();
}

void frmDietGuide::LoadPatientInfo(const QString& idNum)
{
    // The patient list stays in its in-patient mode.
    try {
        auto& searcher = dietary::objDietSearcher();
        if (searcher.PatientListing(idNum, stInpatient, true)) {
            auto& p = searcher.Inpatient();
            const QList<QPair<const char*, QString>> values{{"txtSname", p.LastName()},     {"txtFname", p.FirstName()},
                                                            {"txtMname", p.MiddleName()},   {"txtAdmNo", p.IDNumber()},
                                                            {"txtHospNo", p.HospitalNumber()}, {"txtRoomNo", p.RoomID()},
                                                            {"txtAdmDate", p.AdmDate()}};
            for (const auto& [name, value] : values)
                findChild<QLineEdit*>(QString::fromLatin1(name))->setText(value);
        }
        // Runs after the boxes are filled because it reads them. When no patient was found during
        // construction, both numbers are empty.
        const dietary::ValidResult cdf = dietary::showForm(
            dietary::forms::Check_CDF, {.AdmNo = findChild<QLineEdit*>(QStringLiteral("txtAdmNo"))->text(),
                                        .HospNo = findChild<QLineEdit*>(QStringLiteral("txtHospNo"))->text()});
        findChild<QPushButton*>(QStringLiteral("cmdCDF"))->setVisible(cdf.Valid);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmDietGuide.LoadPatientInfo"), 0);
    }
}
