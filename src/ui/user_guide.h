#pragma once

#include <QUrl>
#include <QWidget>

class QMenu;
class QTextBrowser;

namespace taon {

// Explore > User Guide: the guide built into the program, pages of Markdown with links between
// them, in a window of its own beside the main window.
class UserGuide : public QWidget {
    Q_OBJECT
public:
    static inline const QUrl Contents{QStringLiteral("qrc:/guide/index.md")};

    UserGuide(QMenu* explore, QWidget* parent);

    QTextBrowser& Browser() { return *browser_; }
    // Shows the window at the contents page, or raises it where it was left.
    void Open();

private:
    QTextBrowser* browser_;
};

} // namespace taon
