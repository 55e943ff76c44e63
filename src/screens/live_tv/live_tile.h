#pragma once

// The live tiles of the live pages: a channel (its logo on the face), a match (league, the two
// teams either side of a "VS" badge, the kick-off) and See More. Every tile is a face with the
// badge line ("banner_text", "freeable_text") over it and the caption below; the whole tile is
// scaled about its centre, eased between its two looks, and a tile at rest sits 8 pixels lower
// so that the selected one rises. A look says the sizes, the caption size and where a match's
// badges go, so the group page and the dashboards draw one tile.
//
// LiveTileStrip is a poster-row browser strip of live tiles (the browser's RowStrip), and can
// equally stand in a page of its own rows.

#include "model/live_tv_model.h"
#include "screens/catalogue/row_strip.h"
#include "screens/home/scaled_tile.h"

#include <QList>
#include <QPointer>
#include <QVector>

class QVariantAnimation;

struct LiveTileLook
{
    // Face sizes as parts of the window width w.
    qreal selectedFaceWidth = 1 / 4.3;
    qreal restFaceWidth = 1 / 5.7;
    qreal selectedFaceHeight = 0.9 / 7;
    qreal restFaceHeight = 0.8 / 8;
    qreal selectedScale = 1.01;
    qreal restScale = 0.92;
    int selectedElevation = 10;
    int restElevation = 1;
    // A match's team logos, as parts of w.
    qreal selectedLogoHeight = 0.325 / 8;
    qreal restLogoHeight = 0.25 / 8;
    // The caption box, a part of w wide, and its text size.
    qreal captionWidth = 1 / 5.7;
    int selectedCaptionSize = 14;
    int restCaptionSize = 14;
    // The gap above a tile at rest.
    qreal restGap = 8;
    qreal radius = 10;
    // The face's frame (none when transparent) and the channel face's fill.
    QColor faceBorder = Qt::transparent;
    qreal faceBorderWidth = 2;
    QColor channelFill = QColor(0x26, 0x27, 0x30);
    // A match's badges side by side in the face's top right corner, rather than one at each end.
    bool matchBadgesInCorner = false;
    int animationMs = 200;
};

namespace LiveTileLooks {
// The live group page: a white frame at 70 %, captions at 14, a match's badges in its corner.
LiveTileLook group();
// The live dashboards: captions at 16 when selected, badges at both ends.
LiveTileLook dashboard();
} // namespace LiveTileLooks

enum class LiveTileFace { Channel, Match, SeeMore };

class LiveTile : public ScaledTile
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption)
public:
    LiveTile(const LiveTvModel &entry, LiveTileFace face, const QString &key, const LiveTileLook &look,
             QWidget *parent = nullptr);

    // A match when "type" is "sport"; See More, where the page has such entries, when the entry
    // has neither "id" nor "title"; a channel otherwise.
    static LiveTileFace faceOf(const LiveTvModel &entry, bool seeMoreEntries);

    LiveTileFace face() const { return m_face; }
    const LiveTvModel &entry() const { return m_entry; }
    QString caption() const;
    QString bannerText() const { return m_entry.bannerText.value_or(QString()); }
    QString freeableText() const { return m_entry.freeableText.value_or(QString()); }

    // Selects the tile and eases it to its look.
    void select(bool selected);
    // Sizes the tile for the window width w and the strip's height; its width is the face's.
    void layoutFor(qreal w, int height);
    static qreal faceWidth(const LiveTileLook &look, qreal w, bool selected);
    QRectF faceRect() const { return cardRect(); }
    QRectF captionRect() const;
    int captionPixelSize() const;
    // Where the badges are drawn (empty rectangles for absent ones), in the unscaled tile.
    QRectF bannerBadgeRect() const;
    QRectF freeableBadgeRect() const;
    // A match's league and kick-off lines, in the unscaled tile (empty for other faces).
    QRectF leagueRect() const;
    QRectF matchDateRect() const;
    QSizeF scale() const override;

protected:
    void layoutContent() override;
    void paintOver(QPainter &p) override;

private:
    struct MatchColumn
    {
        QRectF league;
        qreal teamsTop = 0;
        qreal logo = 0;
        qreal gapAbove = 0;
        qreal gapBelow = 0;
        QRectF date;
    };
    MatchColumn matchColumn() const;
    QRectF logoRect(bool home) const;
    qreal logoHeight() const;
    qreal textPixelSize() const;
    void paintMatch(QPainter &p, const QRectF &face);

    LiveTvModel m_entry;
    LiveTileFace m_face;
    LiveTileLook m_look;
    qreal m_w = 1280;
    ImageView *m_logo = nullptr;
    ImageView *m_homeLogo = nullptr;
    ImageView *m_awayLogo = nullptr;
    QVariantAnimation *m_scaleAnimation = nullptr;
    qreal m_shownScale = 0;
};

class LiveTileStrip : public RowStrip
{
    Q_OBJECT
public:
    explicit LiveTileStrip(const LiveTileLook &look, bool seeMoreEntries = false, QWidget *parent = nullptr);

    void setItems(const QList<LiveTvModel> &items, const QStringList &keys);
    int count() const override { return int(m_tiles.size()); }
    const QStringList &keys() const override { return m_keys; }
    void setSizes(qreal w, qreal cardWidth) override;
    void setSelection(int column, bool widened) override;
    int selectedColumn() const override { return m_selected; }
    QRectF cardBox(int column) const override;
    LiveTile *tile(int column) const;
    qreal windowWidth() const { return m_w; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    LiveTileLook m_look;
    bool m_seeMoreEntries = false;
    QVector<LiveTile *> m_tiles;
    QStringList m_keys;
    qreal m_w = 1280;
    int m_selected = -1;
};
