#include "assessment/AssessmentArea.h"
#include "assessment/frmAssessStatus.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmPatientList.h"

#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"

#include <QPushButton>

void registerAssessmentArea()
{
    dietary::registerForm(dietary::forms::frmAssessment, [](const QVariantMap& p) { return charges::frmAssessment::open(p); });
    dietary::registerForm(dietary::forms::frmAssessStatus, [](const QVariantMap&) {
        frmAssessStatus::showModeless(dietary::shellWindow());
        return QVariantMap{};
    });
    // The walk-in register; the out-patient lookup shows it too, with the
    // number it looked up (PatientRecord). It hands nothing back.
    dietary::registerForm(dietary::forms::frmPatientList, [](const QVariantMap& properties) {
        frmPatientList form(dietary::shellWindow());
        form.setPatientRecord(properties.value(QStringLiteral("PatientRecord")).toString());
        if (properties.contains(QStringLiteral("RegisterEnabled")))
            form.registerButton()->setEnabled(properties.value(QStringLiteral("RegisterEnabled")).toBool());
        suite::ui::execModal(&form);
        return QVariantMap{{QStringLiteral("Valid"), form.Valid()}, {QStringLiteral("ResultCode"), form.ResultCode()}};
    });
}
