/*
 * Takes the place of the suite's dialog seam while an instance lives, so code under test gets its
 * answers from queues instead of waiting for a user. Each queue is consumed from the front, so a
 * test lines up its answers in the order the code will ask for them.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedDialogs::ScriptedDialogs() { suite::ui::setDialogSeam(this); }
ScriptedDialogs::~ScriptedDialogs() { suite::ui::setDialogSeam(nullptr); }

bool ScriptedDialogs::isErrorBox(const suite::ui::MessageRequest& request)
{
    if (request.title == QLatin1String("Application Error"))
        return true;
    // A critical question ("Are you sure you want to Delete?") is not an error.
    const auto answers = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    return request.icon == QMessageBox::Critical && !(request.buttons & answers);
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget*, const suite::ui::MessageRequest& r)
{
    messages << r;
    // Runs before an answer is picked, so the hook can still queue one for this very message.
    if (whileShown)
        whileShown(r);
    if (!allowErrorBoxes && isErrorBox(r))
        ADD_FAILURE() << "Unexpected error box \"" << r.title.toStdString() << "\": " << r.text.toStdString();
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    if (r.defaultButton != QMessageBox::NoButton)
        return r.defaultButton;
    // The lowest button bit wins: of Ok (0x400) and Cancel (0x400000), Ok is returned.
    for (int bit = 0; bit < 32; ++bit) {
        const auto b = QMessageBox::StandardButton(1u << bit);
        if (r.buttons.testFlag(b))
            return b;
    }
    return QMessageBox::Ok;
}

int ScriptedDialogs::execModal(QDialog* dialog)
{
    modalNames << dialog->objectName();
    if (modalHandlers.isEmpty())
        return QDialog::Rejected;
    // Taken off before it runs, so a form opened from inside the handler gets the next one.
    auto handler = modalHandlers.takeFirst();
    return handler(dialog);
}

bool ScriptedDialogs::askText(QWidget*, const QString&, const QString&, bool, QString& text)
{
    if (textAnswers.isEmpty())
        return false;
    text = textAnswers.takeFirst();
    return true;
}

} // namespace testing_support
