#include "suite/ui/FixedPlace.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window that cannot be moved goes back to where it was shown once a move
// stops, also when moved again right after; shown again, it stays where it
// is shown then.
TEST(FixedPlace, AMovedWindowGoesBackToWhereItWasShown)
{
    QDialog window;
    window.resize(200, 100);
    suite::ui::keepInPlace(&window);
    window.move(100, 80); // on the screen, where the platform leaves it
    window.show();
    const QPoint place = window.pos();

    for (const QPoint& by : {QPoint(40, 30), QPoint(-20, 0)}) {
        window.move(place + by); // a drag over several steps
        window.move(place + by * 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() == place; }));
    }

    window.hide();
    window.move(300, 200);
    window.show();
    const QPoint again = window.pos();
    window.move(again + QPoint(15, 15));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() == again; }));
}

} // namespace
