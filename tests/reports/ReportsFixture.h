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

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <filesystem>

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
        copyReportFiles();
        registerReportsArea();
        signIn();
        dietary::strHospitalName = QStringLiteral("San Rafael Medical Center");
        dietary::strHospitalAddress = QStringLiteral("1250 E. Rodriguez Sr. Ave.");
        dietary::registerForm(dietary::forms::frmReportViewer, [this](const QVariantMap& properties) {
            Printed p;
            p.caption = properties.value(QStringLiteral("Caption")).toString();
            p.groupTree = properties.value(QStringLiteral("ShowGroupTree")).toBool();
            if (const auto& report = modGlobals::objReport) {
                p.file = QFileInfo(report->filePath()).fileName();
                for (int i = 0; i < report->parameterCount() && report->hasParameterValue(i); ++i)
                    p.values << shown(report->parameterValue(i));
            }
            printed << p;
            return QVariantMap{};
        });
    }
    void TearDown() override
    {
        registerReportsArea(); // the real viewer again
        CoreFixture::TearDown();
    }

    // The runner opens report files beside the program, as the build puts
    // them beside the client: the same here beside the test program.
    static void copyReportFiles()
    {
        const QDir source(QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../../Reports")));
        const QDir target(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
        QDir().mkpath(target.path());
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile from(source.filePath(name)), to(target.filePath(name));
            if (!from.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = from.readAll();
            if (to.open(QIODevice::ReadOnly) && to.readAll() == content)
                continue;
            to.close();
            // Test programs run side by side: a reader sees the old file or
            // the new one, never a missing or half-written one.
            const QString temp = target.filePath(name + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid()));
            QFile out(temp);
            if (out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.flush()) {
                out.close();
                std::filesystem::rename(temp.toStdString(), target.filePath(name).toStdString());
            }
        }
    }

    static QString shown(const QVariant& v)
    {
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
        return v.toString();
    }

    QString employee() const { return dietary::objCurrentUser->EmployeeName(); }

    QList<Printed> printed;
};
