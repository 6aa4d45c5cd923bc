/*
 * Writes the laboratory result of one request as plain text and shows it in a read-only window.
 * resultText builds the text from the patient fields and the rows of the request; Show_Results
 * takes it once, so that print and window have the same content.
 */
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/PrintSeam.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Vemtrok {

QString Labresultviewer::resultText() const
{
    QStringList lines{QStringLiteral("LABORATORY RESULT"),
                      QStringLiteral("Patient: %1").arg(PatientName),
                      QStringLiteral("Hospital No.: %1   Admission No.: %2   Room: %3   Age: %4")
                          .arg(HospitalNumber, IDNumber, RoomNumber, Age),
                      QStringLiteral("Request No.: %1   Charge Slip: %2").arg(RequestNum, CSNumber),
                      QString()};
    // Without a connection the text ends after the heading, and nothing is said about whether a
    // result exists.
    if (SQLConnection) {
        // The left joins keep a result whose exam has no name or normal values on file; the name
        // then falls back to the item's code.
        const auto rs = SQLConnection->query(
            QStringLiteral("SELECT COALESCE(ce.LabresultName, b.ItemID) AS ResultName, b.Result, b.Unit, v.NormalValues "
                           "FROM LABORATORY..tbLabResultNValues b "
                           "LEFT JOIN BUILD_FILE..tbCoLabExam ce ON ce.LabExamID = b.ItemID "
                           "LEFT JOIN BUILD_FILE..tbCoLabValues v ON v.Code = b.ItemID "
                           "WHERE b.RequestNum = ? ORDER BY b.EntryID"),
            {RequestNum.trimmed()});
        // Names are padded to 30 characters to line up the columns; a longer one is not cut and
        // pushes its line to the right. All four texts go into one arg() call, so a "%2" inside a
        // result is not taken for a marker.
        for (int r = 0; r < rs.recordCount(); ++r)
            lines << QStringLiteral("%1  %2 %3  %4")
                         .arg(rs.textAt(r, QStringLiteral("ResultName")).leftJustified(30),
                              rs.textAt(r, QStringLiteral("Result")), rs.textAt(r, QStringLiteral("Unit")),
                              rs.textAt(r, QStringLiteral("NormalValues")));
        if (rs.isEmpty())
            lines << QStringLiteral("No result has been released for this request.");
    }
    return lines.join(QLatin1Char('\n'));
}

void Labresultviewer::Show_Results()
{
    const QString text = resultText();
    // Printing comes before the window and does not replace it.
    if (AutoPrint)
        suite::ui::print({QStringLiteral("Laboratory Result %1").arg(RequestNum), text});
    QDialog window;
    window.setObjectName(QStringLiteral("frmLabResultViewer"));
    window.setWindowTitle(QStringLiteral("Laboratory Result"));
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QPlainTextEdit(text, &window);
    view->setObjectName(QStringLiteral("txtResults"));
    view->setReadOnly(true);
    // The padding of the names lines up only in a font of fixed width.
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    // Close has the reject role in Qt, so it is this signal that ends the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.resize(640, 420);
    suite::ui::execModal(&window);
}

} // namespace Vemtrok
