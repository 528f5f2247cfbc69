#include <QAction>
#include <QTest>
#include <QTimer>

#include "window_fixture.h"

namespace taon {

namespace {

// A configuration whose taon picture cannot be drawn: slot 1 holds a taon and the masses of the
// centre-of-mass marker add up to zero.
class UndrawableTest : public WindowTest {
protected:
    void SetUp() override
    {
        TaonState state = EmptyEnsemble();
        PlaceTaon(state, 1, 2, 0.5L, 0, 0);
        PlaceTaon(state, 3, -2, 0, 0.5L, 0);
        RememberFile(SaveTaonFile("undrawable.tao", state));
    }

    // Starts the window and answers the start-up's report.
    void StartShown()
    {
        StartWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        ASSERT_TRUE(WaitUntil([this] { return !dialogs.errors.empty(); }));
        QTest::qWait(50);
        dialogs.errors.clear();
    }
};

TEST_F(UndrawableTest, TheStartUpReportsOnceOverTheShownWindow)
{
    std::vector<bool> windowShown;
    dialogs.onError = [&](QWidget* parent) { windowShown.push_back(parent->isVisible()); };
    StartWindow();
    EXPECT_TRUE(dialogs.errors.empty()); // nothing before the window is there
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    ASSERT_TRUE(WaitUntil([this] { return !dialogs.errors.empty(); }));
    QTest::qWait(100);
    EXPECT_EQ(dialogs.errors, std::vector<QString>{"Floating point division by zero"});
    EXPECT_EQ(windowShown, std::vector<bool>{true});
}

TEST_F(UndrawableTest, AResizeGivesOneBox)
{
    StartShown();
    Window().resize(Window().width() + 40, Window().height() + 30);
    QTest::qWait(50);
    EXPECT_EQ(dialogs.errors, std::vector<QString>{"Floating point division by zero"});
}

TEST_F(UndrawableTest, TheSpinStopsAtItsFirstFailedRedraw)
{
    StartShown();
    Ui().showSpin->trigger();
    ASSERT_TRUE(Ui().showSpin->isChecked());
    QTest::qWait(4 * Ui().spinTimer->interval());
    EXPECT_EQ(dialogs.errors, std::vector<QString>{"Floating point division by zero"});
    EXPECT_FALSE(Ui().showSpin->isChecked());
    EXPECT_FALSE(Window().Controls().SpinOn);
    // F6 starts it again, and the next failure stops it again.
    Ui().showSpin->trigger();
    QTest::qWait(2 * Ui().spinTimer->interval());
    EXPECT_EQ(dialogs.errors.size(), 2u);
    EXPECT_FALSE(Ui().showSpin->isChecked());
}

} // namespace

} // namespace taon
