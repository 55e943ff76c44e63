#include "screens/live_tv/player_selection.h"

#include "app/app_stores.h"
#include "provider/live_tv_provider.h"

#include <QTimer>

PlayerSelection::PlayerSelection(AppStores &stores, LiveTvModel liveTvModel, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Live TV"), true, parent)
    , m_liveTvModel(std::move(liveTvModel))
{
    setObjectName(QStringLiteral("PlayerSelection"));
    QTimer::singleShot(0, this, [this] {
        LiveTvProvider &live = this->stores().get<LiveTvProvider>();
        live.getDevicesData();
        // A record without an id names no channel; the request layer would refuse it anyway.
        if (m_liveTvModel.id)
            live.getLiveTvDetail(
                QString::number(*m_liveTvModel.id), m_liveTvModel.type.value_or(QString()));
    });
}
