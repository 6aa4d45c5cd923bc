#pragma once
// A signed-in demo hospital whose report viewer is a stand-in that records
// what each command prints: the file, the values given to its fields, the
// caption and the group tree.
#include "core/CoreFixture.h"

#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "reports/ReportsArea.h"
#include "suite/report/Report.h"

#include <QFileInfo>
#include <QVariantMap>

struct Printed {
    QString file;
    QStringList values; // given fields, dates as MM/dd/yyyy
    QString caption;
    bool groupTree = false;
};

class ReportsFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        registerReportsArea();
        signIn();
        dietary::session().strHospitalName = QStringLiteral("San Rafael Medical Center");
        dietary::session().strHospitalAddress = QStringLiteral("1250 E. Rodriguez Sr. Ave.");
        dietary::registerForm(dietary::forms::frmReportViewer, [this](const dietary::ReportViewerInput& viewer) {
            Printed p;
            p.caption = viewer.Caption;
            p.groupTree = viewer.ShowGroupTree;
            if (const auto& report = modGlobals::objReport) {
                p.file = QFileInfo(report->filePath()).fileName();
                for (int i = 0; i < report->parameterCount() && report->hasParameterValue(i); ++i)
                    p.values << shown(report->parameterValue(i));
            }
            printed << p;
        });
    }
    // Runs a report command as the main window's menu does, for the patient
    // picked in the list.
    static void runCommand(const QString& entry)
    {
        dietary::showForm(dietary::forms::reportCommand(entry), {.IdNum = dietary::session().selectedAdmission.idNum()});
    }
    void TearDown() override
    {
        registerReportsArea(); // the real viewer again
        CoreFixture::TearDown();
    }

    static QString shown(const QVariant& v)
    {
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
        return v.toString();
    }

    QString employee() const { return dietary::session().objCurrentUser->EmployeeName(); }

    QList<Printed> printed;
};
