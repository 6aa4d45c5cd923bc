#include "suite/ui/Captions.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window built anywhere in the program gets names for its controls when it
// is shown: an icon-only button is read by its tool tip, a captioned one by
// its caption without the access-key mark.
TEST(Captions, EveryWindowShownGetsNamedControls)
{
    suite::ui::nameControlsOfEveryWindow();
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* icon = new QToolButton;
    icon->setToolTip(QStringLiteral("Search Remarks"));
    auto* save = new QPushButton(QStringLiteral("&Save"));
    layout->addWidget(icon);
    layout->addWidget(save);
    EXPECT_TRUE(icon->accessibleName().isEmpty());
    window.show();
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("Search Remarks"));
    EXPECT_EQ(save->accessibleName(), QStringLiteral("Save"));
    EXPECT_EQ(suite::ui::caption(QStringLiteral("Meal Distribution & Tray Collection List")),
              QStringLiteral("Meal Distribution && Tray Collection List"));
}

} // namespace
