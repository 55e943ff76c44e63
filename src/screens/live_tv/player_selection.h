#pragma once

#include "model/live_tv_model.h"
#include "screens/placeholder_page.h"

// The live channel page. It asks for its channel when it opens; openers clear the live store's
// channel detail first, so no earlier channel shows meanwhile.
class PlayerSelection : public PlaceholderPage
{
    Q_OBJECT
public:
    PlayerSelection(AppStores &stores, LiveTvModel liveTvModel, QWidget *parent = nullptr);

    const LiveTvModel &liveTvModel() const { return m_liveTvModel; }

private:
    LiveTvModel m_liveTvModel;
};
