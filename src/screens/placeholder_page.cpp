/*
 * Builds a page with an optional 56-pixel header above empty space: a round back button drawn from
 * an icon-font glyph, then the title. Clicking the back button asks the navigator found from this
 * page to go back, and does nothing when no navigator is found. The header's colours and title
 * font come from the current theme's app bar, read once while the page is built.
 */
#include "screens/placeholder_page.h"

#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(AppStores &stores, const QString &title, bool showHeader,
                                 QWidget *parent)
    : QWidget(parent), m_stores(stores)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (showHeader) {
        // A copy of the app bar theme taken now, so the header keeps these colours even if the
        // current theme changes later.
        const AppBarTheme bar = Themes::current().appBarTheme;
        auto *header = new QWidget(this);
        header->setObjectName(QStringLiteral("header"));
        header->setFixedHeight(56);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(8, 0, 16, 0);
        row->setSpacing(8);

        auto *back = new QToolButton(header);
        back->setObjectName(QStringLiteral("backButton"));
        back->setFocusPolicy(Qt::StrongFocus);
        back->setCursor(Qt::PointingHandCursor);
        back->setAccessibleName(QStringLiteral("Back"));
        QFont icons(QString::fromLatin1(Assets::kIconFontFamily));
        icons.setStyleName(QStringLiteral("Solid"));
        icons.setWeight(QFont::Black);
        icons.setPixelSize(20);
        back->setFont(icons);
        back->setText(QString(QChar(0xF060))); // arrow-left
        back->setFixedSize(40, 40);
        // %1 is the app bar's icon colour and %2 the accent. The border is always 1px, transparent
        // until focus, so taking the focus recolours it without changing the button's size.
        back->setStyleSheet(QStringLiteral(
            "QToolButton { color: %1; background: transparent; border: 1px solid transparent;"
            " border-radius: 20px; }"
            "QToolButton:focus { border-color: %2; color: %2; }")
                                .arg(bar.iconColor.name(), AppColors::accent.name()));
        connect(back, &QToolButton::clicked, this, [this] {
            // The navigator is looked up at click time, not at construction, so the page may be
            // placed on a navigator after it is built.
            if (Navigator *navigator = Navigator::of(this))
                navigator->back();
        });
        row->addWidget(back);

        auto *label = new QLabel(title, header);
        label->setObjectName(QStringLiteral("headerTitle"));
        label->setFont(bar.title.font);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, bar.title.color);
        label->setPalette(pal);
        // Stretch factor 1 gives the title all the width left after the back button.
        row->addWidget(label, 1);
        layout->addWidget(header);
    }
    // Pushes the header to the top. Without a header, this stretch is the page's only content.
    layout->addStretch(1);
}
