#include "patients/frmList.h"
#include "core/AppErrors.h"
#include "core/EmployeeRights.h"
#include "core/Module1.h"
#include "core/PatientGates.h"
#include "core/Program.h"
#include "core/UserSettings.h"
#include "core/clsDietGlobal.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "core/Polling.h"
#include "lookups/clsDietSearcher.h"
#include "patients/PatientListMode.h"
#include "patients/PatientListQueries.h"
#include "patients/PatientListSelection.h"
#include "patients/frmListNewAdmitted.h"
#include "patients/frmMGHList.h"
#include "suite/ui/Captions.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using suite::db::DbError;
using suite::db::RecordSet;
namespace queries = patients::queries;

namespace {

QPointer<frmList> g_list;

const QString kRefreshTick = QStringLiteral("frmList.tmrNewAdmission");

const QColor kLinkHover(255, 0, 0);
const QColor kLinkAway(0, 0, 128);
const QColor kCountColour(192, 0, 0);
const QColor kMarkerColour(192, 192, 255);

// Every "enable" of a patient command asks for its right; mnuUpdate has none.
QString rightOf(const QString& command)
{
    static const QMap<QString, QString> rights{
        {QStringLiteral("update"), QStringLiteral("isUpdateDiet")},   {QStringLiteral("charge"), QStringLiteral("isPostCharge")},
        {QStringLiteral("mnuPostCharges"), QStringLiteral("isPostCharge")}, {QStringLiteral("diet"), QStringLiteral("isDietList")},
        {QStringLiteral("bfr"), QStringLiteral("isOFRepor")},          {QStringLiteral("daily"), QStringLiteral("isDailyCensus")},
        {QStringLiteral("current"), QStringLiteral("isAdminCensus")},  {QStringLiteral("view"), QStringLiteral("isViewResult")}};
    return rights.value(command);
}

bool isMenuItem(const QString& command) { return command.startsWith(QLatin1String("mnu")); }

void setCommandEnabled(const QString& command, bool on)
{
    dietary::Shell* main = dietary::shell();
    if (!main)
        return;
    if (isMenuItem(command))
        main->setMenuItemEnabled(command, on);
    else
        main->setToolbarButtonEnabled(command, on);
}

const QStringList kReportCommands{QStringLiteral("diet"), QStringLiteral("bfr"), QStringLiteral("daily"),
                                  QStringLiteral("current"), QStringLiteral("view")};

template <class F>
void guarded(const QString& where, int line, F&& step)
{
    try {
        step();
    } catch (const DbError& e) {
        dietary::ShowApplicationError(e.description(), where, line);
    }
}

void setTextColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// The pictures of the list, drawn here so the program needs no image files:
// 16 by 16 pixels, painted by `draw` on a transparent ground.
QPixmap picture(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

QPixmap drawPatient()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 90), 1));
        p.setBrush(QColor(250, 214, 170));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.setBrush(QColor(70, 110, 200));
        QPainterPath body;
        body.moveTo(2.5, 15);
        body.cubicTo(2.5, 9, 13.5, 9, 13.5, 15);
        body.closeSubpath();
        p.drawPath(body);
    });
}

QPixmap drawSheet(const QColor& mark, bool crossed)
{
    return picture([&](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawEllipse(QRectF(8, 8, 7, 7));
        if (crossed) {
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
            p.drawLine(QPointF(13.5, 9.5), QPointF(9.5, 13.5));
        }
    });
}

QPixmap drawLight()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(QColor(150, 120, 0), 1));
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(6, 11, 4, 3.5));
    });
}

QIcon stationIcon()
{
    return QIcon(picture([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(230, 230, 240));
        p.drawRect(QRectF(2.5, 3.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(QRectF(7, 5, 2, 6));
        p.drawRect(QRectF(5, 7, 6, 2));
    }));
}

} // namespace

ImageList::ImageList(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ImageList1"));
    m_icons.insert(QStringLiteral("patient"), QIcon(drawPatient()));
    m_icons.insert(QStringLiteral("di"), QIcon(drawSheet(QColor(30, 150, 60), false)));
    m_icons.insert(QStringLiteral("dix"), QIcon(drawSheet(QColor(200, 30, 30), true)));
    m_icons.insert(QStringLiteral("lt"), QIcon(drawLight()));
}

// ---------------------------------------------------------------------------
// Layout

const QList<frmList::Column>& frmList::listColumns()
{
    // The designed widths (twips / 15); the columns marked `whole` grow to
    // their longest value, the others show a cut value whole in a tool tip.
    static const QList<Column> columns{
        {QStringLiteral("HOSP #"), QStringLiteral("Hospital #"), 80},
        {QStringLiteral("ADM #"), QStringLiteral("Admission #"), 67},
        {QStringLiteral("ROOM"), QStringLiteral("Room"), 80},
        {QStringLiteral("PATIENT NAME"), QStringLiteral("Patient Name"), 267, true},
        {QStringLiteral("DIET"), QStringLiteral("Diet"), 80},
        {QStringLiteral("ADMISSION DATE"), QStringLiteral("Admission Date"), 133},
        {QStringLiteral("BILLING DATE"), QString(), 0},
        {QStringLiteral("AGE"), QStringLiteral("Age"), 53},
        {QStringLiteral("RELIGION"), QStringLiteral("Religion"), 147, true},
        {QStringLiteral("NATIONALITY"), QStringLiteral("Nationality"), 147},
        {QStringLiteral("HEIGHT"), QStringLiteral("Height"), 80},
        {QStringLiteral("WEIGHT"), QStringLiteral("Weight"), 80},
        {QStringLiteral("WATCHER"), QStringLiteral("Watcher"), 267, true}};
    return columns;
}

frmList::frmList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("List of Patients"));
    g_list = this;
    ImageList1 = new ImageList(this);
    buildLayout();

    tmrNewAdmission = new QTimer(this);
    tmrNewAdmission->setObjectName(QStringLiteral("tmrNewAdmission"));
    tmrNewAdmission->setInterval(30000);
    connect(tmrNewAdmission, &QTimer::timeout, this, &frmList::refreshNewAdmissions);
    suite::ui::nameControls(this);
}

frmList::~frmList() = default;

frmList* frmList::instance() { return g_list; }

void frmList::showReceivableMarker(bool visible)
{
    frmList* list = g_list;
    if (!list)
        return;
    list->Shape2->setVisible(visible);
    list->lblReceivableEntry->setVisible(visible);
}

std::function<void(const QPoint&)>& frmList::popupMenuHandler()
{
    static std::function<void(const QPoint&)> handler;
    return handler;
}

void frmList::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 2);
    outer->setSpacing(4);

    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    body->addWidget(buildLeftPanel());
    body->addWidget(buildMainPanel(), 1);
    outer->addLayout(body, 1);

    auto* footer = new QHBoxLayout;
    auto* userCaption = new QLabel(QStringLiteral("User Login :"), this);
    userCaption->setObjectName(QStringLiteral("lblUserLogin"));
    lblUserName = new QLabel(this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    QFont bold = lblUserName->font();
    bold.setBold(true);
    lblUserName->setFont(bold);
    footer->addWidget(userCaption);
    footer->addWidget(lblUserName, 1);
    outer->addLayout(footer);

    buildHiddenControls(this);
}

QWidget* frmList::buildLeftPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("fraLeft"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(190);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(4);

    Label6_0 = new QLabel(QStringLiteral("SEARCH CATEGORY"), panel);
    Label6_0->setObjectName(QStringLiteral("Label6_0"));
    QFont heading = Label6_0->font();
    heading.setBold(true);
    Label6_0->setFont(heading);
    v->addWidget(Label6_0);

    OptIn = new QRadioButton(QStringLiteral("Inpatient"), panel);
    OptIn->setObjectName(QStringLiteral("OptIn"));
    OptIn->setChecked(true);
    optOut = new QRadioButton(QStringLiteral("Outpatient"), panel);
    optOut->setObjectName(QStringLiteral("optOut"));
    auto* types = new QButtonGroup(panel);
    types->setObjectName(QStringLiteral("grpPatientType"));
    types->addButton(OptIn);
    types->addButton(optOut);
    connect(OptIn, &QRadioButton::clicked, this, [this] { OptIn_Click(); });
    connect(optOut, &QRadioButton::clicked, this, [this] { optOut_Click(); });
    v->addWidget(OptIn);
    v->addWidget(optOut);
    v->addSpacing(6);

    const QStringList captions{QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                               QStringLiteral("Enter Admission Number :")};
    for (int i = 0; i < 4; ++i) {
        txtSearch[i] = new QLineEdit(panel);
        txtSearch[i]->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
        txtSearch[i]->installEventFilter(this);
        connect(txtSearch[i], &QLineEdit::returnPressed, this, [this, i] { txtSearch_Enter(i); });
        if (i < 3) {
            auto* caption = new QLabel(captions[i], panel);
            caption->setObjectName(QStringLiteral("lblSearch_%1").arg(i));
            caption->setBuddy(txtSearch[i]);
            v->addWidget(caption);
            v->addWidget(txtSearch[i]);
        } else {
            txtSearch[i]->hide(); // the station-name box: never shown
        }
    }

    cmdSearch = new QPushButton(QStringLiteral("Search"), panel);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    v->addWidget(cmdSearch);
    v->addSpacing(6);

    auto* legend = new QHBoxLayout;
    Picture2 = new QLabel(panel);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(ImageList1->icon(QStringLiteral("di")).pixmap(16, 16));
    auto* legendText = new QLabel(QStringLiteral("- With Diet Instructions"), panel);
    legendText->setObjectName(QStringLiteral("lblLegend"));
    legend->addWidget(Picture2);
    legend->addWidget(legendText, 1);
    v->addLayout(legend);

    Shape2 = new QFrame(panel);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { background-color: rgb(192,192,255); border-radius: 8px; }"));
    auto* markerLayout = new QHBoxLayout(Shape2);
    markerLayout->setContentsMargins(6, 4, 6, 4);
    lblReceivableEntry = new QLabel(QStringLiteral("(Receivable Entry )"), Shape2);
    lblReceivableEntry->setObjectName(QStringLiteral("lblReceivableEntry"));
    lblReceivableEntry->setAlignment(Qt::AlignCenter);
    QFont markerFont = lblReceivableEntry->font();
    markerFont.setBold(true);
    lblReceivableEntry->setFont(markerFont);
    lblReceivableEntry->installEventFilter(this);
    markerLayout->addWidget(lblReceivableEntry);
    Shape2->hide();
    lblReceivableEntry->hide();
    v->addWidget(Shape2);
    v->addSpacing(10);

    QFont countFont = font();
    countFont.setPointSize(countFont.pointSize() + 8);
    countFont.setBold(true);
    auto* admittedCaption = new QLabel(QStringLiteral("Total Admitted Patient :"), panel);
    admittedCaption->setObjectName(QStringLiteral("lblTotalAdmittedCaption"));
    lblTotalAdmitted = new QLabel(panel);
    lblTotalAdmitted->setObjectName(QStringLiteral("lblTotalAdmitted"));
    lblTotalAdmitted->setFont(countFont);
    setTextColour(lblTotalAdmitted, kCountColour);
    v->addWidget(admittedCaption);
    v->addWidget(lblTotalAdmitted);

    auto* admissionCaption = new QLabel(QStringLiteral("Total New Admission :"), panel);
    admissionCaption->setObjectName(QStringLiteral("lblTotalAdmissionCaption"));
    lblTotalAdmission = new QLabel(panel);
    lblTotalAdmission->setObjectName(QStringLiteral("lblTotalAdmission"));
    lblTotalAdmission->setFont(countFont);
    setTextColour(lblTotalAdmission, kCountColour);
    lblTotalAdmission->installEventFilter(this);
    lblPrint = new QLabel(QStringLiteral("Print Report"), panel);
    lblPrint->setObjectName(QStringLiteral("lblPrint"));
    lblPrint->hide();
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(lblTotalAdmission);
    countRow->addWidget(lblPrint, 1);
    v->addWidget(admissionCaption);
    v->addLayout(countRow);
    v->addStretch(1);
    return panel;
}

QWidget* frmList::buildMainPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("fraMain"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto* stationCaption = new QLabel(QStringLiteral("View By Station"), panel);
    stationCaption->setObjectName(QStringLiteral("lblViewByStation"));
    cmbImgStation = new QComboBox(panel);
    cmbImgStation->setObjectName(QStringLiteral("cmbImgStation"));
    cmbImgStation->setMinimumWidth(220);
    cmbImgStation->setMaxVisibleItems(20);
    cmbImgStation->addItem(stationIcon(), QStringLiteral("ALL STATION"), QString());
    connect(cmbImgStation, &QComboBox::activated, this, [this](int index) { cmbImgStation_Click(index); });
    cboStation = new QComboBox(panel);
    cboStation->setObjectName(QStringLiteral("cboStation"));
    cboStation->addItem(QStringLiteral("All Station"));
    cboStation->hide();
    connect(cboStation, &QComboBox::activated, this, [this](int) { cboStation_Click(); });
    stationCaption->setBuddy(cmbImgStation);
    top->addWidget(stationCaption);
    top->addWidget(cmbImgStation);
    top->addWidget(cboStation);
    top->addStretch(1);
    v->addLayout(top);

    ListView1 = new PatientListView(panel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("List of Patients"));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->header()->setStretchLastSection(true);
    connect(ListView1, &PatientListView::picked, this, [this] { ListView1_Click(); });
    connect(ListView1, &PatientListView::rightButtonDown, this, [this](QPoint pos, bool onRow) {
        ListView1_RightButtonDown(ListView1->viewport()->mapToGlobal(pos), onRow);
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1_ColumnClick(c); });
    v->addWidget(ListView1, 1);

    auto* note = new QLabel(QStringLiteral("Note: Double click on patient's name to update diet."), panel);
    note->setObjectName(QStringLiteral("lblNote"));
    note->hide();

    auto* bottom = new QHBoxLayout;
    Frame4 = new QGroupBox(QStringLiteral("List of New Admission"), panel);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* gridLayout = new QVBoxLayout(Frame4);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    GrdNewAdmission = new QTableWidget(Frame4);
    GrdNewAdmission->setObjectName(QStringLiteral("GrdNewAdmission"));
    GrdNewAdmission->setAccessibleName(Frame4->title());
    GrdNewAdmission->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdNewAdmission->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdNewAdmission->verticalHeader()->hide();
    GrdNewAdmission->verticalHeader()->setDefaultSectionSize(20);
    GrdNewAdmission->setFixedHeight(140);
    gridLayout->addWidget(GrdNewAdmission);
    bottom->addWidget(Frame4, 1);

    pctNewLisAdmitted = new QFrame(panel);
    pctNewLisAdmitted->setObjectName(QStringLiteral("pctNewLisAdmitted"));
    pctNewLisAdmitted->setFrameShape(QFrame::StyledPanel);
    pctNewLisAdmitted->setCursor(Qt::PointingHandCursor);
    pctNewLisAdmitted->setFixedWidth(150);
    pctNewLisAdmitted->installEventFilter(this);
    auto* strip = new QVBoxLayout(pctNewLisAdmitted);
    cmdNewAdmission = new QPushButton(pctNewLisAdmitted);
    cmdNewAdmission->setObjectName(QStringLiteral("cmdNewAdmission"));
    cmdNewAdmission->setIcon(ImageList1->icon(QStringLiteral("patient")));
    cmdNewAdmission->setIconSize(QSize(32, 32));
    cmdNewAdmission->setFixedSize(48, 48);
    cmdNewAdmission->setAccessibleName(QStringLiteral("LIST OF NEW ADMITTED PATIENT"));
    lblHeading = new QLabel(QStringLiteral("LIST OF NEW ADMITTED PATIENT"), pctNewLisAdmitted);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    lblHeading->setAlignment(Qt::AlignCenter);
    lblHeading->installEventFilter(this);
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);
    strip->addWidget(cmdNewAdmission, 0, Qt::AlignHCenter);
    strip->addWidget(lblHeading);
    pctNewLisAdmitted->hide();
    bottom->addWidget(pctNewLisAdmitted);
    v->addLayout(bottom);
    return panel;
}

void frmList::buildHiddenControls(QWidget* host)
{
    // The old command labels and the patient-mode options: no user sees them.
    const QStringList labels{QStringLiteral("Update Diet"), QStringLiteral("Post Charges"),
                             QStringLiteral("View Diet History"), QStringLiteral("Exit"),
                             QStringLiteral("Charge Slip Reprinting"), QStringLiteral("Patients Diet (10)"),
                             QStringLiteral("TF Card"), QStringLiteral("Diabetic Card"),
                             QStringLiteral("Dietary Instructions"), QStringLiteral("Update TF"),
                             QStringLiteral("GL Card"), QStringLiteral("LEGEND :")};
    for (int i = 0; i < 12; ++i) {
        lblOptions[i] = new QLabel(labels[i], host);
        lblOptions[i]->setObjectName(QStringLiteral("lblOptions_%1").arg(i));
        lblOptions[i]->installEventFilter(this);
        lblOptions[i]->hide();
    }
    const QStringList modes{QStringLiteral("In Patient"),          QStringLiteral("Out Patient"),
                            QStringLiteral("Previously Confined"), QStringLiteral("Previous Out Patient"),
                            QStringLiteral("WalkIn"),              QStringLiteral("Previously Confined"),
                            QStringLiteral("Previous Out Patient"), QStringLiteral("WalkIn")};
    auto* group = new QButtonGroup(host);
    group->setObjectName(QStringLiteral("grpOption1"));
    for (int i = 0; i < 8; ++i) {
        Option1[i] = new QRadioButton(modes[i], host);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        group->addButton(Option1[i], i);
        Option1[i]->hide();
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[0]->setChecked(true);
}

// ---------------------------------------------------------------------------
// Set-up

void frmList::LoadList()
{
    const QString where = QStringLiteral("frmList.LoadList");
    const QString employee = dietary::objCurrentUser ? dietary::objCurrentUser->EmployeeCode() : QString();
    guarded(where, 10, [&] { LoadReceivableSetting(employee); });
    guarded(where, 20, [&] { lblUserName->setText(Module1::GetEmployeeName(employee)); });

    ListView1->clear();
    ListView1->setColumnCount(listColumns().size());
    QStringList headers;
    for (const Column& c : listColumns())
        headers << c.header;
    ListView1->setHeaderLabels(headers);
    for (int i = 0; i < listColumns().size(); ++i) {
        ListView1->setColumnWidth(i, listColumns()[i].width);
        ListView1->setColumnHidden(i, listColumns()[i].width == 0);
    }

    optOut->setVisible(UserSettings::isAllowViewOutPatient);
    const QString client = dietary::strClientCode;
    pctNewLisAdmitted->setVisible(client == QLatin1String("PQZ") || client == QLatin1String("KVX") ||
                                  client == QLatin1String("YXQNV"));
    showMode(PatientListMode::rebuilt());
    guarded(where, 80, [&] { LoadInPatientData(); });
    Load_Station();
    Load_NewAdmission();
    Load_TotalAdmission();
    Load_TotalAdmitted();
    guarded(where, 110, [&] { LoadImgComboStation(); });
    tmrNewAdmission->start();
}

void frmList::LoadReceivableSetting(const QString& EmpID)
{
    const bool granted = queries::holdsReceivableEntry(EmpID);
    Shape2->setVisible(granted);
    lblReceivableEntry->setVisible(granted);
}

void frmList::LoadImgComboStation()
{
    const QList<queries::Station> stations = queries::activeStationsByReportOrder();
    const QIcon icon = stationIcon();
    cmbImgStation->clear();
    cmbImgStation->addItem(icon, QStringLiteral("ALL STATION"), QString());
    cmbImgStation->setCurrentIndex(0);
    // The stations go before "ALL STATION", in their report order.
    for (int r = 0; r < stations.size(); ++r)
        cmbImgStation->insertItem(r, icon, stations[r].name, QStringLiteral("K") + stations[r].id);
}

void frmList::Load_Station()
{
    const QString where = QStringLiteral("frmList.Load_Station");
    QList<queries::Station> stations;
    guarded(where, 10, [&] { stations = queries::activeStationsByName(); });
    while (cboStation->count() > 1)
        cboStation->removeItem(1);
    for (const queries::Station& station : stations)
        cboStation->addItem(station.id + QStringLiteral(" - ") + station.name, station.id);
}

// ---------------------------------------------------------------------------
// List loaders

queries::SearchBoxes frmList::searchBoxes() const
{
    return {txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()};
}

void frmList::clearList()
{
    ListView1->clear();
}

void frmList::fillList(const RecordSet& rs, Fill fill, Icons icons)
{
    const QList<Column>& columns = listColumns();
    QList<int> shown; // list column -> result column
    QList<int> source;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].field.isEmpty() || (fill == Fill::Six && c > 5) || (fill == Fill::Out && c == 12))
            continue;
        const int index = rs.indexOf(columns[c].field);
        if (index < 0)
            throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)")
                              .arg(columns[c].field));
        shown << c;
        source << index;
    }
    int diDate = -1;
    if (icons == Icons::ByDIDate) {
        diDate = rs.indexOf(QStringLiteral("DIDate"));
        if (diDate < 0)
            throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (DIDate)"));
    }
    const QIcon patient = ImageList1->icon(QStringLiteral("patient"));
    const QIcon withInstruction = ImageList1->icon(QStringLiteral("di"));

    QList<QTreeWidgetItem*> items;
    items.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto* item = new PatientListItem;
        for (int i = 0; i < shown.size(); ++i) {
            const QVariant v = rs.valueAt(r, source[i]);
            item->setValue(shown[i], v, RecordSet::displayText(v));
        }
        const bool hasInstruction = diDate >= 0 && !RecordSet::displayText(rs.valueAt(r, diDate)).isEmpty();
        item->setIcon(0, hasInstruction ? withInstruction : patient);
        items << item;
    }
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    ListView1->addTopLevelItems(items);
    if (m_sortColumn >= 0)
        ListView1->sortItems(m_sortColumn, m_sortOrder);
    // The columns that matter most read whole, however long their values.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].whole) {
            ListView1->resizeColumnToContents(c);
            ListView1->setColumnWidth(c, qMax(columns[c].width, ListView1->columnWidth(c)));
        }
    ListView1->setUpdatesEnabled(true);
}

int frmList::loadBoxes(RecordSet (*read)(const queries::SearchBoxes&), Fill fill, Icons icons)
{
    const RecordSet rs = read(searchBoxes());
    // No rows empties the list: an old row must never stand for a patient
    // the search did not find.
    fillList(rs, fill, icons);
    return rs.recordCount();
}

int frmList::LoadInPatientData()
{
    return loadBoxes(queries::inPatients, Fill::All, Icons::ByDIDate);
}

int frmList::LoadOutPatientData()
{
    return loadBoxes(queries::outPatients, Fill::Out, Icons::Patient);
}

int frmList::LoadPreviousOutPatientData()
{
    return loadBoxes(queries::previousOutPatients, Fill::Six, Icons::Patient);
}

int frmList::LoadConfinedPatientData()
{
    return loadBoxes(queries::confinedPatients, Fill::Six, Icons::Patient);
}

int frmList::LoadWalkInPatientData()
{
    return loadBoxes(queries::walkInPatients, Fill::Six, Icons::Patient);
}

void frmList::LoadReceivableData()
{
    const RecordSet rs = queries::receivables();
    if (rs.isEmpty()) {
        clearList();
        ListView1->setEnabled(false);
        disablePatientCommands({QStringLiteral("charge"), QStringLiteral("mnuPostCharges")});
        return;
    }
    ListView1->setEnabled(true);
    fillList(rs, Fill::All, Icons::ByDIDate);
}

void frmList::LoadReceivableDatabyLastName()
{
    const RecordSet rs = queries::receivablesByLastName(txtSearch[0]->text());
    fillList(rs, Fill::All, Icons::ByDIDate);
}

void frmList::LoadReceivableDatabyIdNum()
{
    const RecordSet rs = queries::receivablesByIdNum(txtSearch[2]->text());
    fillList(rs, Fill::All, Icons::ByDIDate);
}

void frmList::LoadInPatientDatabyStation()
{
    const QString station =
        cboStation->currentText().startsWith(QLatin1String("All")) ? QString() : cboStation->currentData().toString();
    const RecordSet rs = queries::inPatientsOfStation(searchBoxes(), station);
    if (rs.isEmpty()) {
        ListView1->setEnabled(false);
        return;
    }
    ListView1->setEnabled(true);
    fillList(rs, Fill::Six, Icons::ByDIDate);
}

int frmList::SearchDispatch()
{
    const QString type = dietary::objDietGlobal().GetPatientType;
    if (type == QLatin1String("I"))
        return LoadInPatientData();
    if (type == QLatin1String("O"))
        return LoadOutPatientData();
    if (type == QLatin1String("P"))
        return LoadPreviousOutPatientData();
    if (type == QLatin1String("W"))
        return LoadWalkInPatientData();
    return LoadConfinedPatientData();
}

int frmList::loadByStationName()
{
    clsDietGlobal& global = dietary::objDietGlobal();
    global.GetStation(txtSearch[3]->text());
    const RecordSet rs = queries::patientsOfStationNamed(global.GetStationName);
    fillList(rs, Fill::Six, Icons::Patient);
    return rs.recordCount();
}

void frmList::reportEmptySearch(int rows)
{
    if (rows == 0)
        suite::ui::message(QStringLiteral("No patient matches the search."), QMessageBox::Ok, QString(),
                           QMessageBox::Information, this);
}

// ---------------------------------------------------------------------------
// Patient commands of the main window

void frmList::enablePatientCommands(const QStringList& names)
{
    if (!dietary::shell())
        return;
    const dietary::EmployeeRights rights =
        dietary::readEmployeeRights(dietary::objCurrentUser ? dietary::objCurrentUser->EmployeeCode() : QString());
    for (const QString& name : names) {
        const QString right = rightOf(name);
        setCommandEnabled(name, right.isEmpty() || rights.has(right));
    }
}

void frmList::disablePatientCommands(const QStringList& names)
{
    for (const QString& name : names)
        setCommandEnabled(name, false);
}

void frmList::enableReceivableCharging()
{
    // Receivable entry belongs to the employees who see its marker, that is
    // who hold the receivable-entry right.
    const bool holder = !Shape2->isHidden();
    setCommandEnabled(QStringLiteral("charge"), holder);
    setCommandEnabled(QStringLiteral("mnuPostCharges"), holder);
}

// ---------------------------------------------------------------------------
// Selection, sort and the pop-up menu

void frmList::ListView1_Click()
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    dietary::strCurrentIdNum = selected.first()->text(1);
    guarded(QStringLiteral("frmList.ListView1_Click"), 30, [&] {
        Module1::Load_UserSetting(dietary::objCurrentUser ? dietary::objCurrentUser->EmployeeCode() : QString());
    });
    if (dietary::blnReceivableEntry) {
        disablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
        enableReceivableCharging();
    }
}

void frmList::ListView1_ColumnClick(int column)
{
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->sortItems(m_sortColumn, m_sortOrder);
}

void frmList::ListView1_RightButtonDown(const QPoint& globalPos, bool onRow)
{
    // The row under the pointer is already selected: it becomes the current
    // patient before any command of the menu can act on it.
    if (onRow)
        ListView1_Click();
    popupPatientMenu(globalPos);
}

void frmList::popupPatientMenu(const QPoint& globalPos)
{
    if (const auto& handler = popupMenuHandler()) {
        handler(globalPos);
        return;
    }
    if (dietary::Shell* main = dietary::shell())
        main->popupPatientMenu(globalPos);
}

// ---------------------------------------------------------------------------
// Search

void frmList::cmdSearch_Click()
{
    guarded(QStringLiteral("frmList.cmdSearch_Click"), 10, [&] {
        clearList();
        const bool byStationName = txtSearch[0]->text().isEmpty() && txtSearch[1]->text().isEmpty() &&
                                   txtSearch[2]->text().isEmpty() && !txtSearch[3]->text().isEmpty();
        reportEmptySearch(byStationName ? loadByStationName() : SearchDispatch());
    });
}

void frmList::txtSearch_Enter(int index)
{
    if (index < 0 || index > 2)
        return;
    guarded(QStringLiteral("frmList.txtSearch_KeyPress"), 10, [&] {
        int rows = 0;
        if (dietary::blnReceivableEntry && index == 0) {
            LoadReceivableDatabyLastName();
            rows = ListView1->topLevelItemCount();
        } else if (dietary::blnReceivableEntry && index == 2) {
            LoadReceivableDatabyIdNum();
            rows = ListView1->topLevelItemCount();
        } else {
            rows = SearchDispatch();
        }
        reportEmptySearch(rows);
        if (ListView1->isEnabled())
            ListView1->setFocus(Qt::OtherFocusReason);
        enablePatientCommands({QStringLiteral("update"), QStringLiteral("charge"), QStringLiteral("mnuUpdate"),
                               QStringLiteral("mnuPostCharges")});
    });
}

void frmList::txtSearch_GotFocus(int index)
{
    static const QList<QList<int>> emptied{{0, 1, 2}, {0, 2, 3}, {0, 1, 3}};
    if (index < 0 || index > 2)
        return;
    for (int box : emptied[index])
        txtSearch[box]->clear();
}

// ---------------------------------------------------------------------------
// Patient type options and receivable-entry mode

void frmList::showMode(const PatientListMode& mode)
{
    mode.apply();
    auto* group = OptIn->group();
    const QSignalBlocker blockIn(OptIn), blockOut(optOut);
    if (group)
        group->setExclusive(false); // so that neither option may show as marked
    OptIn->setChecked(mode.inPatientMarked());
    optOut->setChecked(mode.outPatientMarked());
    if (group)
        group->setExclusive(true);
}

void frmList::showPatientType(const PatientListMode& mode, bool load)
{
    showMode(mode);
    clearList(); // never another type's rows under the new type
    if (load)
        SearchDispatch();
}

void frmList::setTypeControls(bool inPatient)
{
    lblOptions[0]->setEnabled(inPatient);
    cboStation->setEnabled(inPatient);
    lblOptions[8]->setEnabled(true);
}

void frmList::chooseTypeOption(bool inPatient)
{
    guarded(inPatient ? QStringLiteral("frmList.OptIn_Click") : QStringLiteral("frmList.optOut_Click"), 10, [&] {
        ListView1->setEnabled(true);
        txtSearch[0]->clear();
        txtSearch[2]->clear();
        showPatientType(PatientListMode::chosen(inPatient ? QStringLiteral("I") : QStringLiteral("O")), true);
        setTypeControls(inPatient);
        enablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
    });
}

void frmList::OptIn_Click() { chooseTypeOption(true); }

void frmList::optOut_Click() { chooseTypeOption(false); }

void frmList::lblReceivableEntry_Click()
{
    if (Shape2->isHidden() || lblReceivableEntry->isHidden())
        return; // only the holders of the right see the marker
    guarded(QStringLiteral("frmList.lblReceivableEntry_DragDrop"), 10, [&] {
        showMode(PatientListMode::current().receivables());
        disablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
        enableReceivableCharging();
        LoadReceivableData();
    });
}

// ---------------------------------------------------------------------------
// Station pickers

void frmList::cmbImgStation_Click(int index)
{
    if (index < 0 || index >= cmbImgStation->count())
        return;
    const QString station = cmbImgStation->itemData(index).toString().trimmed().mid(1);
    // The pick lists in-patients and marks Inpatient: the type and the mode
    // follow, so a command on a picked row treats it as an in-patient.
    const PatientListMode inPatients = PatientListMode::chosen(QStringLiteral("I"));
    const bool modeChanged = !(PatientListMode::current() == inPatients);
    showMode(inPatients);
    if (modeChanged) {
        setTypeControls(true);
        enablePatientCommands(QStringList{QStringLiteral("update")} + kReportCommands);
    }
    guarded(QStringLiteral("frmList.cmbImgStation_Click"), 30, [&] {
        const RecordSet rs = queries::inPatientsOfStation(searchBoxes(), station);
        if (rs.isEmpty()) {
            ListView1->setEnabled(false);
            clearList();
        } else {
            ListView1->setEnabled(true);
            fillList(rs, Fill::All, Icons::ByDIDate);
        }
    });
    unsetCursor();
}

void frmList::cboStation_Click()
{
    guarded(QStringLiteral("frmList.cboStation_Click"), 10, [&] {
        clearList();
        LoadInPatientDatabyStation();
    });
}

// ---------------------------------------------------------------------------
// The hidden options and command labels

void frmList::Option1_Click(int index)
{
    guarded(QStringLiteral("frmList.Option1_Click"), 10, [&] {
        switch (index) {
        case 0:
        case 1:
            showPatientType(PatientListMode::current().withType(index == 0 ? QStringLiteral("I") : QStringLiteral("O")), true);
            setTypeControls(index == 0);
            break;
        case 2:
        case 3:
            showPatientType(PatientListMode::current().withType(index == 2 ? QStringLiteral("C") : QStringLiteral("P")), false);
            lblOptions[8]->setEnabled(true);
            break;
        case 4:
            showPatientType(PatientListMode::current().withType(QStringLiteral("W")), true);
            break;
        default:
            break;
        }
    });
}

void frmList::lblOptions_MouseDown(int index)
{
    const QString type = dietary::objDietGlobal().GetPatientType;
    switch (index) {
    case 0:
        if (dietary::patientTypeGate(type).tell(this))
            UpdateDiet();
        break;
    case 1:
        dietary::patientTypeGate(type).tell(this);
        break;
    case 2:
        dietary::patientTypeGate(type, true).tell(this);
        break;
    case 3:
        close();
        break;
    case 5:
        dietary::showForm(dietary::forms::frmPatientsDiet);
        break;
    case 6:
        dietary::showForm(dietary::forms::frmTF);
        break;
    case 8:
        dietary::showForm(dietary::forms::frmDietaryInstructions);
        break;
    case 9:
        dietary::showForm(dietary::forms::frmTubeFeeding);
        break;
    case 10:
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("GLCard.rpt")),
                                {dietary::objDietGlobal().ServerDate});
        modGlobals::Show_Report(false, QStringLiteral("Diebetic Card"));
        break;
    default:
        break;
    }
}

void frmList::UpdateDiet()
{
    // The discharge test reads the record of the patient on screen, looked
    // up now, not whatever admission a lookup found last.
    guarded(QStringLiteral("frmList.UpdateDiet"), 10, [&] {
        const PatientListSelection picked = PatientListSelection::current();
        clsDietSearcher& searcher = dietary::objDietSearcher();
        const bool discharged = picked.valid && searcher.PatientListing(picked.IdNum, 302, false)
                                && !searcher.Inpatient().DcrDate().isEmpty();
        if (!dietary::dischargedGate(discharged).tell(this))
            return;
        dietary::showForm(dietary::forms::frmUpdate, {{QStringLiteral("Listed"), true}, {QStringLiteral("AdmNum"), QString()}});
    });
}

// ---------------------------------------------------------------------------
// New admissions panel

void frmList::showNewAdmissionFailure(const QString& description, const QString& procedure, int line)
{
    const QString where = QStringLiteral("frmList.") + procedure;
    if (m_inRefreshTick) {
        m_refreshFailed = true;
        dietary::pollFailed(kRefreshTick, description, where, line);
        return;
    }
    dietary::ShowApplicationError(description, where, line);
}

void frmList::Load_NewAdmission()
{
    static const QStringList headers{QString(),          QStringLiteral("Hosp #"),   QStringLiteral(" Adm.# "),
                                     QStringLiteral(" PatientName    "), QStringLiteral("AdmDate "),
                                     QStringLiteral("Room # "),  QStringLiteral("DIDate  "), QStringLiteral("Age "),
                                     QStringLiteral("Religion "), QStringLiteral("Nationality ")};
    // Widths that show each column whole at 1366 by 768.
    static const int widths[] = {0, 75, 65, 230, 165, 65, 90, 40, 120, 100};
    GrdNewAdmission->clear();
    GrdNewAdmission->setRowCount(0);
    GrdNewAdmission->setColumnCount(10);
    GrdNewAdmission->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 10; ++c)
        GrdNewAdmission->setColumnWidth(c, widths[c]);
    GrdNewAdmission->setColumnHidden(0, true);
    try {
        const RecordSet rs = queries::newAdmissions();
        const int columns = qMin(rs.fieldCount(), 9);
        GrdNewAdmission->setRowCount(rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < columns; ++c)
                GrdNewAdmission->setItem(r, c + 1, new QTableWidgetItem(RecordSet::displayText(rs.valueAt(r, c))));
    } catch (const DbError& e) {
        GrdNewAdmission->setRowCount(0);
        showNewAdmissionFailure(e.description(), QStringLiteral("Load_NewAdmission"), 40);
    }
}

void frmList::showCount(QLabel* label, const QString& procedure, std::optional<QString> (*read)())
{
    try {
        if (const std::optional<QString> count = read())
            label->setText(*count);
    } catch (const DbError& e) {
        showNewAdmissionFailure(e.description(), procedure, 20);
    }
}

void frmList::Load_TotalAdmission()
{
    showCount(lblTotalAdmission, QStringLiteral("Load_TotalAdmission"), queries::newAdmissionCount);
}

void frmList::Load_TotalAdmitted()
{
    showCount(lblTotalAdmitted, QStringLiteral("Load_TotalAdmitted"), queries::admittedCount);
}

void frmList::refreshNewAdmissions()
{
    // Nobody to read for while the lock is up or nobody is signed in; a tick
    // that fires inside the error box of this one waits for the next.
    if (m_inRefreshTick || !dietary::mayPoll())
        return;
    // A server connection lost during an outage stays broken: open it again
    // before this try.
    if (dietary::failingPolls().contains(kRefreshTick))
        dietary::objCurrentUser->SQLConnection()->reconnectIfBroken();
    m_inRefreshTick = true;
    m_refreshFailed = false;
    Load_NewAdmission();
    Load_TotalAdmission();
    Load_TotalAdmitted();
    m_inRefreshTick = false;
    if (!m_refreshFailed)
        dietary::pollSucceeded(kRefreshTick);
}

void frmList::lblTotalAdmission_Click()
{
    const QString reportFile = modGlobals::reportPath(QStringLiteral("rptadmit.rpt"));
    guarded(QStringLiteral("frmList.lblTotalAdmission_DragDrop"), 10, [&] {
        const QString date = dietary::showForm(dietary::forms::frmSelectDate,
                                      {{QStringLiteral("ReportTitle"), QStringLiteral("List of New Admission")}})
                                 .value(QStringLiteral("SelectedDate"))
                                 .toString();
        if (date.isEmpty())
            return; // cancelled
        modGlobals::Load_Report(QStringLiteral("STATION"), reportFile,
                                {dietary::strHospitalName, dietary::strHospitalAddress, date});
        modGlobals::Show_Report(false, QStringLiteral("List of New Admission"));
    });
}

void frmList::pctNewLisAdmitted_Click()
{
    // Read afresh at every click, so new admissions appear as they come.
    frmListNewAdmitted popup(this);
    if (popup.rowCount() > 0)
        suite::ui::execModal(&popup);
    else
        suite::ui::message(QStringLiteral("NO DATA FOUND!"), QMessageBox::Ok, QStringLiteral("INFORMATION"),
                           QMessageBox::Information, this);
}

void frmList::setLinkHover(QLabel* label, bool over)
{
    setTextColour(label, over ? kLinkHover : kLinkAway);
    if (over)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
    if (label == lblTotalAdmission)
        lblPrint->setVisible(over);
}

// ---------------------------------------------------------------------------
// Events

bool frmList::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    for (int i = 0; i < 4; ++i) {
        if (watched != txtSearch[i])
            continue;
        if (type == QEvent::FocusIn) {
            // Coming back from a message box or another window is no entry.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                txtSearch_GotFocus(i);
        } else if (i == 3 && type == QEvent::KeyPress) {
            // The hidden station-name box lists the station it names.
            guarded(QStringLiteral("frmList.txtSearch_KeyPress"), 20, [&] { loadByStationName(); });
        }
        return false;
    }
    if (watched == lblReceivableEntry || watched == lblTotalAdmission) {
        auto* label = static_cast<QLabel*>(watched);
        if (type == QEvent::Enter)
            setLinkHover(label, true);
        else if (type == QEvent::Leave)
            setLinkHover(label, false);
        else if (type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) {
                if (label == lblReceivableEntry)
                    lblReceivableEntry_Click();
                else
                    lblTotalAdmission_Click();
                return true;
            }
        }
        return false;
    }
    if (watched == pctNewLisAdmitted && type == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && pctNewLisAdmitted->rect().contains(me->position().toPoint())) {
            pctNewLisAdmitted_Click();
            return true;
        }
        return false;
    }
    if (watched == lblHeading && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
        return true; // the heading has no action of its own
    if (type == QEvent::MouseButtonPress) {
        for (int i = 0; i < 12; ++i)
            if (watched == lblOptions[i] && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                lblOptions_MouseDown(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
