#pragma once
// The older home page's shared pieces: its selection keys, strips and sizes (home.cpp), used by
// its building (home_build.cpp) as well.

#include <QString>

struct LiveTvModel;
class QFont;
class QHBoxLayout;
class QScrollArea;
class QWidget;
struct MovieInfo;

namespace HomeParts {

inline const QString kLivePrefix = QStringLiteral("liveTv");
inline const QString kSeeMoreSuffix = QStringLiteral("_seemore");
inline const QString kBannersKey = QStringLiteral("banners");

// An entry without id and title is the newer home page's See More marker; this page ends each
// strip with a See More tile of its own.
bool isMarker(const MovieInfo &item);
bool isMarker(const LiveTvModel &item);

QScrollArea *makeStrip(QWidget *parent, const QString &name);
QHBoxLayout *stripLayout(QScrollArea *strip);
QFont headerFont(int w);
// The live strip is as high as the design says, and never lower than a card and its caption.
int liveStripHeight(int w);
int rowStripHeight(int w);
// A loading row: a title bar and a "See More >" pill when `withHeader`, and `tiles` tiles.
QWidget *placeholderRow(QWidget *parent, int tiles, bool withHeader);

} // namespace HomeParts
