#include "screens/splash_screen/splash_screen.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "screens/splash_screen/fading_text.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/crash_guard.h"
#include "utils/widgets/rounded_picture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

SplashScreen::SplashScreen(AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    const TextStyle style{AppStyle::poppins(20, 700), AppColors::accent};

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(5);
    auto *logo = new RoundedPicture(QString::fromLatin1(kLogoAsset), QSize(kLogoSide, kLogoSide), 10, this);
    logo->setObjectName(QStringLiteral("logo"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto *title = new FadingText(QStringLiteral("Tavlion TV"), style, this);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto *version = new FadingText(QString::fromLatin1(kVersionText), style, this);
    version->setObjectName(QStringLiteral("version"));
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addStretch(1);

    QTimer::singleShot(kUnpaintedStartMs, this, &SplashScreen::startDecision);
}

void SplashScreen::prefetchLogo()
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    Assets::prefetchPicture(QString::fromLatin1(kLogoAsset), (QSizeF(kLogoSide, kLogoSide) * ratio).toSize());
}

void SplashScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // After the frame: the decision's first steps (the network's set-up, the first requests)
    // would otherwise hold up the client's first picture. By then the splash screen stands on
    // its navigator, which every step of the decision navigates on.
    if (!m_paintSeen) {
        m_paintSeen = true;
        QTimer::singleShot(0, this, &SplashScreen::startDecision);
    }
}

void SplashScreen::startDecision()
{
    if (m_started)
        return;
    m_started = true;
    // The faces the first frame did not draw with; every screen after this one needs them.
    Assets::loadFonts();
    guarded("SplashScreen: start-up decision", [this] { m_stores.get<AppProvider>().initSplashLogic(this); });
}
