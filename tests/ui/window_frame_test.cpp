/*
 * Checks what surrounds the picture: icons, captions and the smallest size of the window. The
 * caption is checked twice, as the widget holds it and, on an X server, as the window manager is
 * given it.
 */
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include "ui/application_identity.h"
#include "ui/probe_panel.h"
#include "window_fixture.h"

namespace taon {

namespace {

using WindowFrameTest = WindowTest;

// The windows of the program: the main window and its two dialogs.
std::vector<QWidget*> TopLevels(MainWindow& window)
{
    // Only dialogs that are direct children of the main window are added; one nested deeper would
    // be missed.
    std::vector<QWidget*> windows{&window};
    for (QDialog* dialog : window.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        windows.push_back(dialog);
    return windows;
}

TEST_F(WindowFrameTest, EveryWindowCarriesTheBuiltInIconAndItsExactCaption)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/taltomerix3.png")));
    StartWindow();
    QStringList titles;
    for (QWidget* widget : TopLevels(Window())) {
        EXPECT_FALSE(widget->windowIcon().isNull()) << widget->windowTitle().toStdString();
        titles << widget->windowTitle();
    }
    // Sorting makes the order in which the dialogs are found irrelevant. The leading spaces count:
    // " <" comes before " E", and both before "A". A missing or extra window also fails the
    // comparison.
    titles.sort();
    EXPECT_EQ(titles, QStringList({" << Taltomerix 3 >>", " Editing of gravon's values", "About"}));
}

// On a real display the window manager shows the caption as the program sets it, with nothing
// (such as the program's name) appended.
TEST_F(WindowFrameTest, TheDisplayShowsTheCaptionExactly)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    SetApplicationIdentity();
    StartWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window().winId()),
                                          QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    // Also false when xprop cannot be started, so on an X server the test fails without that tool.
    ASSERT_TRUE(xprop.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
              QStringLiteral("_NET_WM_NAME = \" << Taltomerix 3 >>\""));
}

TEST_F(WindowFrameTest, ShrinkingStopsBeforeAnyControlIsCutOff)
{
    StartWindow().show();
    // Far smaller than the controls need; the window's minimum size has to hold it larger.
    Window().resize(100, 100);
    QCoreApplication::processEvents();
    const QRect client = Window().centralWidget()->rect();
    // The casts give the list one element type, as the strips are of different widget classes.
    for (QWidget* strip : {static_cast<QWidget*>(Ui().probe), static_cast<QWidget*>(Ui().blockade),
                           static_cast<QWidget*>(Panel().controlPanel), static_cast<QWidget*>(Panel().fileName)}) {
        // The strips may sit at different depths, so each is mapped into the central widget's
        // coordinates before comparing. A strip reaching even one pixel outside fails.
        const QRect place(strip->mapTo(Window().centralWidget(), QPoint(0, 0)), strip->size());
        EXPECT_TRUE(client.contains(place)) << strip->metaObject()->className();
    }
}

} // namespace

} // namespace taon
