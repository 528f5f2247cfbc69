/*
 * Builds a small modal dialog of fixed size from labels and one button, all placed by hand. The
 * dialog is the Qt parent of each of them and deletes them with itself.
 */
#include "ui/about_box.h"

#include <QLabel>
#include <QPushButton>

#include "ui/screen_placement.h"

namespace taon {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(343, 222);
    // Follows setFixedSize, so the dialog already has its final size when it is placed.
    PlaceCentredOnScreen(*this);
    setModal(true);

    auto* icon = new QLabel(this);
    // Without an icon of its own, the dialog gets the application's from windowIcon().
    icon->setPixmap(windowIcon().pixmap(48, 48));
    icon->setGeometry(16, 16, 48, 48);

    auto* product = new QLabel(QStringLiteral("Taltomerix 3"), this);
    QFont large = product->font();
    large.setBold(true);
    large.setPixelSize(16);
    product->setFont(large);
    product->setGeometry(80, 16, 247, 24);

    auto* version = new QLabel(QStringLiteral("Version 3.0"), this);
    version->setGeometry(80, 44, 247, 16);

    auto* about = new QLabel(QStringLiteral("A simulator of taons: up to 48 point particles that move under five "
                                            "pairwise laws, shown as a 3D picture you can turn, zoom and shift."),
                             this);
    about->setWordWrap(true);
    about->setGeometry(16, 76, 311, 64);

    auto* notice = new QLabel(QStringLiteral("Free to use for study and play."), this);
    notice->setGeometry(16, 148, 311, 16);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    // Centred: 134 on the left, 75 for the button and 134 on the right make 343.
    ok->setGeometry(134, 180, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace taon
