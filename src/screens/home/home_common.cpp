/*
 * Shared helpers for the home pages. They turn the profile's premium days into a label text and
 * colour, build the scrolling page frame whose column the caller fills with sections, and choose
 * the page that a title card opens. Clearing the movie detail goes through one program-wide hook.
 * When the hook is set it replaces the store update, and titlePage always clears before it
 * constructs a MovieDetail.
 */
#include "screens/home/home_common.h"

#include "provider/app_stores.h"
#include "model/movie_info.h"
#include "provider/mov_details_provider.h"
#include "screens/home/home_openers.h"
#include "screens/movie/movie_detail.h"
#include "utils/widgets/quiet_scroll_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

std::function<void()> &clearMovieDetailHook()
{
    // A function-local static is built on first use, so every caller shares this one hook. It
    // stays empty until setClearMovieDetail stores a function.
    static std::function<void()> hook;
    return hook;
}

} // namespace

namespace HomeCommon {

PremiumText premiumText(const std::optional<ProfileData> &profile)
{
    // A missing profile or a missing premiumLife counts as 0. Only a positive value is green: 12.5
    // gives "Premium - 12.5 Days", while 0 or a negative value gives the red "0 Day" text.
    const double days = profile && profile->premiumLife ? *profile->premiumLife : 0.0;
    if (days > 0)
        return {QStringLiteral("Premium - ") + QString::number(days) + QStringLiteral(" Days"),
                QColor(0x4C, 0xAF, 0x50)};
    return {QStringLiteral("Premium - 0 Day"), QColor(0xF4, 0x43, 0x36)};
}

QScrollArea *bareScrollArea(QWidget *parent, const QString &name)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

PageFrame buildPage(QWidget *page, const QString &scrollName, const QColor &background, int topMargin)
{
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, background);
    page->setPalette(pal);

    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    PageFrame frame;
    frame.scroll = new QScrollArea(page);
    frame.scroll->setObjectName(scrollName);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    frame.scroll->setFocusPolicy(Qt::NoFocus);
    frame.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The default vertical bar is swapped for a QuietScrollBar, which the scroll area then owns.
    frame.scroll->setVerticalScrollBar(new QuietScrollBar(Qt::Vertical));
    frame.scroll->setWidgetResizable(true);
    outer->addWidget(frame.scroll);

    frame.content = new QWidget;
    frame.content->setAutoFillBackground(true);
    // The content takes the page's palette, so the page's background shows behind and between the
    // sections.
    frame.content->setPalette(pal);
    frame.column = new QVBoxLayout(frame.content);
    // The top margin comes from the caller. The bottom always keeps 24 pixels of space below the
    // last section.
    frame.column->setContentsMargins(0, topMargin, 0, 24);
    frame.column->setSpacing(6);
    frame.scroll->setWidget(frame.content);
    return frame;
}

QLabel *addPremiumLabel(QWidget *content, QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 16, 0);
    // The stretch before the label pushes it against the right margin.
    row->addStretch();
    auto *label = new QLabel(content);
    label->setObjectName(QStringLiteral("premiumLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(135);
    row->addWidget(label);
    column->addLayout(row);
    return label;
}

void showPremium(QLabel *label, const std::optional<ProfileData> &profile)
{
    if (!label)
        return;
    const PremiumText premium = premiumText(profile);
    label->setText(premium.text);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(premium.color.name()));
}

void clearMovieDetail(AppStores &stores)
{
    // When a hook is set, the store's movie detail is not touched at all.
    if (clearMovieDetailHook())
        clearMovieDetailHook()();
    else
        stores.get<MovDetailsProvider>().updateMovieDetail(std::nullopt);
}

void setClearMovieDetail(std::function<void()> clear)
{
    clearMovieDetailHook() = std::move(clear);
}

QWidget *titlePage(AppStores &stores, const MovieInfo &item)
{
    const QString id = idText(item.id);
    // An absent type compares as an empty string, so it opens the series page, as any type other
    // than "movie" does.
    if (item.type.value_or(QString()) == QLatin1String("movie")) {
        clearMovieDetail(stores);
        return new MovieDetail(stores, id);
    }
    return HomeOpeners::serieSelection(stores, id);
}

QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QStringLiteral("null");
}

} // namespace HomeCommon
