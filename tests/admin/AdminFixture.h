#pragma once
// The demo hospital with a signed-in dietitian, the lookups on its
// connection, and a shell that records which rights were applied.
#include "core/CoreFixture.h"

#include "core/EmployeeRights.h"
#include "core/Shell.h"
#include "lookups/clsDietSearcher.h"
#include "suite/db/PasswordHash.h"

#include "support/RecordingShell.h"

#include <QApplication>
#include <QEvent>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testing_support::RecordingShell;

class AdminFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        signIn();
        dietary::objDietSearcher().InitConnection(db->connectionPtr());
        dietary::setShell(&shell);
    }
    void TearDown() override
    {
        dietary::setShell(nullptr);
        CoreFixture::TearDown();
    }

    QString text(const QString& sql, const QVariantList& params = {})
    {
        const suite::db::RecordSet rs = c().query(sql, params);
        return rs.isEmpty() ? QStringLiteral("<no row>") : suite::db::RecordSet::displayText(rs.valueAt(0, 0));
    }
    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        const suite::db::RecordSet rs = c().query(sql, params);
        QStringList values;
        for (int r = 0; r < rs.recordCount(); ++r)
            values << suite::db::RecordSet::displayText(rs.valueAt(r, 0));
        return values;
    }

    RecordingShell shell;
};

// A dialog seam whose message boxes take the activation from the window
// that shows them, as real boxes do.
class ActivationTakingDialogs : public testing_support::ScriptedDialogs {
public:
    QMessageBox::StandardButton message(QWidget* parent, const suite::ui::MessageRequest& r) override
    {
        if (parent) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(parent->window(), &deactivate);
        }
        return ScriptedDialogs::message(parent, r);
    }
};
