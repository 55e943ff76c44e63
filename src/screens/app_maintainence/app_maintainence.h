#pragma once

#include "screens/version_check/notice_page.h"

// Tells the user that the service is under maintenance. The start-up never moves on from it.
class AppMaintainence : public NoticePage
{
    Q_OBJECT
public:
    explicit AppMaintainence(AppStores &stores, QWidget *parent = nullptr);
};
