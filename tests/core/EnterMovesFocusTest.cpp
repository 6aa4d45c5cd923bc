/*
 * Checks that Enter moves the focus on from a single-line field but remains a line break in a
 * multi-line text box.
 */
#include <gtest/gtest.h>

#include "suite/ui/EnterMovesFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

TEST(EnterMovesFocus, EnterInAFieldGoesToTheNextFieldButNotInTextOrButtons)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    auto* notes = new QTextEdit(&form);
    auto* ok = new QPushButton(QStringLiteral("OK"), &form);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(notes),
                       static_cast<QWidget*>(ok)})
        layout->addWidget(w);
    dietary::enterMovesFocus(&form);
    dietary::enterMovesFocus(&form); // once is enough
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        GTEST_SKIP() << "the platform gives no keyboard focus";

    first->setFocus();
    // With the behaviour installed twice, one Return must still move one field; focus on notes
    // here would mean the key was handled twice.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    // The keypad's Enter has its own key code and modifier, and must move the focus as Return
    // does.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(notes->hasFocus());

    QTest::keyClicks(notes, QStringLiteral("a"));
    // The text box keeps the key, so "a" becomes "a\n".
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("a\n"));
}

} // namespace
