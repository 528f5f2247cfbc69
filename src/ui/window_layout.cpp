#include "ui/window_layout.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

#include "ui/bottom_panel.h"

namespace taon {

QFont WindowFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    return font;
}

int PictureAreaHeight(int clientHeight) { return clientHeight - BottomPanel::Height; }

QSize StartUpPictureAreaSize()
{
    // The menu bar's height depends on the platform's style and fonts, so it is measured on a
    // window laid out as the main window is, not assumed.
    QMainWindow window;
    window.setFont(WindowFont());
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QWidget(&window));
    window.resize(StartUpWindowSize);
    window.layout()->activate();
    return {window.width(), PictureAreaHeight(window.centralWidget()->height())};
}

} // namespace taon
