#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

// Widgets need an application; the offscreen platform needs no display. The per-user
// configuration goes to a folder of its own, so no test touches the real one.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
