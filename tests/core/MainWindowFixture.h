#pragma once
#include "core/FormRegistry.h"
#include "support/FormRecorder.h"
#include "CoreFixture.h"

#include "core/Session.h"
#include "app/frmDietary.h"
#include "lookups/clsDietSearcher.h"
#include "patients/frmList.h"

#include <QAction>
#include <QTreeWidget>

// A main window built without start-up, a signed-in dietitian, a patient list
// whose rows the test puts in, and every form of the other areas replaced by a
// recorder, so a test sees which form a command opened and with what.
class MainWindowFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        signIn();
        dietary::objDietSearcher().Initialize_Classes();
        dietary::objDietSearcher().InitConnection(db->connectionPtr());
        window = std::make_unique<frmDietary>();
        list = std::make_unique<frmList>();
        forEachForm([this](const auto& key) {
            testing_support::recordForm(standIns, key, [this](const QString& name, const QVariantMap& input) {
                opened << name;
                openedWith << input;
                return answers.value(name);
            });
        });
    }
    void TearDown() override
    {
        standIns.restoreAll();
        list.reset();
        window.reset();
        CoreFixture::TearDown();
    }

    // Every form of another area the main window opens, by its key.
    template <class Visit>
    static void forEachForm(Visit visit)
    {
        namespace forms = dietary::forms;
        visit(forms::frmUpdate);
        visit(forms::frmHistory);
        visit(forms::frmListRequest);
        visit(forms::frmDischargeNotice);
        visit(forms::frmClearPatient);
        visit(forms::frmTubeFeeding);
        visit(forms::frmNutritionalCarePlan);
        visit(forms::frmNutritionalCarePlanNew);
        visit(forms::frmViewLabResults);
        visit(forms::PostCharge);
        visit(forms::PostChargeFromList);
        visit(forms::frmCharging);
        visit(forms::frmReprint);
        visit(forms::frmPreviousConfinementCharges);
        visit(forms::frmPostedCharges);
        visit(forms::frmAssessment);
        visit(forms::frmPatientList);
        visit(forms::frmStation);
        visit(forms::mnuDaily);
        visit(forms::PrintAdminCensus);
        visit(forms::PrintEnteralFeedingReport);
        visit(forms::reportCommand(QStringLiteral("mnuListAdmitted")));
        visit(forms::frmDeletePassword);
    }

    // Puts one row in the patient list and selects it (text hospital number,
    // sub-item 1 admission number, sub-item 3 name).
    void pick(const QString& hospNum, const QString& idNum, const QString& type, const QString& name = QStringLiteral("DOE, JOHN"))
    {
        list->ListView1->rows()->setRows({{hospNum, idNum, QStringLiteral("301"), name}});
        list->ListView1->selectRow(0);
        dietary::session().strCurrentIdNum = idNum;
        dietary::session().GetPatientType = type;
    }

    QAction* action(const QString& name) { return window->findChild<QAction*>(name); }

    void resetRecord()
    {
        opened.clear();
        openedWith.clear();
        dialogs.messages.clear();
    }

    std::unique_ptr<frmDietary> window;
    std::unique_ptr<frmList> list;
    QStringList opened;
    QList<QVariantMap> openedWith;
    QHash<QString, QVariantMap> answers; // what a recorded form hands back
};
