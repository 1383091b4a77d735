// main() of the window tests: a QApplication for the whole run.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Offscreen unless told otherwise, also when ctest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows are tested with the Brazilian workstation's separators and date format.
    // (Set here: a test's ENVIRONMENT property carries one variable through test discovery.)
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
