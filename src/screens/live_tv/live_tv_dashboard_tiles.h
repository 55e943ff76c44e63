#pragma once

// The tiles of the older live TV dashboard. Unlike the live tiles of the newer pages they never
// change size: the card is w/5.7 by w/8 x 0.8 whatever the selection, and the whole tile is drawn
// scaled, at once, by 1.0 x 0.98 when selected and 0.88 x 0.9 otherwise. A selected card takes an
// accent edge over a 5 % accent tint and a deeper shadow; its caption grows from 14 to 16.

#include "screens/home/scaled_tile.h"

struct LiveTvModel;

// A channel: the logo stretched over the card, the "banner_text" badge at the card's top left and
// the "freeable_text" one at its top right, the title below.
class FixedChannelTile : public ScaledTile
{
    Q_OBJECT
public:
    explicit FixedChannelTile(const QString &key, QWidget *parent = nullptr);

    void setEntry(const LiveTvModel &entry);
    // The box for the window width `w` and the strip's height.
    void layoutFor(int w, int height);

    QString caption() const { return m_title; }
    QString logo() const;

protected:
    void layoutContent() override;
    void paintOver(QPainter &p) override;

private:
    ImageView *m_logo = nullptr;
    QString m_title;
    QString m_banner;
    QString m_freeable;
};

// A match: the league, the two teams (logo above name) either side of the "VS" badge and the
// kick-off, on the dark card; both badges side by side at the card's top right; the title below.
class FixedMatchTile : public ScaledTile
{
    Q_OBJECT
public:
    explicit FixedMatchTile(const QString &key, QWidget *parent = nullptr);

    void setEntry(const LiveTvModel &entry);
    void layoutFor(int w, int height);

    QString caption() const { return m_title; }
    QString homeTitle() const { return m_homeTitle; }
    QString awayTitle() const { return m_awayTitle; }
    // The team logos' height: w/8 x 0.25 in every state (less where the card is too short).
    qreal logoHeight() const { return m_w / 8.0 * 0.25; }
    // Where the league line and the badges are, in the unscaled tile (no badges: empty).
    QRectF leagueRect() const { return parts().league; }
    QRectF badgesRect() const;

protected:
    void layoutContent() override;
    void paintCard(QPainter &p, const QRectF &card) override;
    void paintOver(QPainter &p) override;

private:
    struct Parts
    {
        QRectF league;
        QRectF homeLogo;
        QRectF awayLogo;
        QRectF homeName;
        QRectF awayName;
        QRectF vs;
        QRectF date;
    };
    Parts parts() const;
    qreal smallSize() const;

    ImageView *m_homeLogo = nullptr;
    ImageView *m_awayLogo = nullptr;
    QString m_title;
    QString m_league;
    QString m_homeTitle;
    QString m_awayTitle;
    QString m_date;
    QString m_banner;
    QString m_freeable;
    int m_w = 1280;
};
