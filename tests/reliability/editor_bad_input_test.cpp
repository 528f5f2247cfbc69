// Bad input in the taon editor's ten numeric fields: the conversion error at the first bad
// field, the fields before it stored, nothing after it, and OK still closes the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "bad_texts.h"
#include "document_commands_fixture.h"
#include "ui/taon_editor.h"

namespace taon {

namespace {

// The editor is built from the commands object, and members are constructed in the order they are
// declared, so commands must stay above editor.
class EditorInput : public DocumentsFixture {
protected:
    static constexpr char Separator = ',';
    DocumentCommands commands{document, dialogs, errors, window.Views(), StartFile()};
    TaonEditor editor{state, points, session, commands, dialogs, Separator};

    // Looks a widget up by its object name. The pointer is dereferenced at once, so the name must
    // match an existing line edit.
    QLineEdit& Edit(const std::string& name) { return *editor.findChild<QLineEdit*>(QString::fromStdString(name)); }
    QPushButton& Button(const char* name) { return *editor.findChild<QPushButton*>(QString::fromLatin1(name)); }
};

// The slot fields in the order Submit stores them.
const char* const SlotFields[] = {"EditA", "EditB", "EditX", "EditY", "EditZ", "EditV", "EditU", "EditW"};
// Parallel to SlotFields: index k means the same field in both tables, so a change of order in one
// needs the same change in the other. Pointers to members let one table read both the current
// state and the saved copy.
const ExtendedSlots TaonState::*const SlotValues[] = {&TaonState::A, &TaonState::B, &TaonState::X, &TaonState::Y,
                                                      &TaonState::Z, &TaonState::V, &TaonState::U, &TaonState::W};

// With bad = 2 the wrong text is in EditX: A and B of slot 1 become 7.5, while X, Y, Z, V, U and W
// keep their old values.
TEST_F(EditorInput, SubmitStoresTheFieldsBeforeABadOneAndNothingFromIt)
{
    const int slot = 1; // the table's first row is current when the editor opens
    // Starts at 0 while the box is ticked below, so a Submit that got as far as the box would
    // show.
    state.Present[slot] = 0;
    for (std::size_t bad = 0; bad < std::size(SlotFields); ++bad) {
        for (const char* pattern : BadTexts) {
            const std::string text = WithWrongSeparator(pattern, Separator);
            SCOPED_TRACE(std::string(SlotFields[bad]) + " '" + text + "'");
            const TaonState before = state;
            dialogs.errors.clear();
            editor.show();
            for (const char* field : SlotFields)
                Edit(field).setText(QStringLiteral("7,5"));
            Edit(SlotFields[bad]).setText(QString::fromStdString(text));
            editor.findChild<QCheckBox*>(QStringLiteral("PresentBox"))->setChecked(true);
            Button("Submit").click();

            EXPECT_EQ(dialogs.errors, std::vector<QString>{ConversionMessage(text)});
            for (std::size_t k = 0; k < std::size(SlotFields); ++k)
                EXPECT_EQ((state.*SlotValues[k])[slot], k < bad ? 7.5L : (before.*SlotValues[k])[slot]) << k;
            EXPECT_EQ(state.Present[slot], 0); // not reached
            // Without this the 7.5 of one round would be the old value of the next, and a stored
            // field would look like an untouched one.
            state = before;
            editor.hide();
        }
    }
}

TEST_F(EditorInput, OkWithABadGlobalFieldSavesNothingAndStillCloses)
{
    PutFileBytes(StartFile(), "remembered.tao");
    for (const bool badDt : {true, false}) {
        for (const char* pattern : BadTexts) {
            const std::string text = WithWrongSeparator(pattern, Separator);
            SCOPED_TRACE((badDt ? "EditDT '" : "EditAnn '") + text + "'");
            const TaonState before = state;
            dialogs.errors.clear();
            // An answer for the save dialog is at hand, so a save that went ahead would leave
            // saved.tao to be found below.
            dialogs.saveAnswers = {PathText("saved.tao")};
            editor.show();
            Edit("EditDT").setText(badDt ? QString::fromStdString(text) : QStringLiteral("0,5"));
            Edit("EditAnn").setText(badDt ? QStringLiteral("0,25") : QString::fromStdString(text));
            Button("OKBtn").click();

            EXPECT_EQ(dialogs.errors, std::vector<QString>{ConversionMessage(text)});
            // A bad EditDT leaves both values alone, although EditAnn holds a good 0,25; a bad
            // EditAnn comes after 0.5 was stored in Dt.
            EXPECT_EQ(state.Dt, badDt ? before.Dt : 0.5L); // Dt comes first
            EXPECT_EQ(state.AnnDistance, before.AnnDistance);
            EXPECT_FALSE(QFile::exists(PathText("saved.tao")));
            EXPECT_EQ(FileBytes(StartFile()), "remembered.tao");
            EXPECT_FALSE(editor.isVisible());
            EXPECT_EQ(editor.result(), QDialog::Accepted);
            state = before;
        }
    }
}

} // namespace

} // namespace taon
