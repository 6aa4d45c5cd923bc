/*
 * Trims a text box from its own change signal and puts the shorter text back in.
 */
#include "suite/ui/CappedText.h"
#include "suite/db/StorableText.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace suite::ui {

void capLength(QPlainTextEdit* box, int characters)
{
    // Text already in the box stays uncut until its next change.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, characters] {
        const QString text = box->toPlainText();
        const QString kept = suite::db::cutToLength(text, characters);
        if (kept.size() == text.size())
            return;
        // Unblocked, setPlainText would emit textChanged and re-enter this lambda.
        const QSignalBlocker block(box);
        box->setPlainText(kept);
        box->moveCursor(QTextCursor::End);
    });
}

} // namespace suite::ui
