#pragma once
#include "suite/ui/Dialogs.h"

#include <QDialog>
#include <QList>
#include <functional>

namespace testing_support {

// Answers every message box and modal form of the code under test, records
// what was shown, and never blocks. Installed for its lifetime.
class ScriptedDialogs : public suite::ui::DialogSeam {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers, taken in order; when none is left a message gets its default
    // (or first) button and a modal form is rejected.
    QList<QMessageBox::StandardButton> messageAnswers;
    // Handlers for modal forms, taken in order: fill the form, press its
    // buttons, and return the dialog's result.
    QList<std::function<int(QDialog*)>> modalHandlers;
    QList<QString> textAnswers; // for askText; an empty list cancels
    // Runs while each message is shown, to look at the window behind it.
    std::function<void(const suite::ui::MessageRequest&)> whileShown;

    // An error box (the "Application Error" box or any critical message)
    // fails the test unless the test says it expects one: a fault that only
    // shows a box must not pass unseen.
    bool allowErrorBoxes = false;
    static bool isErrorBox(const suite::ui::MessageRequest& request);

    QList<suite::ui::MessageRequest> messages;
    QStringList modalNames; // objectName of each modal form shown

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

    QMessageBox::StandardButton message(QWidget* parent, const suite::ui::MessageRequest& r) override;
    int execModal(QDialog* dialog) override;
    bool askText(QWidget* parent, const QString& title, const QString& label, bool password, QString& text) override;
};

} // namespace testing_support
