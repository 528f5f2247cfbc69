/*
 * Runs three real message dialogs and checks that markup in their text is kept as plain
 * characters. Shown starts a timer and then calls the dialog, whose modal loop lets the timer find
 * the box, copy its format and text, and close it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "ui/user_dialogs.h"

namespace taon {

namespace {

struct ShownBox {
    // Stays AutoText when no box was found, so the check for plain text fails then.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

// Shows a real message box through the desktop dialogs, notes how it shows its text and closes it.
ShownBox Shown(const std::function<void(UserDialogs&)>& show)
{
    ShownBox shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = {box->textFormat(), box->text()};
            // Ends the modal loop; until then show() does not return.
            box->done(QMessageBox::No);
        }
    });
    poll.start(10);
    show(DesktopDialogs());
    return shown;
}

TEST(MessageBoxes, ShowTheirTextExactlyAsPlainText)
{
    const QString text = QStringLiteral("cannot open <b>bold</b> & <i>x</i>.tao");
    const std::function<void(UserDialogs&)> shows[] = {
        [&](UserDialogs& d) { d.ReportError(nullptr, text); },
        [&](UserDialogs& d) { d.Inform(nullptr, text); },
        [&](UserDialogs& d) { d.AskYesNo(nullptr, text); },
    };
    for (const auto& show : shows) {
        const ShownBox box = Shown(show);
        EXPECT_EQ(box.format, Qt::PlainText);
        EXPECT_EQ(box.text, text);
    }
}

} // namespace

} // namespace taon
