// The patient list's layout: its panels, controls and columns.
#include "patients/frmList.h"
#include "patients/ListPictures.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace patients::look;

// Builds the window's widget tree once: a fixed-width search panel on the left, the patient list
// with the new-admission grid on the right, a footer with the login name, and controls kept
// hidden. Each control is stored in a public member and given an object name, then wired to the
// window's handlers by signal or, for labels and frames, by the window's event filter. The column
// table here supplies the list's headers, widths and hidden state, and a column's place in it is
// its index in the list. ImageList1 must exist before the panels are built, because both take
// icons from it.
const QList<frmList::Column>& frmList::listColumns()
{
    // The designed widths (twips / 15); the columns marked `whole` grow to
    // their longest value, the others show a cut value whole in a tool tip.
    static const QList<Column> columns{
        {QStringLiteral("HOSP #"), QStringLiteral("Hospital #"), 80, true},
        {QStringLiteral("ADM #"), QStringLiteral("Admission #"), 67},
        {QStringLiteral("ROOM"), QStringLiteral("Room"), 80},
        {QStringLiteral("PATIENT NAME"), QStringLiteral("Patient Name"), 267, true},
        {QStringLiteral("DIET"), QStringLiteral("Diet"), 80},
        {QStringLiteral("ADMISSION DATE"), QStringLiteral("Admission Date"), 133, true},
        {QStringLiteral("BILLING DATE"), QString(), 0},
        {QStringLiteral("AGE"), QStringLiteral("Age"), 53},
        {QStringLiteral("RELIGION"), QStringLiteral("Religion"), 147, true},
        {QStringLiteral("NATIONALITY"), QStringLiteral("Nationality"), 147},
        {QStringLiteral("HEIGHT"), QStringLiteral("Height"), 80},
        {QStringLiteral("WEIGHT"), QStringLiteral("Weight"), 80},
        {QStringLiteral("WATCHER"), QStringLiteral("Watcher"), 267, true}};
    return columns;
}

// Walks the column table twice: first to collect the headers, then to apply each width by index.
// ListView1 must already exist. Inserting or moving an entry in the table shifts the indexes that
// the Fill ranges in the header count on.
void frmList::setUpColumns()
{
    QStringList headers;
    for (const Column& c : listColumns())
        headers << c.header;
    // The headers go in first because widths and hiding are set by column index, and a section has
    // to exist before it can be sized or hidden.
    ListView1->rows()->setHeaders(headers);
    for (int i = 0; i < listColumns().size(); ++i) {
        ListView1->setColumnWidth(i, listColumns()[i].width);
        // A width of 0 means hidden. BILLING DATE, column 6, is the one such entry; it keeps its
        // index, so AGE stays column 7. Setting the flag for each column also shows again one that
        // was hidden before.
        ListView1->setColumnHidden(i, listColumns()[i].width == 0);
    }
}

// Runs once per window, since a widget takes only one top-level layout. The panel builders return
// widgets already parented to the window, and adding them to the layout only places them.
void frmList::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 2);
    outer->setSpacing(4);

    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    body->addWidget(buildLeftPanel());
    // Stretch 1 here, against none for the left panel, gives all extra width to the patient list.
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

    // These controls get the window as parent but join no layout, so they take no room and are
    // deleted with it.
    buildHiddenControls(this);
}

// Fills the panel from top to bottom in the order of the addWidget calls, so moving a block moves
// it on screen. The stretch at the end takes the spare height and keeps the controls together at
// the top.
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
    // The clicked signal comes from a user's click or click(), not from setChecked(). Code can
    // therefore change the chosen type, as the initial setChecked(true) does, without starting a
    // load through these handlers.
    connect(OptIn, &QRadioButton::clicked, this, [this] { OptIn_Click(); });
    connect(optOut, &QRadioButton::clicked, this, [this] { optOut_Click(); });
    v->addWidget(OptIn);
    v->addWidget(optOut);
    v->addSpacing(6);

    const QStringList captions{QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                               QStringLiteral("Enter Admission Number :")};
    // There are four boxes but only three captions, so captions[i] may be read only inside the i <
    // 3 branch. Index 3 still gets its event filter and Return handler, but no caption and no
    // place in the layout.
    for (int i = 0; i < 4; ++i) {
        txtSearch[i] = new QLineEdit(panel);
        txtSearch[i]->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
        txtSearch[i]->installEventFilter(this);
        // The index is captured by value because the lambda runs long after the loop variable is
        // gone; each box thus reports its own number.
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
    // Keeps the button from becoming the Enter default if the window sits in a dialog; Return in a
    // search box already has its own handler.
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
    // The selector names the object because QLabel derives from QFrame: a plain QFrame rule would
    // also paint the label inside. It matches only while the object name stays Shape2.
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
    // Frame and label are both hidden explicitly, so showing the marker means showing both; a
    // child hidden by its own hide() stays hidden when its parent appears.
    Shape2->hide();
    lblReceivableEntry->hide();
    v->addWidget(Shape2);
    v->addSpacing(10);

    QFont countFont = font();
    // The counts are drawn 8 points larger than the window's own font, so 9 points becomes 17 and
    // the size follows the application font.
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
    // A QLabel has no clicked signal, so its mouse events reach the window through the event
    // filter. The admitted count above gets no filter and is display only.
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

// Stacks the station pickers, the patient list and the bottom row. Only the list has vertical
// stretch, so it takes the height gained when the window grows.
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
    // The all-stations entry is added before the signal is connected and sits at index 0, so the
    // picker has a current item before any station is loaded.
    cmbImgStation->addItem(stationIcon(), QStringLiteral("ALL STATION"), QString());
    // The activated signal is sent only when the user chooses an entry, and also when the same one
    // is chosen again. Filling the picker or setting its index from code does not run the handler.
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
    // The header sends sectionClicked only while its sections are clickable, and sorting hangs on
    // that signal. The indicator starts off because no column is sorted yet: m_sortColumn begins
    // at -1.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    // The last column, WATCHER, fills whatever width is left, so its designed 267 pixels do not
    // limit it on a wide window.
    ListView1->header()->setStretchLastSection(true);
    connect(ListView1, &PatientListView::picked, this, [this] { ListView1_Click(); });
    connect(ListView1, &PatientListView::rightButtonDown, this, [this](QPoint pos, bool onRow) {
        // The position is relative to the viewport, which starts below the header. Mapping it from
        // ListView1 itself would put the menu too high by the header's height, for example 24
        // pixels.
        ListView1_RightButtonDown(ListView1->viewport()->mapToGlobal(pos), onRow);
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1_ColumnClick(c); });
    // Has to come after ListView1 is created, since it works on that member directly.
    setUpColumns();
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
    // The vertical header sets the row height even while hidden. At 20 pixels a row, the fixed
    // height of 140 holds fewer than seven rows once the column header is counted; further rows
    // scroll.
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
    // The button shows only an icon, so this name is what a screen reader can announce.
    cmdNewAdmission->setAccessibleName(QStringLiteral("LIST OF NEW ADMITTED PATIENT"));
    lblHeading = new QLabel(QStringLiteral("LIST OF NEW ADMITTED PATIENT"), pctNewLisAdmitted);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    lblHeading->setAlignment(Qt::AlignCenter);
    // The heading covers part of the strip, and mouse events go first to the child under the
    // pointer, so it needs the filter as well as the frame.
    lblHeading->installEventFilter(this);
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);
    strip->addWidget(cmdNewAdmission, 0, Qt::AlignHCenter);
    strip->addWidget(lblHeading);
    // A hidden widget takes no space in the layout, so the new-admission group has the whole
    // bottom row until the strip is shown.
    pctNewLisAdmitted->hide();
    bottom->addWidget(pctNewLisAdmitted);
    v->addLayout(bottom);
    return panel;
}

// Creates controls that hold state or an index for the handlers rather than anything to look at.
// The caption lists must have at least as many entries as the loops count, 12 and 8, because they
// are read by index.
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
        // The button's id equals its array index, so the group's checkedId() can be used directly
        // as an index into Option1. Captions cannot identify an option: 2 and 5, 3 and 6, and 4
        // and 7 share theirs.
        group->addButton(Option1[i], i);
        Option1[i]->hide();
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // Starts on In Patient, in step with OptIn being checked in the left panel. Being
    // setChecked(), it does not run Option1_Click(0), so building the window loads nothing by this
    // route.
    Option1[0]->setChecked(true);
}
