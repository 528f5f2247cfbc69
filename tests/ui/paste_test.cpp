#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <vector>

#include "window_fixture.h"

namespace taon {

namespace {

// Pastes into every text control of the window and of the gravon editor, each shown where the user
// reaches it. Offscreen there is no primary selection, so a middle click pastes nothing there; on an
// X server (the same tests run under Xvfb) it pastes the selection.
class PasteTest : public WindowTest {
protected:
    void SetUp() override
    {
        StartWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        Panel().pages->setCurrentIndex(1); // the commentary page
        for (QLineEdit* field : Window().findChildren<QLineEdit*>()) {
            QWidget* window = field->window();
            if (window != &Window() && !window->isVisible()) {
                window->show(); // the gravon editor, without its modal loop
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            }
        }
    }

    std::vector<QWidget*> TextControls()
    {
        std::vector<QWidget*> controls{Panel().comment};
        for (QLineEdit* field : Window().findChildren<QLineEdit*>())
            if (field->isVisible())
                controls.push_back(field);
        return controls;
    }

    static QString Text(const QWidget* control)
    {
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
            return memo->toPlainText();
        return static_cast<const QLineEdit*>(control)->text();
    }

    static QWidget* MouseTarget(QWidget* control)
    {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            return memo->viewport();
        return control;
    }

    static std::string Name(const QWidget* control)
    {
        return (QString::fromLatin1(control->metaObject()->className()) + " " + control->objectName() + " '" +
                Text(control) + "'")
            .toStdString();
    }

    static QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }
};

TEST_F(PasteTest, AMiddleClickWithNoSelectionChangesNothingAnywhere)
{
    for (QWidget* control : TextControls()) {
        SCOPED_TRACE(Name(control));
        Clipboard().clear(QClipboard::Selection); // nobody owns the selection
        const QString before = Text(control);
        QTest::mouseClick(MouseTarget(control), Qt::MiddleButton, {}, QPoint(4, 4));
        EXPECT_EQ(Text(control), before);
    }
}

TEST_F(PasteTest, PastingAnEmptyClipboardChangesNothingAnywhere)
{
    for (QWidget* control : TextControls()) {
        SCOPED_TRACE(Name(control));
        Clipboard().setMimeData(new QMimeData); // clipboard data without a single format
        const QString before = Text(control);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(Text(control), before);
    }
}

TEST_F(PasteTest, TheCommentaryStillPastesText)
{
    QPlainTextEdit* memo = Panel().comment;
    memo->clear();
    memo->setFocus();
    Clipboard().setText(QStringLiteral("typed elsewhere"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "typed elsewhere");
    if (!Clipboard().supportsSelection())
        return;
    memo->clear();
    Clipboard().setText(QStringLiteral("selected elsewhere"), QClipboard::Selection);
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton, {}, QPoint(4, 4));
    EXPECT_EQ(memo->toPlainText(), "selected elsewhere");
}

} // namespace

} // namespace taon
