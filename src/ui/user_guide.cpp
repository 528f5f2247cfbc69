/*
 * Builds a guide window around a text browser and connects its navigation buttons and its menu
 * entry. The first page is loaded by Open, not by the constructor, and the browser's own history
 * drives Back and Forward.
 */
#include "ui/user_guide.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/built_in_resources.h"

namespace taon {

UserGuide::UserGuide(QMenu* explore, QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    LoadBuiltInResources();
    setWindowTitle(QStringLiteral("Taltomerix 3 User Guide"));
    resize(680, 600);
    browser_->setOpenExternalLinks(true);

    auto* contents = new QPushButton(QStringLiteral("Contents"), this);
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    auto* forward = new QPushButton(QStringLiteral("Forward"), this);
    connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // The browser signals changes in its history, and a new one has none yet, so both buttons
    // start disabled here.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(explore->addAction(QStringLiteral("User Guide")), &QAction::triggered, this, &UserGuide::Open);
}

void UserGuide::Open()
{
    // The source is empty only before the first opening; after that the page and history stay as
    // the reader left them.
    if (browser_->source().isEmpty())
        browser_->setSource(Contents);
    show();
    raise();
    activateWindow();
}

} // namespace taon
