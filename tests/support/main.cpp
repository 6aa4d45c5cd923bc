#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#ifdef DIETARY_TEST_WITH_AREAS
namespace dietary::test {
// Registers the forms and procedures of the layers this program links (see
// tests/CMakeLists.txt).
void registerTestedAreas();
} // namespace dietary::test
#endif

// Every test program gets a QApplication (offscreen in the test run).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (!qEnvironmentVariable("CI").isEmpty() && qEnvironmentVariable("DIETARY_TEST_PG").isEmpty()) {
        fprintf(stderr, "CI is set but DIETARY_TEST_PG is not: the PostgreSQL tests cannot run.\n");
        return 1;
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
#ifdef DIETARY_TEST_WITH_AREAS
    dietary::test::registerTestedAreas();
#endif
    return RUN_ALL_TESTS();
}
