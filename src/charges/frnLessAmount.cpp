/*
 * Asks for a number of units and takes that many times the LessAmount setting off the amount of
 * one grid line. The dialog works directly on the caller's grid: OK writes the reduced amount,
 * Cancel writes the full one, and both compute it afresh from the line's price and quantity. Keys
 * typed in the text box pass through eventFilter, which also turns a key that is not accepted into
 * OK.
 */
#include "charges/frnLessAmount.h"

#include "core/ChargeEntryGrid.h"
#include "core/Module1.h"
#include "core/Session.h"
#include "suite/ui/Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace charges {

// The grid is held by reference and the row by its number, so the grid must outlive the dialog and
// its rows must not move while it is open.
frnLessAmount::frnLessAmount(ChargeEntryGrid& grid, int row, QWidget* parent) : QDialog(parent), m_grid(grid), m_row(row)
{
    setObjectName(QStringLiteral("frnLessAmount"));
    setWindowTitle(QStringLiteral("Enter Less Amount"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* frame = new QGroupBox(QStringLiteral("Less Amount"), this);
    frame->setObjectName(QStringLiteral("frmLessAmount"));
    auto* label = new QLabel(QStringLiteral("Enter Quanity"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    txtLessQty = new QLineEdit(QStringLiteral("1"), frame);
    txtLessQty->setObjectName(QStringLiteral("txtLessQty"));
    txtLessQty->setAlignment(Qt::AlignCenter);
    txtLessQty->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    txtLessQty->installEventFilter(this);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(label);
    inner->addWidget(txtLessQty);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // QDialog presses an auto-default button on Return. With that off, Return in the text box is
    // left to eventFilter.
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frnLessAmount::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frnLessAmount::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(188, 161);
}

void frnLessAmount::ask(ChargeEntryGrid& grid, int row, QWidget* parent)
{
    frnLessAmount dialog(grid, row, parent);
    suite::ui::execModal(&dialog);
}

void frnLessAmount::cmdOk_Click()
{
    // Starts from price times quantity and not from the amount in the grid, so asking twice does
    // not take the reduction off twice. With price 100, quantity 3, LessAmount 20 and 2 units, the
    // amount is 300 - 40 = 260.
    const Money plain = Money::leading(m_grid.text(m_row, colPrice)) * Quantity::leading(m_grid.text(m_row, colQuantity));
    const Money off = Money::fromDouble(dietary::session().settings.LessAmount) * Quantity::leading(txtLessQty->text());
    const Money amount = plain - off;
    // Units beyond any quantity can only take the amount below zero.
    const bool unitsTooLarge = typedQuantity(txtLessQty->text()).tooLarge && dietary::session().settings.LessAmount > 0;
    // An amount of exactly zero is refused too: 15 units in the example above give 300 - 300 = 0.
    // The dialog then stays open and the grid is left as it was.
    if (amount.cents() > 0 && !unitsTooLarge) {
        m_grid.setText(m_row, colAmount, amount.toString());
        QDialog::done(QDialog::Accepted);
        return;
    }
    suite::ui::message(QStringLiteral("Please check Unit Price, Amount and Quantity enter..!"), QMessageBox::Ok,
                       QStringLiteral("Information"));
}

void frnLessAmount::cmdCancel_Click()
{
    // Cancel also writes to the grid: it puts back the full price times quantity, which removes a
    // reduction made earlier.
    m_grid.setText(m_row, colAmount,
                   (Money::leading(m_grid.text(m_row, colPrice)) * Quantity::leading(m_grid.text(m_row, colQuantity))).toString());
    // Calls done directly, because reject is overridden to do nothing and would leave the dialog
    // open.
    QDialog::done(QDialog::Rejected);
}

bool frnLessAmount::eventFilter(QObject* watched, QEvent* event)
{
    // Digits, the point and Backspace are typed; any other key confirms.
    if (watched == txtLessQty && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        int typed = t.size() == 1 ? int(t[0].unicode()) : 0;
        // The argument is read back below, where zero means that the key was not accepted.
        Module1::NumericKeyOnly(typed);
        const bool keep = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right
                          || typed != 0;
        // Keys without text, such as Shift or the up arrow, do not confirm. Returning true keeps
        // the confirming character out of the text box.
        if (!keep && !t.isEmpty()) {
            cmdOk_Click();
            return true;
        }
        // Covers a Return or Enter event that carries no text and so passed the test above.
        if (!keep && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog sends Escape and the closing of the window here; the empty body keeps the dialog open
// until a button or a confirming key ends it.
void frnLessAmount::reject() {}

} // namespace charges
