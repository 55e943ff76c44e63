#include "app/app_config.h"
#include "utils/assets.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlion"));
    QApplication::setOrganizationName(QStringLiteral("Tavlion"));
    Assets::loadFonts();
    SharedPreferencesUtil::instance().init();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tavlion"));
    window.setMinimumSize(900, 600);
    window.resize(900, 600);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Tavlion"), &window);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window.show();
    return app.exec();
}
