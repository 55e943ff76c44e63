#pragma once

#include "screens/home/scaled_tile.h"

struct LiveTvModel;

// A live match of the older home page's live strip: the league on top, the two teams with their
// logos either side of a "VS" pill, the kick-off in the accent colour, the "banner_text" badge
// and the match's title below the card.
class MatchCard : public ScaledTile
{
    Q_OBJECT
public:
    MatchCard(const QString &key, QWidget *parent = nullptr);

    void setMatch(const LiveTvModel &match);
    void layoutFor(int windowWidth, int height);

    QString leagueTitle() const { return m_league; }
    QString homeTitle() const { return m_homeTitle; }
    QString awayTitle() const { return m_awayTitle; }
    QString matchDate() const { return m_date; }
    QString title() const { return m_title; }
    QString homeLogo() const;
    QString awayLogo() const;

protected:
    void layoutContent() override;
    void paintOver(QPainter &p) override;

private:
    // Where the parts lie in the unscaled card.
    QRectF logoRect(bool home) const;
    QRectF teamTitleRect(bool home) const;

    ImageView *m_homeLogo = nullptr;
    ImageView *m_awayLogo = nullptr;
    QString m_league;
    QString m_homeTitle;
    QString m_awayTitle;
    QString m_date;
    QString m_badge;
    QString m_title;
};
